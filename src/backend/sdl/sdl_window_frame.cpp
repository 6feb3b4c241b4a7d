#include "backend/sdl/sdl_window_frame.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#if defined(QUORVEX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "backend/sdl/sdl_x11_window.h"
#define QUORVEX_FRAME_HINTS 1
#endif

namespace sdl {

#ifdef QUORVEX_FRAME_HINTS

namespace {

// The Motif window-manager hints, which the common X window managers read to choose the buttons and
// the actions of a frame. Format-32 properties travel as an array of C longs.
struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
constexpr unsigned long kHintsFunctions = 1ul << 0;
constexpr unsigned long kHintsDecorations = 1ul << 1;
constexpr unsigned long kFunctionMove = 1ul << 2;
constexpr unsigned long kFunctionClose = 1ul << 5;
constexpr unsigned long kDecorationBorder = 1ul << 1;
constexpr unsigned long kDecorationTitle = 1ul << 3;
constexpr unsigned long kDecorationMenu = 1ul << 4;  // the icon at the left of the title bar

// Whether a window's list of atoms (`property`, at most `most` of them) names `wanted`; nothing where the
// list cannot be read.
std::optional<bool> listNames(Display* display, Window window, const char* property, const char* wanted, long most) {
    const Atom name = XInternAtom(display, wanted, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, most, False, XA_ATOM, &type,
                           &format, &count, &after, &data) != Success)
        return std::nullopt;
    bool named = false;
    if (data != nullptr && type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);  // format-32 items travel as C longs
        for (unsigned long i = 0; i < count; ++i) named = named || atoms[i] == name;
    }
    if (data != nullptr) XFree(data);
    return named;
}

}  // namespace

void useFixedFrame(SDL_Window* window, CloseBox closeBox) {
    const std::optional<X11Window> xw = x11WindowOf(window);
    if (!xw) return;
    Display* display = xw->display;
    // Not resizable: no size function and no maximise or minimise function, so no such box either.
    const MotifHints hints{kHintsFunctions | kHintsDecorations,
                           kFunctionMove | (closeBox == CloseBox::Shown ? kFunctionClose : 0ul),
                           kDecorationBorder | kDecorationTitle | kDecorationMenu, 0, 0};
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, xw->window, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hints), sizeof(hints) / sizeof(long));
    XFlush(display);
}

void offerIconSizes(SDL_Window* window, const std::vector<rt::IconImage>& images) {
    if (images.empty()) return;
    const std::optional<X11Window> xw = x11WindowOf(window);
    if (!xw) return;
    // _NET_WM_ICON: width, height, then the ARGB pixels, for each size in turn; C longs, as any
    // format-32 property.
    std::vector<unsigned long> cardinals;
    for (const rt::IconImage& icon : images) {
        cardinals.push_back(static_cast<unsigned long>(icon.image.width));
        cardinals.push_back(static_cast<unsigned long>(icon.image.height));
        for (const std::uint32_t pixel : icon.argb()) cardinals.push_back(pixel);
    }
    Display* display = xw->display;
    XChangeProperty(display, xw->window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(cardinals.data()), static_cast<int>(cardinals.size()));
    XFlush(display);
}

ManagerFullScreen managerFullScreen(SDL_Window* window) {
    const std::optional<X11Window> xw = x11WindowOf(window);
    if (!xw) return ManagerFullScreen::Unknown;
    const std::optional<bool> full =
        listNames(xw->display, xw->window, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", 64);
    if (!full) return ManagerFullScreen::Unknown;
    return *full ? ManagerFullScreen::On : ManagerFullScreen::Off;
}

namespace {

// The window manager's frame around the window now (_NET_FRAME_EXTENTS): left, right, top, bottom;
// false where it says nothing.
bool frameExtents(Display* display, Window window, long (&extents)[4]) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) != Success)
        return false;
    const bool known = data != nullptr && type == XA_CARDINAL && format == 32 && count == 4;
    // Format-32 items travel as C longs.
    if (known) std::copy_n(reinterpret_cast<const long*>(data), 4, extents);
    if (data != nullptr) XFree(data);
    return known;
}

}  // namespace

int managerFrameTop(SDL_Window* window) {
    const std::optional<X11Window> xw = x11WindowOf(window);
    if (!xw) return -1;
    long extents[4] = {};
    return frameExtents(xw->display, xw->window, extents) ? static_cast<int>(extents[2]) : -1;
}

bool askManagerToMove(SDL_Window* window, int x, int y) {
    const std::optional<X11Window> xw = x11WindowOf(window);
    if (!xw) return false;
    Display* display = xw->display;
    const Atom request = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
    if (!listNames(display, DefaultRootWindow(display), "_NET_SUPPORTED", "_NET_MOVERESIZE_WINDOW", 1024)
             .value_or(false))
        return false;
    // The frame's place, from the frame as it is now. (SDL's own move works it out from the frame it last
    // heard of: asked while the window manager is giving the frame back, the window lands a frame's
    // height off.)
    long extents[4] = {};
    if (!frameExtents(display, xw->window, extents)) return false;
    constexpr long kNorthWestGravity = 1, kX = 1l << 8, kY = 1l << 9, kFromApplication = 1l << 12;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xw->window;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    event.xclient.data.l[0] = kNorthWestGravity | kX | kY | kFromApplication;
    event.xclient.data.l[1] = x - extents[0];
    event.xclient.data.l[2] = y - extents[2];
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    return true;
}

#else

void useFixedFrame(SDL_Window*, CloseBox) {}
void offerIconSizes(SDL_Window*, const std::vector<rt::IconImage>&) {}
ManagerFullScreen managerFullScreen(SDL_Window*) { return ManagerFullScreen::Unknown; }
int managerFrameTop(SDL_Window*) { return -1; }
bool askManagerToMove(SDL_Window*, int, int) { return false; }

#endif

}  // namespace sdl
