/*
 * Works out the desktop's scale factor. A set, non-empty GDK_SCALE decides it; otherwise the X
 * server's resource string is read for Xft.dpi, which is divided by 96. Either way the result is
 * clamped to 1..4.
 */
#include "backend/sdl/sdl_desktop_scale.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#if defined(QUORVEX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#define QUORVEX_XFT_DPI 1
#endif

namespace sdl {

namespace {

// The dots per inch the desktop asks fonts to be drawn at (Xft.dpi), or 0.
double xftDpi() {
#ifdef QUORVEX_XFT_DPI
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    double dpi = 0;
    if (const char* resources = XResourceManagerString(display)) {
        const std::string all = resources;
        const std::size_t at = all.find("Xft.dpi:");
        // 8 is the length of "Xft.dpi:". strtod skips the blanks after it and gives 0 when no
        // number follows, which desktopScaleFrom treats as no resource.
        if (at != std::string::npos) dpi = std::strtod(all.c_str() + at + 8, nullptr);
    }
    XCloseDisplay(display);
    return dpi;
#else
    return 0;
#endif
}

}  // namespace

int desktopScaleFrom(const char* gdkScale, double xftDpi) {
    int scale = 1;
    if (gdkScale != nullptr && *gdkScale != '\0')
        scale = std::atoi(gdkScale);
    else if (xftDpi > 0)
        scale = static_cast<int>(xftDpi / 96.0);  // rounded down: 144 dpi is still 1
    // Text that is not a number, or "0", makes atoi give 0, which becomes 1. For example, 288 dpi
    // gives 3 and 500 dpi gives 5, clamped to 4.
    return std::clamp(scale, 1, 4);
}

int desktopScale() {
    const char* gdk = SDL_getenv("GDK_SCALE");
    // The display connection is opened only when GDK_SCALE leaves the answer open.
    return desktopScaleFrom(gdk, gdk != nullptr && *gdk != '\0' ? 0 : xftDpi());
}

}  // namespace sdl
