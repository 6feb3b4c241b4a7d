#include "backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

#include "backend/sdl/sdl_fonts.h"
#include "backend/sdl/sdl_icon.h"
#include "backend/sdl/sdl_memory.h"
#include "backend/sdl/sdl_present.h"
#include "backend/sdl/sdl_question.h"
#include "backend/sdl/sdl_screen_fit.h"
#include "backend/sdl/sdl_window_frame.h"
#include "backend/sdl/sdl_x11_errors.h"
#include "backend/sdl/sdl_desktop_scale.h"
#include "runtime/constants.h"

namespace sdl {

namespace {

// Long enough for the window manager to hand the focus from one window of ours to the next.
constexpr std::uint64_t kFocusSettleMs = 250;

// The system's virtual-key codes; 0 for keys it has no code for.
int virtualKey(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return rt::vbKeyA + static_cast<int>(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return rt::vbKey0 + static_cast<int>(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return rt::vbKeyF1 + static_cast<int>(sym - SDLK_F1);
    switch (sym) {
        case SDLK_BACKSPACE: return rt::vbKeyBack;
        case SDLK_TAB: return rt::vbKeyTab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return rt::vbKeyReturn;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return rt::vbKeyShift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return rt::vbKeyControl;
        case SDLK_LALT:
        case SDLK_RALT: return rt::vbKeyMenu;
        case SDLK_ESCAPE: return rt::vbKeyEscape;
        case SDLK_SPACE: return rt::vbKeySpace;
        case SDLK_LEFT: return rt::vbKeyLeft;
        case SDLK_UP: return rt::vbKeyUp;
        case SDLK_RIGHT: return rt::vbKeyRight;
        case SDLK_DOWN: return rt::vbKeyDown;
        case SDLK_PAUSE: return rt::vbKeyPause;
        default: break;
    }
    // Layouts whose keys type no Latin letters or digits: the key's place names it.
    const SDL_Scancode code = key.scancode;
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return rt::vbKeyA + static_cast<int>(code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return rt::vbKey0 + 1 + static_cast<int>(code - SDL_SCANCODE_1);
    if (code == SDL_SCANCODE_0) return rt::vbKey0;
    return 0;
}

// The modifiers held with a key: either key of each pair.
int modifiersOf(Uint16 mod) {
    return ((mod & KMOD_SHIFT) != 0 ? rt::kShiftHeld : 0) | ((mod & KMOD_CTRL) != 0 ? rt::kControlHeld : 0) |
           ((mod & KMOD_ALT) != 0 ? rt::kAltHeld : 0);
}

// The keyboard's key for a virtual-key code that a question answers to; SDLK_UNKNOWN for any other.
SDL_Keycode keyForQuestion(int key) {
    switch (key) {
        case rt::vbKeyReturn: return SDLK_RETURN;
        case rt::vbKeySpace: return SDLK_SPACE;
        case rt::vbKeyTab: return SDLK_TAB;
        case rt::vbKeyEscape: return SDLK_ESCAPE;
        case rt::vbKeyLeft: return SDLK_LEFT;
        case rt::vbKeyRight: return SDLK_RIGHT;
        case rt::vbKeyUp: return SDLK_UP;
        case rt::vbKeyDown: return SDLK_DOWN;
        case 'Y': return SDLK_y;
        case 'N': return SDLK_n;
        default: return SDLK_UNKNOWN;
    }
}

int mouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

Uint32 windowIdOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT: return event.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return event.key.windowID;
        case SDL_MOUSEMOTION: return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event.button.windowID;
        case SDL_MOUSEWHEEL: return event.wheel.windowID;
        default: return 0;
    }
}

// Why no window can open: the display named by DISPLAY does not answer, or there is none.
std::string displayProblem(const char* sdlError) {
    const char* display = SDL_getenv("DISPLAY");
    std::string why = display != nullptr && *display != '\0'
                          ? std::string("cannot open the display \"") + display + "\""
                          : std::string("no display (is DISPLAY set?)");
    if (sdlError != nullptr && *sdlError != '\0') why += std::string(" (") + sdlError + ")";
    return why;
}

timespec now(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts;
}

std::uint64_t monotonicNs() {
    const timespec clock = now(CLOCK_MONOTONIC);
    return static_cast<std::uint64_t>(clock.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(clock.tv_nsec);
}

// How long after a wait the display is not asked again: asking costs several system calls, and a loop
// at a pass rate polls for every millisecond it makes up after a sleep, all within microseconds.
constexpr std::uint64_t kPolledByWaitNs = 1'000'000;
constexpr std::uint64_t kFullLookNs = 50'000'000;

}  // namespace

SdlBackend::SdlBackend(const rt::ProgramIdentity& identity, int scale)
    : command_(identity.command),
      scale_(std::clamp(scale, 0, 4)),
      scaleAskedFor_(scale_ != 0),
      iconImages_(identity.icon) {
    // A plain software surface per window: far cheaper to present into than a GL-backed one.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Ctrl+C and termination end the process as usual; SDL would turn them into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A click on an inactive window both activates it and counts as a click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    tolerateLateWakeups();
#if defined(__unix__) && !defined(__APPLE__)
    if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr)
        throw StartError("no display (DISPLAY is not set)");
#endif
    // An X display and no Wayland one: only the X11 driver can serve, and probing the others only adds
    // their complaints to ours when the display does not answer.
    if (SDL_getenv("DISPLAY") != nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const std::string reason = SDL_GetError();
        requireRoom(kRoomToStartALibrary);  // a display that could not be opened for want of memory
        throw StartError(displayProblem(reason.c_str()));
    }
    // Without a display SDL falls back to a driver that shows nothing, and the game would run on
    // unseen. Such a driver is used only when asked for by name (the back-end's own tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
        SDL_Quit();
        throw StartError(displayProblem(nullptr));
    }
    if (TTF_Init() != 0) {
        const std::string reason = TTF_GetError();
        SDL_Quit();
        requireRoom(kRoomToStartALibrary);
        throw StartError(reason);
    }
    endOnLostDisplay(command_);
    // Game controllers, where SDL can reach them; without them the keyboard is still there.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (scale_ == 0) scale_ = desktopScale();
    // Keys arrive as keys, never through an input method.
    SDL_StopTextInput();
    if (!iconImages_.empty()) icon_ = iconSurface(iconImages_.front());
}

SdlBackend::~SdlBackend() {
    questions_.clear();
    for (auto& [id, window] : windows_) {
        window.direct.reset();
        SDL_DestroyWindow(window.sdl);
    }
    windows_.clear();
    if (icon_ != nullptr) SDL_FreeSurface(icon_);
    fonts_.reset();
    gamepads_.close();
    TTF_Quit();
    SDL_Quit();
}

// ---- clocks ----

std::uint64_t SdlBackend::monotonicMs() {
    const timespec ts = now(CLOCK_MONOTONIC);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000u;
}

// Milliseconds since the system started, wrapping after about 49.7 days like any 32-bit tick count.
std::uint32_t SdlBackend::tickCount() { return static_cast<std::uint32_t>(monotonicMs()); }

double SdlBackend::secondsSinceMidnight() {
    const timespec ts = now(CLOCK_REALTIME);
    std::tm local{};
    const std::time_t seconds = ts.tv_sec;
    localtime_r(&seconds, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ts.tv_nsec) / 1e9;
}

// ---- windows ----

bool SdlBackend::Window::full() const { return (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) != 0; }

SdlBackend::Window* SdlBackend::windowOf(rt::WindowId id) {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

const SdlBackend::Window* SdlBackend::windowOf(rt::WindowId id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

SDL_Window* SdlBackend::sdlWindowOf(rt::WindowId id) const {
    const Window* window = windowOf(id);
    return window != nullptr ? window->sdl : nullptr;
}

void SdlBackend::fitScaleTo(int clientWidth, int clientHeight) {
    const int fits = fittingScale(scale_, clientWidth, clientHeight);
    if (fits == scale_) return;
    if (scaleAskedFor_)
        std::fprintf(stderr, "%s: --scale %d does not fit the screen; using %d\n", command_.c_str(), scale_, fits);
    scaleAskedFor_ = false;              // said once
    for (auto& [id, window] : windows_)  // windows made at the larger scale, not yet shown at it
        if (!window.full()) SDL_SetWindowSize(window.sdl, window.image.x * fits, window.image.y * fits);
    scale_ = fits;
}

rt::WindowId SdlBackend::createWindow(const rt::WindowSpec& layout) {
    fitScaleTo(layout.clientWidth, layout.clientHeight);
    // Not resizable; centred when it is first shown.
    SDL_Window* window = SDL_CreateWindow(layout.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          layout.clientWidth * scale_, layout.clientHeight * scale_, SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        std::fprintf(stderr, "%s: cannot create a window: %s\n", command_.c_str(), SDL_GetError());
        return 0;
    }
    if (icon_ != nullptr) SDL_SetWindowIcon(window, icon_);
    offerIconSizes(window, iconImages_);
    useFixedFrame(window, CloseBox::Shown);
    displayQuiet_.watch(window);
    const rt::WindowId id = SDL_GetWindowID(window);
    Window& record = windows_[id];
    record.sdl = window;
    record.image = {layout.clientWidth, layout.clientHeight};
    return id;
}

void SdlBackend::showWindow(rt::WindowId id) {
    Window* window = windowOf(id);
    if (window == nullptr) return;
    SDL_ShowWindow(window->sdl);
    // A window shown in answer to the player's key or click becomes the active one, even under a window
    // manager that focuses no new window by itself. One shown on its own (the title window at start) is
    // left to the window manager's rules, as a window that takes the focus unasked would be.
    if (answeringPlayer_) SDL_RaiseWindow(window->sdl);
    lastShown_ = id;
}

void SdlBackend::destroyWindow(rt::WindowId id) {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return;
    it->second.direct.reset();  // before its window: the display still answers for what it was sent
    SDL_DestroyWindow(it->second.sdl);
    windows_.erase(it);
    if (lastShown_ == id) lastShown_ = 0;
}

void SdlBackend::setCaption(rt::WindowId id, const std::string& caption) {
    if (SDL_Window* window = sdlWindowOf(id)) SDL_SetWindowTitle(window, caption.c_str());
}

bool SdlBackend::present(rt::WindowId id, const rt::Surface& screen, const rt::FrameChanges& changes) {
    Window* window = windowOf(id);
    if (window == nullptr) return false;
    if (presentImage(window->sdl, screen, window->full() ? 1 : scale_, &window->shown, &changes, window->direct.get()))
        return true;
    requireRoom(kRoomToStartALibrary);  // a frame that could not be shown for want of memory
    return false;
}

void SdlBackend::setMouseCapture(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

// ---- full screen ----

backend::Placement SdlBackend::placementOf(rt::WindowId id) const {
    const Window* window = windowOf(id);
    if (window == nullptr) return {scale_, 0, 0};
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    return backend::placeImage(window->image.x, window->image.y, width, height, window->full() ? 1 : scale_);
}

void SdlBackend::setFullScreen(rt::WindowId id, bool on) {
    Window* window = windowOf(id);
    if (window != nullptr && window->full() != on) switchMode(*window, on);
}

void SdlBackend::switchMode(Window& window, bool full, bool byManager) {
    // Put in full screen by the window manager, the window has left its place already: it is the window
    // manager's to give back.
    if (byManager && full) window.placeOwed = false;
    showInMode(window, full, !byManager);
    // The window manager is told; until it has done it, what it says is of the state before.
    window.managerSaidFull = full;
    window.managerQuietUntilMs = monotonicMs() + kManagerSettleMs;
    window.waitsForManager = 0;
    window.lookedAgain = false;
}

bool SdlBackend::fullScreen(rt::WindowId id) {
    const Window* window = windowOf(id);
    return window != nullptr && window->full();
}

void SdlBackend::showInMode(Window& window, bool full, bool keepPlace) {
    if (full == window.full()) return;
    // The place it was found at, read once: a window still on its way back from full screen (a storm of
    // F11) is not at its place yet, and it is owed the place read before.
    if (full && keepPlace && !window.placeOwed && (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_SHOWN) != 0) {
        SDL_GetWindowPosition(window.sdl, &window.windowedPlace.x, &window.windowedPlace.y);
        window.frameTopBefore = std::max(0, frameTopSays(window.sdl));
        window.placeOwed = true;
    } else if (full && keepPlace && (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_SHOWN) == 0) {
        window.placeOwed = window.centreOwed = true;
    }
    if (SDL_SetWindowFullscreen(window.sdl, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        std::fprintf(stderr, "%s: cannot switch to %s: %s\n", command_.c_str(), full ? "full screen" : "the window",
                     SDL_GetError());
    window.shown = {};
    if (full) return;
    // Back in the window: at its size, where no window manager restores it, and at its place.
    SDL_SetWindowSize(window.sdl, window.image.x * scale_, window.image.y * scale_);
    SDL_Point at{};
    SDL_GetWindowPosition(window.sdl, &at.x, &at.y);
    putBack(window, at);
}

void SdlBackend::putBack(Window& window, SDL_Point at, bool evenThere) {
    if (!window.placeOwed || window.full()) return;
    if (window.centreOwed) window.windowedPlace = centredPlace(window);
    if (!evenThere && at.x == window.windowedPlace.x && at.y == window.windowedPlace.y) return;
    // Not while the window manager still has it in full screen: taking it out, it moves the window to
    // where it kept it, and a window put back before it has its frame again lands a frame's height off.
    if (managerSays(window.sdl) == ManagerFullScreen::On || !frameBack(window)) return;
    if (!askManagerToMove(window.sdl, window.windowedPlace.x, window.windowedPlace.y))
        SDL_SetWindowPosition(window.sdl, window.windowedPlace.x, window.windowedPlace.y);
}

bool SdlBackend::frameBack(Window& window) { return window.frameTopBefore == 0 || frameTopSays(window.sdl) != 0; }

SDL_Point SdlBackend::centredPlace(const Window& window) const {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window.sdl, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    SDL_Rect screen{};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window.sdl)), &screen);
    const int width = window.image.x * scale_ + left + right, height = window.image.y * scale_ + top + bottom;
    return {screen.x + std::max(0, (screen.w - width) / 2) + left,
            screen.y + std::max(0, (screen.h - height) / 2) + top};
}

void SdlBackend::followWindowManager(rt::WindowId id, const SDL_Point* movedTo) {
    Window* window = windowOf(id);
    if (window == nullptr || (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) == 0) return;
    // Until a switch has settled, the window manager may still move the window, and what it says may be
    // of the state before: the window is kept at its place, and the window manager heard afterwards.
    if (monotonicMs() < window->managerQuietUntilMs) {
        SDL_Point at{};
        if (movedTo != nullptr)
            at = *movedTo;
        else
            SDL_GetWindowPosition(window->sdl, &at.x, &at.y);
        putBack(*window, at);
        managerCheckAtMs_ = std::min(managerCheckAtMs_, window->managerQuietUntilMs);
        return;
    }
    // Taken out of full screen by our word while the window manager still has it in: its way back is not
    // done, and the window is put at its place once it is (a few more waits at the most).
    if (!window->full() && window->placeOwed &&
        (managerSays(window->sdl) == ManagerFullScreen::On || !frameBack(*window)) &&
        window->waitsForManager < kManagerWaits) {
        ++window->waitsForManager;
        hearManagerLater(*window);
        return;
    }
    // Put back at its place as it settled (hearManagerIfDue), it is kept there a settle time more: giving
    // the frame back, the window manager may still move it once.
    if (!window->full() && window->placeOwed && !window->lookedAgain &&
        managerSays(window->sdl) != ManagerFullScreen::On) {
        window->lookedAgain = true;
        hearManagerLater(*window);
        return;
    }
    if (!window->full()) window->placeOwed = window->centreOwed = false;  // settled: the player's business now
    const ManagerFullScreen state = managerSays(window->sdl);
    if (state == ManagerFullScreen::Unknown) return;
    const bool full = state == ManagerFullScreen::On;
    // Only a change of what it says counts.
    if (full == window->managerSaidFull) return;
    window->managerSaidFull = full;
    if (full == window->full()) return;
    // Put in full screen, or taken out of it, by the window manager at another's request: the window
    // takes it on as if the runtime had asked (its size, which is fixed otherwise, follows).
    switchMode(*window, full, true);
}

void SdlBackend::hearManagerLater(Window& window) {
    window.managerQuietUntilMs = monotonicMs() + kManagerSettleMs;
    managerCheckAtMs_ = std::min(managerCheckAtMs_, window.managerQuietUntilMs);
}

void SdlBackend::hearManagerIfDue() {
    if (managerCheckAtMs_ == rt::kWaitForever || monotonicMs() < managerCheckAtMs_) return;
    managerCheckAtMs_ = rt::kWaitForever;
    for (auto& [id, window] : windows_) {
        // The switch has settled: the window at its place a last time, even where SDL's record says it is
        // there already (that record may have been taken while the frame was still coming back).
        SDL_Point at{};
        SDL_GetWindowPosition(window.sdl, &at.x, &at.y);
        if ((SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_SHOWN) != 0) putBack(window, at, true);
        followWindowManager(id);
    }
}

// ---- events ----

void SdlBackend::translatePad(const SDL_Event& event) {
    std::vector<rt::Event> events;
    if (!gamepads_.handle(event, events)) return;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    const rt::WindowId window = focus != nullptr ? SDL_GetWindowID(focus) : lastShown_;
    for (rt::Event& each : events) {
        each.window = window;
        pending_.push_back(each);
    }
}

void SdlBackend::toQuestion(QuestionDialog& dialog, rt::WindowId id, const SDL_Event& event) {
    const int answer = dialog.handle(event);
    if (answer == 0) return;
    rt::Event out{rt::EventType::DialogAnswer, id};
    out.answer = answer;
    pending_.push_back(out);
}

void SdlBackend::translate(const SDL_Event& event) {
    const Uint32 window = windowIdOf(event);
    if (const auto it = questions_.find(window); it != questions_.end()) {
        toQuestion(*it->second, window, event);
        return;
    }
    rt::Event out;
    if (translateKeyOrWindow(event, out)) pending_.push_back(out);
}

bool SdlBackend::translateKeyOrWindow(const SDL_Event& event, rt::Event& out) {
    const Uint32 window = windowIdOf(event);
    // Events of windows that are gone are passed on all the same: the runtime knows what to ignore.
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int key = virtualKey(event.key.keysym);
            if (key == 0) return false;
            out = rt::Event{event.type == SDL_KEYDOWN ? rt::EventType::KeyDown : rt::EventType::KeyUp, window};
            out.key = key;
            out.repeat = event.type == SDL_KEYDOWN && event.key.repeat != 0;
            out.modifiers = modifiersOf(event.key.keysym.mod);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = mouseButton(event.button.button);
            if (button == 0) return false;
            out = rt::Event{event.type == SDL_MOUSEBUTTONDOWN ? rt::EventType::MouseDown : rt::EventType::MouseUp,
                            window};
            const backend::Placement at = placementOf(window);
            out.x = at.imageX(event.button.x);
            out.y = at.imageY(event.button.y);
            out.button = button;
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out = rt::Event{rt::EventType::Close, window}; return true;
                case SDL_WINDOWEVENT_MINIMIZED: out = rt::Event{rt::EventType::Minimised, window}; return true;
                case SDL_WINDOWEVENT_FOCUS_LOST: focusCheckAtMs_ = monotonicMs() + kFocusSettleMs; return false;
                case SDL_WINDOWEVENT_MOVED: {  // maybe by the window manager's full screen
                    const SDL_Point movedTo{event.window.data1, event.window.data2};
                    followWindowManager(window, &movedTo);
                    return false;
                }
                case SDL_WINDOWEVENT_SIZE_CHANGED:  // in or out of full screen: the image is placed anew
                    followWindowManager(window);
                    [[fallthrough]];
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                    // The display has lost what it showed: the next frame goes whole.
                    if (Window* ours = windowOf(window)) ours->shown = {};
                    out = rt::Event{rt::EventType::Expose, window};
                    return true;
                default: return false;
            }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: translatePad(event); return false;
        default: return false;  // the quit event included: a window ends only through its own close
    }
}

bool SdlBackend::pollEvent(rt::Event& out) {
    const bool got = nextEvent(out);
    // The runtime handles each event before it asks for the next: until then, what it does answers it.
    answeringPlayer_ = got && (out.type == rt::EventType::KeyDown || out.type == rt::EventType::KeyUp ||
                               out.type == rt::EventType::MouseDown || out.type == rt::EventType::MouseUp ||
                               out.type == rt::EventType::PadDown || out.type == rt::EventType::PadUp);
    return got;
}

bool SdlBackend::nextEvent(rt::Event& out) {
    SDL_Event event;
    for (;;) {
        if (!pending_.empty()) {  // a controller's event can make several
            out = pending_.front();
            pending_.pop_front();
            return true;
        }
        // SDL is asked to look only where something may have come: not right after a wait, nor while the
        // display has nothing new and no pad is open (pads are read when SDL looks); and at least every
        // kFullLookNs all the same, for what else it watches (a pad plugged in).
        const std::uint64_t nowNs = monotonicNs();
        const bool justAsked = nowNs - waitEndedNs_ < kPolledByWaitNs;
        const bool nothingNew = !justAsked && gamepads_.none() && nowNs < fullLookDueNs_ && displayQuiet_.quiet();
        if (!justAsked && !nothingNew) fullLookDueNs_ = nowNs + kFullLookNs;
        if ((justAsked || nothingNew ? SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)
                                     : SDL_PollEvent(&event)) <= 0) {
            hearManagerIfDue();
            if (!focusLostToOthers()) return false;
            out = rt::Event{rt::EventType::FocusLost, 0};
            return true;
        }
        translate(event);
    }
}

// Decided once the events of the moment are in and the focus has had its time to settle.
bool SdlBackend::focusLostToOthers() {
    if (focusCheckAtMs_ == rt::kWaitForever || monotonicMs() < focusCheckAtMs_) return false;
    focusCheckAtMs_ = rt::kWaitForever;
    return SDL_GetKeyboardFocus() == nullptr;
}

void SdlBackend::waitForEvent(std::uint64_t untilMs) {
    if (!pending_.empty()) return;
    for (;;) {
        // The next poll decides where the focus went, and hears the window manager.
        untilMs = std::min({untilMs, focusCheckAtMs_, managerCheckAtMs_});
        if (untilMs != rt::kWaitForever && waitOnDisplay(untilMs * 1'000'000u)) {
            if (!pending_.empty() || monotonicNs() >= untilMs * 1'000'000u) return;
            continue;
        }
        int timeout = -1;  // no deadline: sleep until something happens
        if (untilMs != rt::kWaitForever) {
            const std::uint64_t nowNs = monotonicNs();
            if (nowNs >= untilMs * 1'000'000u) return;
            const std::uint64_t wholeMs = (untilMs * 1'000'000u - nowNs) / 1'000'000u;
            if (wholeMs == 0) {
                // Less than a millisecond to go, finer than SDL's waits: slept out to the deadline, so that
                // a wait for the next millisecond ends on it and not a millisecond late. An event that comes
                // meanwhile is taken when it ends.
                const timespec until{static_cast<std::time_t>(untilMs / 1000),
                                     static_cast<long>(untilMs % 1000 * 1'000'000u)};
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
                }
                return;
            }
            timeout = static_cast<int>(std::min<std::uint64_t>(wholeMs, INT_MAX));
        }
        SDL_Event event;
        const int got = SDL_WaitEventTimeout(&event, timeout);
        waitEndedNs_ = monotonicNs();
        fullLookDueNs_ = waitEndedNs_ + kFullLookNs;  // SDL has looked
        if (got == 0) {
            if (untilMs == rt::kWaitForever) return;  // only an error ends an endless wait
            continue;  // SDL's clock may be a millisecond ahead of ours: wait out the rest
        }
        translate(event);
        if (!pending_.empty()) return;
    }
}

bool SdlBackend::waitOnDisplay(std::uint64_t untilNs) {
    if (!gamepads_.none()) return false;
    SDL_Event event;
    if (monotonicNs() >= fullLookDueNs_) {  // SDL looks first, for what else it watches (a pad plugged in)
        fullLookDueNs_ = monotonicNs() + kFullLookNs;
        if (SDL_PollEvent(&event) > 0) {
            translate(event);
            return true;
        }
    }
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || !displayQuiet_.quiet()) return false;
    const bool something = displayQuiet_.waitUntil(std::min(untilNs, fullLookDueNs_), monotonicNs());
    waitEndedNs_ = monotonicNs();
    if (something) {
        fullLookDueNs_ = waitEndedNs_ + kFullLookNs;
        if (SDL_PollEvent(&event) > 0) translate(event);
    }
    return true;
}

// ---- the question ----

rt::WindowId SdlBackend::openQuestion(const std::string& title, const std::string& prompt) {
    SDL_Window* parent = SDL_GetKeyboardFocus();
    if (parent == nullptr || windowOf(SDL_GetWindowID(parent)) == nullptr) parent = sdlWindowOf(lastShown_);
    auto dialog = std::make_unique<QuestionDialog>(fonts(), title, prompt, parent, scale_);
    if (!dialog->valid()) {
        std::fprintf(stderr, "%s: cannot open a question: %s\n", command_.c_str(), SDL_GetError());
        return 0;
    }
    const rt::WindowId id = dialog->id();
    dialog->show();
    questions_[id] = std::move(dialog);
    return id;
}

void SdlBackend::closeQuestion(rt::WindowId id) { questions_.erase(id); }

void SdlBackend::questionKey(rt::WindowId question, int key, bool down) {
    const auto it = questions_.find(question);
    const SDL_Keycode sym = keyForQuestion(key);
    if (it == questions_.end() || sym == SDLK_UNKNOWN) return;
    // The keyboard's event for that key, with no scan code of its own: not a key of the keyboard, so
    // never one the keyboard held when the question opened.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = question;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
    toQuestion(*it->second, question, event);
}

// ---- text and errors ----

FontCache& SdlBackend::fonts() {
    // Loaded on first use: reading the font configuration would otherwise delay the first window.
    if (!fonts_) fonts_ = std::make_unique<FontCache>(command_);
    return *fonts_;
}

void SdlBackend::drawLabelText(rt::Surface& screen, const rt::LabelText& label) {
    FontCache& cache = fonts();
    cache.drawText(screen, cache.open(label.font), {label.left, label.top, label.width, label.height}, label.text,
                   label.fore, Align::Centre);
}

void SdlBackend::showError(const std::string& title, const std::string& text) {
    // A box of our own, like the question's, so that it is shown as large as the windows. It waits for
    // its OK; the program is ending, so the other windows' events are let go.
    QuestionDialog box(fonts(), title, text, sdlWindowOf(lastShown_), scale_, DialogKind::Error);
    if (!box.valid()) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return;
    }
    box.show();
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0)
        if (windowIdOf(event) == box.id() && box.handle(event) != 0) return;
}

}  // namespace sdl
