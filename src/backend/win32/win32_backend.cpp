#include "backend/win32/win32_backend.h"

#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>

#include "backend/win32/win32_dpi.h"
#include "backend/win32/win32_question.h"
#include "backend/win32/win32_text.h"
#include "runtime/constants.h"

namespace win32 {

namespace {

constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU;  // fixed single border and a close box, nothing else
constexpr UINT kAnswerMessage = WM_APP + 1;
constexpr UINT kKeepFullScreen = WM_APP + 2;  // to a window in full screen that no longer covers its monitor
// How many times a window in full screen is put back over its monitor after something else has changed
// its place or size, before the back-end leaves it where it was put.
constexpr int kFullScreenReturns = 3;
// How long after a way back to the window the window manager may still answer an earlier switch and
// move it (seen under Wine: a move to the screen's corner, from a request of the full screen before).
constexpr UINT kSettleMs = 500;
constexpr UINT_PTR kSettleTimer = 1;  // the window's timer that ends the settle time
#ifndef WM_DPICHANGED
constexpr UINT WM_DPICHANGED = 0x02E0;
#endif

BITMAPINFO topDownBitmap(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first, as the runtime's surfaces are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // 0x00RRGGBB words are a 32-bit DIB's own layout
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Whether the window's frame is its monitor's whole area.
bool coversItsMonitor(HWND handle) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    RECT frame{};
    return GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor) &&
           GetWindowRect(handle, &frame) && EqualRect(&frame, &monitor.rcMonitor);
}

int mouseButton(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: return 1;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: return 2;
        default: return 4;
    }
}

}  // namespace

Win32Backend::Win32Backend(HINSTANCE instance, const rt::ProgramIdentity& identity, int iconResource, int scale)
    : instance_(instance), command_(identity.command), scaleAsked_(std::clamp(scale, 0, kMaxScale)) {
    scale_ = scaleAsked_ != 0 ? scaleAsked_ : scaleForDpi(dpiOf(nullptr));
    // The scheduler's 1 ms period: waits end on time, so frames come 11 ms apart.
    timeBeginPeriod(1);
    QueryPerformanceFrequency(&counterFrequency_);
    if (iconResource != 0) {
        bigIcon_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(iconResource), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        smallIcon_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(iconResource), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    }
    const std::wstring className = widen(identity.title + " window");
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Win32Backend::windowProc;
    windowClass.hInstance = instance_;
    windowClass.hIcon = bigIcon_;
    windowClass.hIconSm = smallIcon_;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className.c_str();
    windowClass_ = RegisterClassExW(&windowClass);

    const std::wstring notifyName = widen(identity.title + " answers");
    WNDCLASSEXW notifyClass{};
    notifyClass.cbSize = sizeof(notifyClass);
    notifyClass.lpfnWndProc = &Win32Backend::notifyProc;
    notifyClass.hInstance = instance_;
    notifyClass.lpszClassName = notifyName.c_str();
    notifyClass_ = RegisterClassExW(&notifyClass);
    if (windowClass_ != 0 && notifyClass_ != 0)
        notify_ =
            CreateWindowExW(0, MAKEINTATOM(notifyClass_), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, this);
    if (notify_ == nullptr) {
        const DWORD error = GetLastError();
        release();
        throw StartError("cannot register a window class (error " + std::to_string(error) + ")");
    }
}

Win32Backend::~Win32Backend() { release(); }

void Win32Backend::release() {
    if (instance_ == nullptr) return;
    questions_.clear();
    while (!windows_.empty()) destroyWindow(windows_.begin()->first);
    if (notify_ != nullptr) DestroyWindow(notify_);
    notify_ = nullptr;
    labels_.reset();
    if (windowClass_ != 0) UnregisterClassW(MAKEINTATOM(windowClass_), instance_);
    if (notifyClass_ != 0) UnregisterClassW(MAKEINTATOM(notifyClass_), instance_);
    windowClass_ = notifyClass_ = 0;
    if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
    if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
    bigIcon_ = smallIcon_ = nullptr;
    timeEndPeriod(1);
    instance_ = nullptr;
}

// ---- clocks ----

std::uint64_t Win32Backend::monotonicMs() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const auto ticks = static_cast<std::uint64_t>(now.QuadPart);
    const auto perSecond = static_cast<std::uint64_t>(counterFrequency_.QuadPart);
    return ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
}

// Milliseconds since Windows started, 1 ms apart at the 1 ms period, wrapping after about 49.7 days.
std::uint32_t Win32Backend::tickCount() { return timeGetTime(); }

double Win32Backend::secondsSinceMidnight() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    return local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond + local.wMilliseconds / 1000.0;
}

// ---- windows ----

HWND Win32Backend::handleOf(rt::WindowId id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.handle;
}

rt::WindowId Win32Backend::createWindow(const rt::WindowSpec& layout) {
    const rt::WindowId id = nextId_++;
    Window& window = windows_[id];  // a map's entries stay where they are: the native window keeps its address
    window.owner = this;
    window.id = id;
    window.width = layout.clientWidth;
    window.height = layout.clientHeight;
    const int dpi = dpiOf(nullptr);
    window.scale = scaleAsked_ != 0 ? scaleAsked_ : scaleForDpi(dpi);
    const SIZE frame = frameSize(window.width * window.scale, window.height * window.scale, kStyle, dpi);
    HWND handle = CreateWindowExW(0, MAKEINTATOM(windowClass_), widen(layout.caption).c_str(), kStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.cx, frame.cy, nullptr, nullptr, instance_, &window);
    if (handle == nullptr) {
        std::fprintf(stderr, "%s: cannot create a window (error %lu)\n", command_.c_str(),
                     static_cast<unsigned long>(GetLastError()));
        windows_.erase(id);
        return 0;
    }
    // Sized again at its own monitor's DPI, and past the screen's size where the scale takes it there
    // (creation cuts a window down to the screen).
    resizeToScale(window, dpiOf(handle), nullptr);
    return id;
}

void Win32Backend::resizeToScale(Window& window, int dpi, const POINT* topLeft) {
    if (scaleAsked_ == 0) window.scale = scaleForDpi(dpi);
    scale_ = window.scale;
    const SIZE frame = frameSize(window.width * window.scale, window.height * window.scale, kStyle, dpi);
    SetWindowPos(window.handle, nullptr, topLeft != nullptr ? topLeft->x : 0, topLeft != nullptr ? topLeft->y : 0,
                 frame.cx, frame.cy, SWP_NOZORDER | SWP_NOACTIVATE | (topLeft != nullptr ? 0 : SWP_NOMOVE));
    // Where the frame turns out other than the DPI's metrics say, the client area is made right.
    RECT client{};
    GetClientRect(window.handle, &client);
    const int wide = window.width * window.scale - client.right, high = window.height * window.scale - client.bottom;
    if (wide != 0 || high != 0)
        SetWindowPos(window.handle, nullptr, 0, 0, frame.cx + wide, frame.cy + high,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    window.showsImage = false;
    InvalidateRect(window.handle, nullptr, FALSE);
}

// Moved to a monitor of another DPI: the system suggests where; the size is the window's scale's.
void Win32Backend::onDpiChanged(Window& window, int dpi, const RECT& suggested) {
    if (window.fullScreen) {  // it stays over its monitor; its window takes the new scale when it is back
        if (scaleAsked_ == 0) window.scale = scaleForDpi(dpi);
        scale_ = window.scale;
        window.showsImage = false;
        InvalidateRect(window.handle, nullptr, FALSE);
        return;
    }
    // Taken to a monitor of another DPI: its place is where it went, not one to be put back to.
    window.placeOwed = false;
    KillTimer(window.handle, kSettleTimer);
    const POINT topLeft{suggested.left, suggested.top};
    resizeToScale(window, dpi, &topLeft);
}

// Centred on the work area of its screen when it first shows (or first goes to full screen, whose way
// back is to there).
void Win32Backend::placeFirst(Window& window) {
    if (window.shownOnce) return;
    window.shownOnce = true;
    RECT frame;
    GetWindowRect(window.handle, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromWindow(window.handle, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        const RECT& area = monitor.rcWork;
        const int w = frame.right - frame.left, h = frame.bottom - frame.top;
        // A window larger than the work area keeps its caption on it, where it can be dragged.
        SetWindowPos(window.handle, nullptr, std::max(area.left, area.left + (area.right - area.left - w) / 2),
                     std::max(area.top, area.top + (area.bottom - area.top - h) / 2), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32Backend::showWindow(rt::WindowId id) {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return;
    Window& window = it->second;
    placeFirst(window);
    ShowWindow(window.handle, SW_SHOW);
    SetForegroundWindow(window.handle);  // a newly shown window is the active one
    lastShown_ = id;
}

void Win32Backend::destroyWindow(rt::WindowId id) {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return;
    HWND handle = it->second.handle;
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0);  // its last messages are no longer ours
    DestroyWindow(handle);
    windows_.erase(it);
    if (lastShown_ == id) lastShown_ = 0;
    if (lastPressed_ == id) lastPressed_ = 0;
}

void Win32Backend::setCaption(rt::WindowId id, const std::string& caption) {
    if (HWND handle = handleOf(id)) SetWindowTextW(handle, widen(caption).c_str());
}

backend::Placement Win32Backend::placementOf(const Window& window) {
    if (!window.fullScreen) return {window.scale, 0, 0};
    RECT client{};
    GetClientRect(window.handle, &client);
    return backend::placeImage(window.width, window.height, client.right, client.bottom);
}

bool Win32Backend::show(const Window& window, HDC dc) {
    const BITMAPINFO info = topDownBitmap(window.width, window.height);
    const backend::Placement at = placementOf(window);
    const int wide = window.width * at.scale, high = window.height * at.scale;
    if (window.fullScreen) {  // black around the image, painted apart from it: no flicker
        RECT client{};
        GetClientRect(window.handle, &client);
        const RECT around[] = {{0, 0, client.right, at.top},
                               {0, at.top + high, client.right, client.bottom},
                               {0, at.top, at.left, at.top + high},
                               {at.left + wide, at.top, client.right, at.top + high}};
        for (const RECT& part : around)
            if (part.right > part.left && part.bottom > part.top)
                FillRect(dc, &part, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    if (at.scale == 1)
        return SetDIBitsToDevice(dc, at.left, at.top, static_cast<DWORD>(window.width),
                                 static_cast<DWORD>(window.height), 0, 0, 0, static_cast<UINT>(window.height),
                                 window.image.data(), &info, DIB_RGB_COLORS) != 0;
    // Enlarged by a whole number, each pixel is copied into an exact square; COLORONCOLOR keeps any
    // blending of neighbours out.
    SetStretchBltMode(dc, COLORONCOLOR);
    return StretchDIBits(dc, at.left, at.top, wide, high, 0, 0, window.width, window.height, window.image.data(), &info,
                         DIB_RGB_COLORS, SRCCOPY) != 0;
}

// Each part as a bitmap of its own rows: it starts at the part's first row of `image` and is as high as
// the part, so its source rectangle spans all of its rows. Both calls count YSrc from the bottom row,
// of a top-down bitmap too; here that is 0 either way.
bool Win32Backend::showParts(const Window& window, HDC dc, const backend::Placement& at,
                             const std::vector<rt::Rect>& parts) {
    if (at.scale != 1) SetStretchBltMode(dc, COLORONCOLOR);
    bool sent = true;
    for (const rt::Rect& part : parts) {
        const BITMAPINFO rows = topDownBitmap(window.width, part.height);
        const rt::Pixel* first = window.image.data() + static_cast<std::ptrdiff_t>(part.top) * window.width;
        const int x = at.left + part.left * at.scale, y = at.top + part.top * at.scale;
        const bool ok =
            at.scale == 1
                ? SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(part.width), static_cast<DWORD>(part.height),
                                    part.left, 0, 0, static_cast<UINT>(part.height), first, &rows, DIB_RGB_COLORS) != 0
                : StretchDIBits(dc, x, y, part.width * at.scale, part.height * at.scale, part.left, 0, part.width,
                                part.height, first, &rows, DIB_RGB_COLORS, SRCCOPY) != 0;
        sent = ok && sent;
    }
    return sent;
}

void Win32Backend::showInMode(Window& window, bool full) {
    if (window.fullScreen == full) return;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window.handle, GWL_STYLE));
    if (full) {
        // Borderless over the whole monitor it is on; where it was is kept for its way back.
        placeFirst(window);
        // A way back that has not settled yet (a storm of F11) may have been moved by a late answer of
        // the window manager: the place read before is still the one owed.
        if (!window.placeOwed) {
            window.restore.length = sizeof(window.restore);
            GetWindowPlacement(window.handle, &window.restore);
            window.restore.showCmd = SW_SHOWNORMAL;
        }
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (!GetMonitorInfoW(MonitorFromWindow(window.handle, MONITOR_DEFAULTTONEAREST), &monitor)) return;
        KillTimer(window.handle, kSettleTimer);  // the place stays owed for the next way back
        const RECT& area = monitor.rcMonitor;
        window.fullScreen = true;
        window.fullScreenReturns = kFullScreenReturns;
        SetWindowLongPtrW(window.handle, GWL_STYLE, static_cast<LONG_PTR>((style & ~kStyle) | WS_POPUP));
        SetWindowPos(window.handle, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
        window.fullScreen = false;
        SetWindowLongPtrW(window.handle, GWL_STYLE, static_cast<LONG_PTR>((style & ~WS_POPUP) | kStyle));
        SetWindowPlacement(window.handle, &window.restore);
        // Its size at the scale it has now (its monitor's DPI may have changed meanwhile).
        resizeToScale(window, dpiOf(window.handle), nullptr);
        SetWindowPos(window.handle, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
        // Its place is owed until the switch has settled (putBack).
        window.placeOwed = true;
        SetTimer(window.handle, kSettleTimer, kSettleMs, nullptr);
    }
    window.showsImage = false;
    InvalidateRect(window.handle, nullptr, FALSE);
}

// The way back has settled: a window that something moved or resized meanwhile (a late answer of the
// window manager) is put back at its place and size. From now on its place is the player's business.
void Win32Backend::putBack(Window& window) {
    KillTimer(window.handle, kSettleTimer);
    if (!window.placeOwed || window.fullScreen) return;
    window.placeOwed = false;
    WINDOWPLACEMENT now{};
    now.length = sizeof(now);
    RECT frame{};
    if (IsIconic(window.handle) || !GetWindowPlacement(window.handle, &now) || !GetWindowRect(window.handle, &frame))
        return;
    // Both placements in the same coordinates: the difference is how far it was moved.
    const int dx = window.restore.rcNormalPosition.left - now.rcNormalPosition.left;
    const int dy = window.restore.rcNormalPosition.top - now.rcNormalPosition.top;
    RECT client{};
    GetClientRect(window.handle, &client);
    if (client.right != window.width * window.scale || client.bottom != window.height * window.scale) {
        // Given a size too (the window manager's late answer to full screen): its own size again.
        const POINT topLeft{frame.left + dx, frame.top + dy};
        resizeToScale(window, dpiOf(window.handle), &topLeft);
    } else if (dx != 0 || dy != 0) {
        SetWindowPos(window.handle, nullptr, frame.left + dx, frame.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    }
}

void Win32Backend::setFullScreen(rt::WindowId id, bool on) {
    const auto it = windows_.find(id);
    if (it != windows_.end()) showInMode(it->second, on);
}

bool Win32Backend::fullScreen(rt::WindowId id) {
    const auto it = windows_.find(id);
    return it != windows_.end() && it->second.fullScreen;
}

// With a window that still shows the last frame where it lies now, only the parts that changed are
// copied into `image` and sent; otherwise all of it, the black around it in full screen included.
bool Win32Backend::present(rt::WindowId id, const rt::Surface& screen, const rt::FrameChanges& changes) {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return false;
    Window& window = it->second;
    if (screen.width != window.width || screen.height != window.height) return false;
    const backend::Placement at = placementOf(window);
    const bool whole = changes.whole || !window.showsImage || !(window.shownAt == at);
    parts_.clear();
    if (whole) {
        window.image.assign(screen.pixels.begin(), screen.pixels.end());
    } else {
        for (const rt::Rect& part : changes.parts) {
            const rt::Rect in =
                rt::Rect::clipped(part.left, part.top, part.width, part.height, screen.width, screen.height);
            if (in.empty()) continue;
            for (int y = in.top; y < in.top + in.height; ++y)
                std::copy_n(&screen.at(in.left, y), in.width,
                            window.image.begin() + static_cast<std::ptrdiff_t>(y) * screen.width + in.left);
            parts_.push_back(in);
        }
        if (parts_.empty()) return true;  // nothing changed: the window still shows it
    }
    HDC dc = GetDC(window.handle);
    window.showsImage = false;
    if (dc == nullptr) return false;
    const bool sent = whole ? show(window, dc) : showParts(window, dc, at, parts_);
    ReleaseDC(window.handle, dc);
    window.showsImage = sent;
    window.shownAt = at;
    return sent;
}

void Win32Backend::setMouseCapture(bool on) {
    if (!on) {
        // Released by the runtime: the press it ends is no longer one to end when the capture goes.
        const auto it = windows_.find(lastPressed_);
        if (it != windows_.end()) it->second.buttonHeld = 0;
        ReleaseCapture();
    } else if (HWND handle = handleOf(lastPressed_)) {
        SetCapture(handle);
    }
}

// ---- events ----

namespace {

// What a window of ours carries (GWLP_USERDATA): given at its creation, kept from its first message on.
template <class Data>
Data* dataOf(HWND handle, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Data*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

}  // namespace

LRESULT CALLBACK Win32Backend::windowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = dataOf<Window>(handle, message, lParam);
    if (window == nullptr) return DefWindowProcW(handle, message, wParam, lParam);
    window->handle = handle;  // already there from its first message, before CreateWindowExW returns
    return window->owner->onMessage(*window, message, wParam, lParam);
}

// A key as the runtime's event; true when the system is to see it too.
bool Win32Backend::onKey(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    rt::Event event{down ? rt::EventType::KeyDown : rt::EventType::KeyUp, window.id};
    event.key = static_cast<int>(wParam);
    // Only the key pressed last repeats. The system's "was down" bit alone is not enough: a key-up lost
    // while a window changes mode (seen under Wine) would leave it set on the key's next press.
    if (down) {
        event.repeat = (lParam & (1L << 30)) != 0 && lastKeyDown_ == wParam;
        lastKeyDown_ = wParam;
    } else if (lastKeyDown_ == wParam) {
        lastKeyDown_ = 0;
    }
    // Either Alt: the message says so (bit 29), or the keyboard's state does.
    if ((lParam & (1L << 29)) != 0 || GetKeyState(VK_MENU) < 0) event.modifiers |= rt::kAltHeld;
    if (GetKeyState(VK_SHIFT) < 0) event.modifiers |= rt::kShiftHeld;
    if (GetKeyState(VK_CONTROL) < 0) event.modifiers |= rt::kControlHeld;
    if (down)
        window.keysHeld.insert(event.key);
    else
        window.keysHeld.erase(event.key);
    post(event);
    // Alt+F4 closes the window (the system turns it into WM_CLOSE). No other system key goes on: F10 or
    // a lone Alt would put the window in menu mode, whose loop of its own holds up play, and Alt+Return
    // would beep.
    return message == WM_SYSKEYDOWN && wParam == VK_F4;
}

LRESULT Win32Backend::onMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    rt::Event event{rt::EventType::Expose, window.id};
    switch (message) {
        case WM_ERASEBKGND: return 1;  // every pixel is painted from the image: no flicker of black first
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window.handle, &ps);
            if (window.image.empty() || !show(window, dc))
                FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            EndPaint(window.handle, &ps);
            return 0;
        }
        case WM_DPICHANGED: onDpiChanged(window, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
        case WM_CLOSE:  // the close box, or Alt+F4: the runtime decides
            event.type = rt::EventType::Close;
            post(event);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:  // Alt held, or F10
        case WM_SYSKEYUP:
            if (onKey(window, message, wParam, lParam)) break;
            return 0;
        case WM_SYSCHAR: return 0;  // Alt with a character: no menu to look it up in, no beep
        case WM_SIZE:
            window.showsImage = false;  // the next frame goes whole, wherever the image now lies
            if (wParam == SIZE_MINIMIZED) {
                event.type = rt::EventType::Minimised;
                post(event);
            } else {
                // Painted anew: in full screen where the image shows follows the size, and a smaller
                // window would keep the corner of the image it showed before.
                InvalidateRect(window.handle, nullptr, FALSE);
            }
            break;
        case WM_WINDOWPOSCHANGED:
            // Under Wine, full screen asked for while the window manager still carries out the way back
            // to the window can end with the window manager's answer to that way back: a 600 x 500
            // borderless window at the monitor's corner. Put back over the monitor, after what is under way.
            if (window.fullScreen && window.fullScreenReturns > 0 && !IsIconic(window.handle) &&
                !coversItsMonitor(window.handle))
                PostMessageW(window.handle, kKeepFullScreen, 0, 0);
            break;
        case WM_TIMER:
            if (wParam != kSettleTimer) break;
            putBack(window);
            return 0;
        case kKeepFullScreen:
            if (window.fullScreen && window.fullScreenReturns > 0 && !IsIconic(window.handle) &&
                !coversItsMonitor(window.handle)) {
                --window.fullScreenReturns;
                MONITORINFO monitor{};
                monitor.cbSize = sizeof(monitor);
                if (GetMonitorInfoW(MonitorFromWindow(window.handle, MONITOR_DEFAULTTONEAREST), &monitor)) {
                    const RECT& area = monitor.rcMonitor;
                    SetWindowPos(window.handle, HWND_TOP, area.left, area.top, area.right - area.left,
                                 area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
                }
            }
            return 0;
        case WM_ACTIVATEAPP:  // FALSE: another program's window became the active one, not one of ours
            if (wParam == FALSE) post(rt::Event{rt::EventType::FocusLost, 0});
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;  // the keyboard's way into the window menu
            break;
        case WM_KILLFOCUS:
            // Keys held when another window takes the keyboard are released here: their own key-up
            // goes to that other window.
            for (const int key : window.keysHeld) {
                rt::Event up{rt::EventType::KeyUp, window.id};
                up.key = key;
                post(up);
            }
            window.keysHeld.clear();
            break;
        case WM_CAPTURECHANGED:
            // The capture taken away while a button is held (another window took it): the press ends
            // where the pointer is, as a release there would end it.
            if (window.buttonHeld != 0 && reinterpret_cast<HWND>(lParam) != window.handle) {
                POINT at{};
                GetCursorPos(&at);
                ScreenToClient(window.handle, &at);
                const backend::Placement placed = placementOf(window);
                event.type = rt::EventType::MouseUp;
                event.x = placed.imageX(at.x);
                event.y = placed.imageY(at.y);
                event.button = window.buttonHeld;
                window.buttonHeld = 0;
                post(event);
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
            event.type = down ? rt::EventType::MouseDown : rt::EventType::MouseUp;
            const backend::Placement placed = placementOf(window);
            event.x = placed.imageX(GET_X_LPARAM(lParam));
            event.y = placed.imageY(GET_Y_LPARAM(lParam));
            event.button = mouseButton(message);
            window.buttonHeld = down ? event.button : 0;
            if (down) lastPressed_ = window.id;
            post(event);
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(window.handle, message, wParam, lParam);
}

LRESULT CALLBACK Win32Backend::notifyProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = dataOf<Win32Backend>(handle, message, lParam);
    if (self != nullptr && message == kAnswerMessage) {
        rt::Event answer{rt::EventType::DialogAnswer, static_cast<rt::WindowId>(wParam)};
        answer.answer = static_cast<int>(lParam);
        self->post(answer);
        return 0;
    }
    return DefWindowProcW(handle, message, wParam, lParam);
}

rt::WindowId Win32Backend::questionInFront() const {
    const HWND front = GetForegroundWindow();
    if (front == nullptr) return 0;
    const DWORD thread = GetWindowThreadProcessId(front, nullptr);
    for (const auto& [id, question] : questions_)
        if (question->threadId() == thread) return id;
    return 0;
}

void Win32Backend::pollGamepads() {
    std::vector<rt::Event> changes;
    gamepads_.poll(monotonicMs(), changes);
    if (changes.empty()) return;
    const HWND focus = GetFocus();
    const auto it = std::find_if(windows_.begin(), windows_.end(),
                                 [&](const auto& entry) { return focus != nullptr && entry.second.handle == focus; });
    const rt::WindowId target = it != windows_.end() ? it->first : questionInFront();
    for (rt::Event& change : changes) {
        change.window = target;
        post(change);
    }
}

bool Win32Backend::pollEvent(rt::Event& out) {
    if (pending_.empty()) pollGamepads();
    MSG message;
    while (pending_.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (pending_.empty()) return false;
    out = pending_.front();
    pending_.pop_front();
    return true;
}

void Win32Backend::waitForEvent(std::uint64_t untilMs) {
    if (!pending_.empty()) return;
    DWORD timeout = INFINITE;
    if (untilMs != rt::kWaitForever) {
        const std::uint64_t now = monotonicMs();
        if (now >= untilMs) return;
        timeout = static_cast<DWORD>(std::min<std::uint64_t>(untilMs - now, INFINITE - 1));
    }
    // A pad is read, not heard: the wait ends in time to read it (and now and then to find a new one).
    if (gamepads_.available())
        timeout = std::min<DWORD>(timeout, gamepads_.connected() ? Gamepads::kPollMs : Gamepads::kEmptySlotMs);
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// ---- the question ----

rt::WindowId Win32Backend::openQuestion(const std::string& title, const std::string& prompt) {
    HWND owner = handleOf(lastShown_);
    const rt::WindowId id = nextId_++;
    auto box = std::make_unique<QuestionBox>(owner, widen(title), widen(prompt), notify_, kAnswerMessage, id);
    if (!box->opened()) {
        std::fprintf(stderr, "%s: cannot open a question (error %lu)\n", command_.c_str(),
                     static_cast<unsigned long>(GetLastError()));
        return 0;
    }
    questions_[id] = std::move(box);
    return id;
}

void Win32Backend::closeQuestion(rt::WindowId id) { questions_.erase(id); }

// Posted to the control that has the box's keyboard focus, as the keyboard's key would come: the box's
// loop takes it, after its thread's keyboard hook.
void Win32Backend::questionKey(rt::WindowId question, int key, bool down) {
    const auto it = questions_.find(question);
    if (it == questions_.end()) return;
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(it->second->threadId(), &info)) return;  // its thread has no box yet
    const HWND target = info.hwndFocus != nullptr ? info.hwndFocus : info.hwndActive;
    if (target == nullptr) return;
    PostMessageW(target, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(key),
                 down ? 1 : static_cast<LPARAM>(0xC0000001u));
}

// ---- text and errors ----

void Win32Backend::drawLabelText(rt::Surface& screen, const rt::LabelText& label) {
    if (!labels_) labels_ = std::make_unique<LabelPainter>();
    labels_->draw(screen, label);
}

void Win32Backend::showError(const std::string& title, const std::string& text) {
    // Owned by the program's window, as the question is: in front of it, and it takes no input meanwhile.
    HWND owner = handleOf(lastShown_);
    if (MessageBoxW(owner, widen(text).c_str(), widen(title).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND) == 0)
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

}  // namespace win32
