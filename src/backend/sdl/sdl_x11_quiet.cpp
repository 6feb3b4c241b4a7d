/*
 * Reports whether the X connection behind an SDL window has anything pending, and sleeps on that
 * connection until input or a deadline; without X11 support, stubs always answer false. watch must
 * come first: until it records the display and its socket, quiet always says false.
 */
#include "backend/sdl/sdl_x11_quiet.h"

#include <SDL.h>

#if defined(QUORVEX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <poll.h>

#include <ctime>

#include "backend/sdl/sdl_x11_window.h"
#define QUORVEX_QUIET_X11 1
#endif

namespace sdl {

#ifdef QUORVEX_QUIET_X11

void DisplayQuiet::watch(SDL_Window* window) {
    // Only the first window with an X display is recorded; later calls keep it.
    if (display_ != nullptr || window == nullptr) return;
    const std::optional<X11Window> xw = x11WindowOf(window);
    if (!xw) return;
    display_ = xw->display;
    fd_ = ConnectionNumber(xw->display);
}

bool DisplayQuiet::quiet() const {
    if (display_ == nullptr) return false;
    // Events read with a reply (the present's round trip) wait in Xlib's queue, not on the connection.
    if (XEventsQueued(static_cast<Display*>(display_), QueuedAlready) != 0) return false;
    pollfd connection{fd_, POLLIN, 0};
    return poll(&connection, 1, 0) == 0;
}

bool DisplayQuiet::waitUntil(std::uint64_t deadlineNs, std::uint64_t nowNs) const {
    // A deadline already reached returns false without a system call.
    if (deadlineNs <= nowNs) return false;
    const std::uint64_t ns = deadlineNs - nowNs;
    // For example, 1,500,000,000 ns left becomes 1 s and 500,000,000 ns.
    const timespec timeout{static_cast<std::time_t>(ns / 1'000'000'000u), static_cast<long>(ns % 1'000'000'000u)};
    pollfd connection{fd_, POLLIN, 0};
    return ppoll(&connection, 1, &timeout, nullptr) > 0;
}

#else

void DisplayQuiet::watch(SDL_Window*) {}
bool DisplayQuiet::quiet() const { return false; }
bool DisplayQuiet::waitUntil(std::uint64_t, std::uint64_t) const { return false; }

#endif

}  // namespace sdl
