// The native Windows back-end: Win32 windows shown from 32-bit device-independent bitmaps, each pixel
// as a square of the window's scale, window messages as the runtime's events, GDI text, the system's own
// message box for the question, and the multimedia timer's 1 ms clock.
#pragma once

#include "backend/win32/windows_api.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/common/placement.h"
#include "backend/win32/win32_gamepad.h"
#include "runtime/backend.h"
#include "runtime/program_identity.h"

namespace win32 {

class LabelPainter;
class QuestionBox;

// No usable desktop: the window class cannot be registered.
struct StartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Win32Backend : public rt::Backend {
public:
    // Windows carry the icon of the executable's resources (`iconResource`), or none. Every window shows
    // its pixels `scale` times larger (1 to 4), or, with 0, at its monitor's own scale (the whole part of
    // its DPI / 96), which follows the window to a monitor of another DPI. Everything above sees each
    // window at its own size. The process must be per-monitor DPI aware (the executable's manifest) for
    // the system to tell a DPI above 96.
    Win32Backend(HINSTANCE instance, const rt::ProgramIdentity& identity, int iconResource,
                 int scale = 0);  // throws StartError
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    std::uint64_t monotonicMs() override;
    std::uint32_t tickCount() override;
    double secondsSinceMidnight() override;

    rt::WindowId createWindow(const rt::WindowSpec& layout) override;
    void showWindow(rt::WindowId id) override;
    void destroyWindow(rt::WindowId id) override;
    void setCaption(rt::WindowId id, const std::string& caption) override;
    void setFullScreen(rt::WindowId id, bool on) override;
    bool fullScreen(rt::WindowId id) override;
    bool present(rt::WindowId id, const rt::Surface& screen, const rt::FrameChanges& changes) override;
    void setMouseCapture(bool on) override;

    bool pollEvent(rt::Event& out) override;
    void waitForEvent(std::uint64_t untilMs) override;

    rt::WindowId openQuestion(const std::string& title, const std::string& prompt) override;
    void closeQuestion(rt::WindowId id) override;
    void questionKey(rt::WindowId question, int key, bool down) override;

    void drawLabelText(rt::Surface& screen, const rt::LabelText& label) override;
    void showError(const std::string& title, const std::string& text) override;

    // The scale of the windows: the one asked for, or the monitor's own at the last window's creation or
    // move to a monitor of another DPI.
    int scale() const { return scale_; }

    // The native window of a window id (null when there is none): for tests.
    HWND handleOf(rt::WindowId id) const;
    // The game controllers the event pump reads: for tests, which feed them states of their own.
    Gamepads& gamepads() { return gamepads_; }

private:
    // Kept in the native window (GWLP_USERDATA) from its first message on: a window's message finds it
    // without a search.
    struct Window {
        Win32Backend* owner = nullptr;
        rt::WindowId id = 0;
        HWND handle = nullptr;
        int width = 0, height = 0;     // the client area as everything above sees it
        int scale = 1;                 // each pixel shown scale x scale
        std::vector<rt::Pixel> image;  // the last presented frame, shown again by WM_PAINT
        // Whether the window shows `image` where `shownAt` puts it, so that a frame need send only the
        // parts that changed: false for a new window, and once its size, mode or scale changed (its
        // pixels lost, or the image placed elsewhere), until a frame is sent whole again.
        bool showsImage = false;
        backend::Placement shownAt;
        bool shownOnce = false;
        std::set<int> keysHeld;  // released for it when the window loses the keyboard focus
        int buttonHeld = 0;      // the button of a press not yet released, or 0
        // In full screen: a borderless window over its monitor; `restore` is where it was before.
        bool fullScreen = false;
        WINDOWPLACEMENT restore{};
        int fullScreenReturns = 0;  // how many more times it is put back over its monitor
        // Back in the window, until the switch has settled: `restore` is the place it is owed, kept for a
        // switch to full screen meanwhile and put back at the end (putBack).
        bool placeOwed = false;
    };
    void release();  // everything the constructor acquired; once
    static LRESULT CALLBACK windowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK notifyProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
    bool onKey(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
    void onDpiChanged(Window& window, int dpi, const RECT& suggested);
    void resizeToScale(Window& window, int dpi, const POINT* topLeft);
    static bool show(const Window& window, HDC dc);  // all of `image`, and the black around it
    static bool showParts(const Window& window, HDC dc, const backend::Placement& at,
                          const std::vector<rt::Rect>& parts);
    // Where the window's image shows in its client area: each pixel a square of the window's scale at
    // (0, 0), or in full screen at the largest scale that fits, centred on black.
    static backend::Placement placementOf(const Window& window);
    void placeFirst(Window& window);  // centred on its screen's work area, before it first shows
    void showInMode(Window& window, bool full);
    void putBack(Window& window);  // once the way back to the window has settled
    void post(const rt::Event& event) { pending_.push_back(event); }
    // Reads the game controllers; what changed goes as pad events for the window of ours that has the
    // keyboard focus, or the question in front, or none (0).
    void pollGamepads();
    rt::WindowId questionInFront() const;  // the question whose box has the keyboard, or 0

    HINSTANCE instance_;
    std::string command_;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    ATOM windowClass_ = 0;
    ATOM notifyClass_ = 0;
    HWND notify_ = nullptr;  // a message-only window for the questions' answers
    LARGE_INTEGER counterFrequency_{};
    int scaleAsked_ = 0;  // 0: each window's monitor's own
    int scale_ = 1;
    rt::WindowId nextId_ = 1;
    rt::WindowId lastShown_ = 0;
    rt::WindowId lastPressed_ = 0;
    std::map<rt::WindowId, Window> windows_;
    std::map<rt::WindowId, std::unique_ptr<QuestionBox>> questions_;
    std::deque<rt::Event> pending_;
    std::unique_ptr<LabelPainter> labels_;
    WPARAM lastKeyDown_ = 0;  // the last key pressed in any of the windows: the only one that repeats
    Gamepads gamepads_;
    std::vector<rt::Rect> parts_;  // the parts of the frame being presented: kept, not made anew each frame
};

}  // namespace win32
