// The X display and window behind an SDL window, for the few things SDL does not do itself. Included
// only where Xlib is (its macros would rename the runtime's names elsewhere).
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <optional>

namespace sdl {

struct X11Window {
    Display* display;
    ::Window window;
};

// None for no window, or one that is not an X window (another video driver).
inline std::optional<X11Window> x11WindowOf(SDL_Window* window) {
    if (window == nullptr) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

}  // namespace sdl
