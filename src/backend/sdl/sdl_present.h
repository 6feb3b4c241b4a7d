// Showing a composed image in a window: a copy into the window's software surface, then an update.
// Nothing here waits for the display's refresh.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "backend/common/placement.h"
#include "backend/sdl/sdl_x11_present.h"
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
    bool direct = false;           // and which: a SharedImage's, or SDL's
};

// Shows `image` in the window at backend::placeImage's place for the window's size, each pixel a square
// (nearest pixel: it stays sharp), at least `scale` times larger, black around it. With a valid `shown`
// and `changes` that name parts, only those parts are converted and sent to the display: a game frame
// changes a few small rectangles of a mostly black window. Through `direct` where it is ready (no round
// trip to the display), else through the window's SDL surface.
// Returns false (SDL_GetError tells why) when the window has no surface to show it in.
inline bool presentImage(SDL_Window* window, const rt::Surface& image, int scale = 1, ShownFrame* shown = nullptr,
                         const rt::FrameChanges* changes = nullptr, SharedImage* direct = nullptr) {
    int targetW = 0, targetH = 0;
    SDL_Surface* surface = nullptr;
    if (direct != nullptr) {
        SDL_GetWindowSize(window, &targetW, &targetH);
        if (targetW <= 0 || targetH <= 0 || !direct->ready(window, targetW, targetH)) direct = nullptr;
    }
    if (direct == nullptr) {
        surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) return false;
        targetW = surface->w;
        targetH = surface->h;
    }
    const auto update = [&](SDL_Rect* parts, int count) {
        if (direct == nullptr)
            return (parts == nullptr ? SDL_UpdateWindowSurface(window)
                                     : SDL_UpdateWindowSurfaceRects(window, parts, count)) == 0;
        SDL_Rect all{0, 0, targetW, targetH};
        direct->put(parts == nullptr ? &all : parts, parts == nullptr ? 1 : count);
        return true;
    };
    const backend::Placement at = backend::placeImage(image.width, image.height, targetW, targetH, scale);
    scale = at.scale;
    const int w = std::min(image.width, (targetW - at.left) / scale);
    const int h = std::min(image.height, (targetH - at.top) / scale);
    if (w <= 0 || h <= 0) return update(nullptr, 0);
    const bool whole = changes == nullptr || changes->whole || shown == nullptr || !shown->valid ||
                       !(shown->placement == at) || shown->direct != (direct != nullptr);
    if (!whole && changes->parts.empty()) return true;  // nothing changed: the display still shows it
    if (surface != nullptr && SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    unsigned char* const pixels = direct != nullptr ? direct->pixels() : static_cast<unsigned char*>(surface->pixels);
    const int pitch = direct != nullptr ? direct->pitch() : surface->pitch;
    const Uint32 format = direct != nullptr ? Uint32{SDL_PIXELFORMAT_RGB888} : surface->format->format;
    const int bytesPerPixel = SDL_BYTESPERPIXEL(format);
    const bool bordered = at.left > 0 || at.top > 0 || w * scale < targetW || h * scale < targetH;
    if (whole && bordered) {
        if (surface != nullptr)
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        else
            for (int y = 0; y < targetH; ++y)
                std::memset(pixels + static_cast<std::ptrdiff_t>(y) * pitch, 0, static_cast<std::size_t>(targetW) * 4);
    }
    // The window's pixel that shows the image's pixel (x, y).
    const auto pixelOf = [&](int x, int y) {
        return pixels + static_cast<std::ptrdiff_t>(at.top + y * scale) * pitch +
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
    const bool direct888 = format == SDL_PIXELFORMAT_RGB888;
    for (const SDL_Rect& part : parts) {
        if (scale == 1) {
            SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_RGB888, &image.at(part.x, part.y), image.width * 4,
                              format, pixelOf(part.x, part.y), pitch);
            continue;
        }
        // Each row widened once, into the window's format, then copied to the rows below it.
        wide.resize(static_cast<std::size_t>(part.w) * scale);
        for (int y = part.y; y < part.y + part.h; ++y) {
            unsigned char* first = pixelOf(part.x, y);
            rt::Pixel* into = direct888 ? reinterpret_cast<rt::Pixel*>(first) : wide.data();
            widenRow(into, &image.at(part.x, y), part.w, scale);
            if (!direct888)
                SDL_ConvertPixels(part.w * scale, 1, SDL_PIXELFORMAT_RGB888, wide.data(), part.w * scale * 4, format,
                                  first, pitch);
            for (int i = 1; i < scale; ++i)
                std::memcpy(first + static_cast<std::ptrdiff_t>(i) * pitch, first,
                            static_cast<std::size_t>(part.w) * scale * bytesPerPixel);
        }
    }
    if (surface != nullptr && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (shown != nullptr) *shown = {true, at, direct != nullptr};
    if (whole) return update(nullptr, 0);
    if (parts.empty()) return true;
    for (SDL_Rect& part : parts)
        part = {at.left + part.x * scale, at.top + part.y * scale, part.w * scale, part.h * scale};
    return update(parts.data(), static_cast<int>(parts.size()));
}

}  // namespace sdl
