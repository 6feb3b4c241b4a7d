// Showing a composed image in a window: a copy into the window's software surface, then an update.
// Nothing here waits for the display's refresh.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "backend/common/placement.h"
#include "runtime/backend.h"
#include "runtime/surface.h"

namespace sdl {

// Each of `count` pixels written `scale` times side by side.
inline void widenRow(rt::Pixel* __restrict into, const rt::Pixel* __restrict from, int count, int scale) {
    switch (scale) {  // the usual factors with a fixed inner count, which the compiler unrolls
        case 2:
            for (int x = 0; x < count; ++x) into[2 * x] = into[2 * x + 1] = from[x];
            return;
        case 3:
            for (int x = 0; x < count; ++x) into[3 * x] = into[3 * x + 1] = into[3 * x + 2] = from[x];
            return;
        default:
            for (int x = 0; x < count; ++x)
                for (int i = 0; i < scale; ++i) into[static_cast<std::size_t>(x) * scale + i] = from[x];
    }
}

// Whether a window's surface still holds what the display shows, so that a frame need only send the
// parts that changed. False (the next frame is sent whole) for a new window, and once the display has
// lost its pixels (an expose, a new size); a frame placed elsewhere is sent whole too.
struct ShownFrame {
    bool valid = false;
    backend::Placement placement;  // where the image lay in the window's surface
};

// Shows `image` in the window at backend::placeImage's place for the window's size, each pixel a square
// (nearest pixel: it stays sharp), at least `scale` times larger, black around it. With a valid `shown`
// and `changes` that name parts, only those parts are converted and sent to the display: a game frame
// changes a few small rectangles of a mostly black window.
// Returns false (SDL_GetError tells why) when the window has no surface to show it in.
inline bool presentImage(SDL_Window* window, const rt::Surface& image, int scale = 1, ShownFrame* shown = nullptr,
                         const rt::FrameChanges* changes = nullptr) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr) return false;
    const backend::Placement at = backend::placeImage(image.width, image.height, target->w, target->h, scale);
    scale = at.scale;
    const int w = std::min(image.width, (target->w - at.left) / scale);
    const int h = std::min(image.height, (target->h - at.top) / scale);
    if (w <= 0 || h <= 0) return SDL_UpdateWindowSurface(window) == 0;
    const bool whole =
        changes == nullptr || changes->whole || shown == nullptr || !shown->valid || !(shown->placement == at);
    if (!whole && changes->parts.empty()) return true;  // nothing changed: the display still shows it
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    const bool bordered = at.left > 0 || at.top > 0 || w * scale < target->w || h * scale < target->h;
    if (whole && bordered) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    const int bytesPerPixel = target->format->BytesPerPixel;
    // The window's pixel that shows the image's pixel (x, y).
    const auto pixelOf = [&](int x, int y) {
        return static_cast<unsigned char*>(target->pixels) +
               static_cast<std::ptrdiff_t>(at.top + y * scale) * target->pitch +
               static_cast<std::ptrdiff_t>(at.left + x * scale) * bytesPerPixel;
    };

    // The parts to send, inside the part of the image that the window shows.
    static thread_local std::vector<SDL_Rect> parts;  // kept: no allocation per frame
    parts.clear();
    if (whole) {
        parts.push_back({0, 0, w, h});
    } else {
        for (const rt::Rect& part : changes->parts) {
            const rt::Rect in = rt::Rect::clipped(part.left, part.top, part.width, part.height, w, h);
            if (!in.empty()) parts.push_back({in.left, in.top, in.width, in.height});
        }
    }

    static thread_local std::vector<rt::Pixel> wide;
    // In the usual format (RGB888, the image's own 0x00RRGGBB words) a row is widened straight into the window.
    const bool direct = target->format->format == SDL_PIXELFORMAT_RGB888;
    for (const SDL_Rect& part : parts) {
        if (scale == 1) {
            SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_RGB888, &image.at(part.x, part.y), image.width * 4,
                              target->format->format, pixelOf(part.x, part.y), target->pitch);
            continue;
        }
        // Each row widened once, into the window's format, then copied to the rows below it.
        wide.resize(static_cast<std::size_t>(part.w) * scale);
        for (int y = part.y; y < part.y + part.h; ++y) {
            unsigned char* first = pixelOf(part.x, y);
            rt::Pixel* into = direct ? reinterpret_cast<rt::Pixel*>(first) : wide.data();
            widenRow(into, &image.at(part.x, y), part.w, scale);
            if (!direct)
                SDL_ConvertPixels(part.w * scale, 1, SDL_PIXELFORMAT_RGB888, wide.data(), part.w * scale * 4,
                                  target->format->format, first, target->pitch);
            for (int i = 1; i < scale; ++i)
                std::memcpy(first + static_cast<std::ptrdiff_t>(i) * target->pitch, first,
                            static_cast<std::size_t>(part.w) * scale * bytesPerPixel);
        }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (shown != nullptr) *shown = {true, at};
    if (whole) return SDL_UpdateWindowSurface(window) == 0;
    if (parts.empty()) return true;
    for (SDL_Rect& part : parts)
        part = {at.left + part.x * scale, at.top + part.y * scale, part.w * scale, part.h * scale};
    return SDL_UpdateWindowSurfaceRects(window, parts.data(), static_cast<int>(parts.size())) == 0;
}

}  // namespace sdl
