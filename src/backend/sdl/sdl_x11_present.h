// Frames shown through the X server's shared memory without a round trip: SDL's own update of a window
// surface waits for the server to answer after every frame. Under another driver, on a remote display or
// an unusual visual, it is not ready, and SDL's surface is the way.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

class SharedImage {
public:
    SharedImage() = default;
    ~SharedImage();
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    // Ready for `window` at `width` x `height` pixels (made anew for a new size), its pixels free to be
    // written: the server has read the last frame put. False where it cannot be; it is not tried again.
    bool ready(SDL_Window* window, int width, int height);
    // The pixels, 0x00RRGGBB words, `pitch` bytes a row.
    unsigned char* pixels() const;
    int pitch() const;
    // Shows these parts of the pixels at the same place in the window, without waiting for the server.
    void put(const SDL_Rect* parts, int count);

private:
    bool make(SDL_Window* window, int width, int height);
    void release();      // the image and its memory
    void waitForRead();  // until the server has read the last put

    struct X11;
    X11* x_ = nullptr;
    bool failed_ = false;
};

}  // namespace sdl
