#include "backend/sdl/sdl_x11_present.h"

#include <string>

#if defined(QUORVEX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11) && defined(QUORVEX_HAVE_XSHM)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "backend/sdl/sdl_x11_window.h"
#define QUORVEX_SHARED_IMAGE 1
#endif

namespace sdl {

#ifdef QUORVEX_SHARED_IMAGE

// A connection of our own: the server's word that it has read a frame comes on it, where SDL, which reads
// its own connection's events, never takes it.
struct SharedImage::X11 {
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    int completion = 0;  // the event type of "read"
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    bool reading = false;  // a put not yet read
    int width = 0, height = 0;
};

namespace {

bool attachFailed = false;
int noteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

}  // namespace

SharedImage::~SharedImage() {
    if (x_ == nullptr) return;
    release();
    if (x_->gc != nullptr) XFreeGC(x_->display, x_->gc);
    XCloseDisplay(x_->display);
    delete x_;
}

void SharedImage::release() {
    waitForRead();
    if (x_->attached) XShmDetach(x_->display, &x_->segment);
    if (x_->image != nullptr) {
        x_->image->data = nullptr;  // the shared memory is not Xlib's to free
        XDestroyImage(x_->image);
    }
    if (x_->segment.shmaddr != nullptr) shmdt(x_->segment.shmaddr);
    XSync(x_->display, False);
    x_->image = nullptr;
    x_->segment = {};
    x_->attached = false;
    x_->width = x_->height = 0;
}

bool SharedImage::ready(SDL_Window* window, int width, int height) {
    if (failed_) return false;
    if (x_ != nullptr && x_->width == width && x_->height == height) {
        waitForRead();
        return true;
    }
    if (!make(window, width, height)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool SharedImage::make(SDL_Window* window, int width, int height) {
    if (x_ == nullptr) {
        const std::optional<X11Window> xw = x11WindowOf(window);
        if (!xw) return false;
        // Shared memory is the local machine's: a display reached over the network has none of ours.
        const std::string name = DisplayString(xw->display);
        if (name.empty() || (name[0] != ':' && name.rfind("unix:", 0) != 0)) return false;
        Display* display = XOpenDisplay(name.c_str());
        if (display == nullptr) return false;
        if (XShmQueryExtension(display) != True) {
            XCloseDisplay(display);
            return false;
        }
        x_ = new X11;
        x_->display = display;
        x_->window = xw->window;
        x_->completion = XShmGetEventBase(display) + ShmCompletion;
        x_->gc = XCreateGC(display, x_->window, 0, nullptr);
    }
    release();
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x_->display, x_->window, &attributes) == 0) return false;
    const Visual* visual = attributes.visual;
    // The image's own words, as they are: 24-bit colour in 32-bit pixels, red high, on this machine's order.
    if (attributes.depth != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF)
        return false;
    x_->image = XShmCreateImage(x_->display, attributes.visual, 24, ZPixmap, nullptr, &x_->segment,
                                static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (x_->image == nullptr) return false;
    const int native = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    if (x_->image->bits_per_pixel != 32 || x_->image->byte_order != native) return false;
    x_->segment.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(x_->image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (x_->segment.shmid < 0) return false;
    void* memory = shmat(x_->segment.shmid, nullptr, 0);
    shmctl(x_->segment.shmid, IPC_RMID, nullptr);  // gone once both sides have let go of it
    if (memory == reinterpret_cast<void*>(-1)) return false;
    x_->segment.shmaddr = x_->image->data = static_cast<char*>(memory);
    x_->segment.readOnly = False;
    // A server that cannot reach our memory says so in an error, not in the call's result.
    XSync(x_->display, False);
    attachFailed = false;
    const auto previous = XSetErrorHandler(noteAttachError);
    XShmAttach(x_->display, &x_->segment);
    XSync(x_->display, False);
    XSetErrorHandler(previous);
    if (attachFailed) return false;
    x_->attached = true;
    x_->width = width;
    x_->height = height;
    return true;
}

unsigned char* SharedImage::pixels() const { return reinterpret_cast<unsigned char*>(x_->image->data); }
int SharedImage::pitch() const { return x_->image->bytes_per_line; }

void SharedImage::put(const SDL_Rect* parts, int count) {
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& part = parts[i];
        // The server says when it has read the last part, and with it every one before.
        XShmPutImage(x_->display, x_->window, x_->gc, x_->image, part.x, part.y, part.x, part.y,
                     static_cast<unsigned>(part.w), static_cast<unsigned>(part.h), i + 1 == count ? True : False);
    }
    if (count > 0) x_->reading = true;
    XFlush(x_->display);
}

void SharedImage::waitForRead() {
    if (x_ == nullptr || !x_->reading) return;
    const auto isCompletion = [](Display*, XEvent* e, XPointer type) {
        return e->type == *reinterpret_cast<int*>(type) ? True : False;
    };
    // Usually there already: a frame later, the server has long read the last. A word that never comes
    // (the server gone astray) is not waited for longer than a second.
    XEvent event;
    for (int waits = 0; waits < 10; ++waits) {
        if (XCheckIfEvent(x_->display, &event, isCompletion, reinterpret_cast<XPointer>(&x_->completion)) == True)
            break;
        pollfd connection{ConnectionNumber(x_->display), POLLIN, 0};
        poll(&connection, 1, 100);
    }
    x_->reading = false;
}

#else

struct SharedImage::X11 {};
SharedImage::~SharedImage() = default;
bool SharedImage::ready(SDL_Window*, int, int) { return false; }
unsigned char* SharedImage::pixels() const { return nullptr; }
int SharedImage::pitch() const { return 0; }
void SharedImage::put(const SDL_Rect*, int) {}
bool SharedImage::make(SDL_Window*, int, int) { return false; }
void SharedImage::release() {}
void SharedImage::waitForRead() {}

#endif

}  // namespace sdl
