// Whether the X display has anything new for us, and a wait for it, without asking SDL: SDL's look at its
// events costs several system calls (a wait of SDL's, two looks and more), and a loop at a pass rate
// looks and waits every millisecond.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace sdl {

class DisplayQuiet {
public:
    // Watches the display of `window` (any of ours: they share one). Under another driver, or without
    // Xlib, it never says quiet.
    void watch(SDL_Window* window);
    // True only when nothing has come from the display since SDL last read it: no event in Xlib's queue
    // and nothing to read on the connection. One system call.
    bool quiet() const;
    // Sleeps until something comes on the connection (true) or until `deadlineNs` on the monotonic clock
    // (false). One system call, to the nanosecond. Call only when quiet.
    bool waitUntil(std::uint64_t deadlineNs, std::uint64_t nowNs) const;

private:
    void* display_ = nullptr;  // Xlib's Display
    int fd_ = -1;
};

}  // namespace sdl
