// The Win32 back-end in real windows (under Wine on a private X server, run by tests/windows/
// with-display.sh): its window's frame, input as the runtime's events, the question and the error box as
// the system shows them, the scale, read back through the Win32 API. Real keys and clicks on the whole
// program are the real-window scenarios' part. The executable carries the program's manifest (per-monitor
// DPI aware); QUORVEX_TEST_DPI tells the DPI that Wine's desktop was given (96 when unset).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/win32/win32_backend.h"
#include "runtime/constants.h"

namespace {

constexpr int kPromptId = 0xFFFF;  // the message box's text control

SIZE clientSize(HWND handle) {
    RECT client{};
    GetClientRect(handle, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

// The window's client area as it shows now, read back in one copy.
rt::Surface clientPixels(HWND handle) {
    const SIZE size = clientSize(handle);
    rt::Surface shown(size.cx, size.cy);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(handle);
    HDC memory = CreateCompatibleDC(dc);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        HGDIOBJ before = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* words = static_cast<const rt::Pixel*>(bits);
        for (std::size_t i = 0; i < shown.pixels.size(); ++i) shown.pixels[i] = words[i] & 0xFFFFFF;
        SelectObject(memory, before);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(handle, dc);
    return shown;
}

// Where the window shows other than `image`, each of its pixels a scale x scale square from (left, top)
// on, black around it: the first such pixel of the client area and how many there are, or "" when the
// window shows exactly that.
std::string differenceFrom(HWND handle, const rt::Surface& image, int scale = 1, int left = 0, int top = 0) {
    const rt::Surface shown = clientPixels(handle);
    std::string first;
    long count = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const int ix = x - left < 0 ? -1 : (x - left) / scale, iy = y - top < 0 ? -1 : (y - top) / scale;
            const bool inside = ix >= 0 && iy >= 0 && ix < image.width && iy < image.height;
            const rt::Pixel expected = inside ? image.at(ix, iy) : rt::colour::black;
            if (shown.at(x, y) == expected) continue;
            if (count++ == 0) {
                char text[160];
                std::snprintf(text, sizeof text, "at (%d, %d) of the window: %06X, not %06X", x, y,
                              static_cast<unsigned>(shown.at(x, y)), static_cast<unsigned>(expected));
                first = text;
            }
        }
    return count == 0 ? "" : first + " (" + std::to_string(count) + " pixels differ)";
}

// Paints the client area white, with nothing left for the window to paint again: as if it had lost its
// pixels unseen. What a present sends shows on it; what it does not send stays white.
void whiteOut(HWND handle) {
    const SIZE size = clientSize(handle);
    const RECT all{0, 0, size.cx, size.cy};
    HDC dc = GetDC(handle);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(handle, dc);
    ValidateRect(handle, nullptr);
}

// A 600 x 500 frame whose neighbouring pixels differ across and down, and from those of any other seed:
// a part shown a row or a column off, or left out, shows.
rt::Surface patterned(int seed) {
    rt::Surface frame(600, 500);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.at(x, y) =
                rt::rgb((x * 37 + y * 101 + seed * 59) & 0xFF, (x * 11 + seed * 7) & 0xFF, (y * 13 + seed * 3) & 0xFF);
    return frame;
}

// `frame` with the pixels of `part` taken from the pattern of `seed`.
void change(rt::Surface& frame, const rt::Rect& part, int seed) {
    const rt::Surface other = patterned(seed);
    for (int y = part.top; y < part.top + part.height; ++y)
        for (int x = part.left; x < part.left + part.width; ++x) frame.at(x, y) = other.at(x, y);
}

class Win32BackendTest : public ::testing::Test {
protected:
    win32::Win32Backend backend{GetModuleHandleW(nullptr), {"Quorvex", "quorvex", {}}, 0, 1};
    rt::WindowId window = 0;
    HWND handle = nullptr;

    void SetUp() override {
        window = backend.createWindow({"Quorvex - By Delmoro", 600, 500});
        ASSERT_NE(window, 0u);
        backend.showWindow(window);
        handle = backend.handleOf(window);
        drain();
    }

    std::vector<rt::Event> drain() {
        std::vector<rt::Event> events;
        rt::Event e;
        while (backend.pollEvent(e)) events.push_back(e);
        return events;
    }

    // Pumps events for up to `ms` until `done` holds; the events seen are kept in `seen`.
    bool pumpUntil(const std::function<bool()>& done, int ms = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            backend.waitForEvent(backend.monotonicMs() + 20);
            for (const rt::Event& e : drain())
                if (!(ignoreFocusLost && e.type == rt::EventType::FocusLost)) seen.push_back(e);
        }
        return true;
    }
    // The message box runs on a thread of its own: the system may say the activation left ours for it.
    // The runtime takes no focus loss while it asks; the question's tests leave such events out.
    bool ignoreFocusLost = false;

    HWND boxTitled(const wchar_t* title) { return FindWindowW(L"#32770", title); }

    static std::wstring textOf(HWND box, int id) {
        wchar_t text[256] = {};
        GetDlgItemTextW(box, id, text, 256);
        return text;
    }

    // A key pressed in a box of another thread: to the control that has that thread's keyboard focus.
    static void pressKey(HWND box, WPARAM vk, wchar_t ch) {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
        HWND target = info.hwndFocus != nullptr ? info.hwndFocus : box;
        PostMessageW(target, WM_KEYDOWN, vk, 1);
        if (ch != 0) PostMessageW(target, WM_CHAR, ch, 1);
        PostMessageW(target, WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
    }

    std::vector<rt::Event> seen;
};

TEST_F(Win32BackendTest, AFixed600x500WindowWithCaptionAndCloseBoxCentredOnTheScreen) {
    RECT client;
    GetClientRect(handle, &client);
    EXPECT_EQ(client.right - client.left, 600);
    EXPECT_EQ(client.bottom - client.top, 500);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX), 0u) << "no resizing, no minimise or maximise";

    wchar_t caption[128] = {};
    GetWindowTextW(handle, caption, 128);
    EXPECT_STREQ(caption, L"Quorvex - By Delmoro");
    backend.setCaption(window, "Quorvex - By Delmoro : Level 2 : Score (300) : 41 FPS");
    GetWindowTextW(handle, caption, 128);
    EXPECT_STREQ(caption, L"Quorvex - By Delmoro : Level 2 : Score (300) : 41 FPS");

    // Where the window manager has put the window (it may settle a moment after the window shows).
    RECT frame;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTOPRIMARY), &monitor);
    pumpUntil(
        [&] {
            GetWindowRect(handle, &frame);
            return std::abs(frame.left + frame.right - monitor.rcWork.left - monitor.rcWork.right) <= 2;
        },
        2000);
    seen.clear();
    EXPECT_NEAR((frame.left + frame.right) / 2.0, (monitor.rcWork.left + monitor.rcWork.right) / 2.0, 1.0)
        << frame.left << " " << frame.top << " " << frame.right << " " << frame.bottom;
    EXPECT_NEAR((frame.top + frame.bottom) / 2.0, (monitor.rcWork.top + monitor.rcWork.bottom) / 2.0, 1.0);

    // The close box asks; the runtime decides: the window stays until it is destroyed.
    PostMessageW(handle, WM_CLOSE, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen[0].type, rt::EventType::Close);
    EXPECT_EQ(seen[0].window, window);
    EXPECT_TRUE(IsWindow(handle));
    backend.destroyWindow(window);
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(Win32BackendTest, APresentedFrameIsShownAtOnceAndPaintedAgain) {
    rt::Surface frame(600, 500, rt::colour::black);
    for (int y = 100; y < 120; ++y)
        for (int x = 200; x < 260; ++x) frame.at(x, y) = rt::colour::red;
    frame.at(0, 0) = rt::colour::blue;
    backend.presentAll(window, frame);
    HDC dc = GetDC(handle);
    EXPECT_EQ(GetPixel(dc, 210, 110), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 300, 300), RGB(0, 0, 0));
    // Painted over, then exposed: the window shows the last frame again, by itself.
    RECT all{0, 0, 600, 500};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    InvalidateRect(handle, nullptr, TRUE);
    pumpUntil([&] { return GetPixel(dc, 210, 110) == RGB(255, 0, 0); }, 2000);
    EXPECT_EQ(GetPixel(dc, 210, 110), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 300, 300), RGB(0, 0, 0));

    // A frame that differs from the last in two small rectangles, presented with those named (with a
    // part that did not change, one that overlaps another and one empty of pixels): the window shows it
    // exactly, to the image's last row and column.
    const rt::Surface first = patterned(1);
    ASSERT_TRUE(backend.presentAll(window, first));
    EXPECT_EQ(differenceFrom(handle, first), "");
    rt::Surface second = first;
    const rt::Rect a{37, 211, 23, 17}, b{571, 488, 29, 12};
    change(second, a, 2);
    change(second, b, 3);
    ASSERT_TRUE(backend.present(window, second, {false, {a, {300, 0, 40, 6}, b, {40, 220, 30, 30}, {10, 10, 0, 4}}}));
    EXPECT_EQ(differenceFrom(handle, second), "");

    // Only the parts are sent: white painted over the window beforehand stays around them.
    whiteOut(handle);
    rt::Surface third = second;
    const rt::Rect c{0, 0, 50, 50}, d{250, 300, 50, 1};
    change(third, c, 4);
    change(third, d, 5);
    ASSERT_TRUE(backend.present(window, third, {false, {c, d}}));
    rt::Surface partsOnWhite(600, 500, rt::colour::white);
    for (const rt::Rect& part : {c, d})
        for (int y = part.top; y < part.top + part.height; ++y)
            for (int x = part.left; x < part.left + part.width; ++x) partsOnWhite.at(x, y) = third.at(x, y);
    EXPECT_EQ(differenceFrom(handle, partsOnWhite), "");
    ASSERT_TRUE(backend.present(window, third, {false, {}}));  // nothing changed: nothing sent
    EXPECT_EQ(differenceFrom(handle, partsOnWhite), "");
    // Painted again, the window shows all of the last frame: the parts were taken into what it paints.
    InvalidateRect(handle, nullptr, TRUE);
    pumpUntil([&] { return differenceFrom(handle, third).empty(); }, 2000);
    EXPECT_EQ(differenceFrom(handle, third), "");
    ReleaseDC(handle, dc);
}

TEST_F(Win32BackendTest, KeysAndMouseArriveAsTheRuntimesEvents) {
    PostMessageW(handle, WM_KEYDOWN, VK_LEFT, 1);
    PostMessageW(handle, WM_KEYDOWN, VK_LEFT, 1 | (1u << 30));  // held: an auto-repeat
    PostMessageW(handle, WM_KEYUP, VK_LEFT, 1 | (1u << 30) | (1u << 31));
    PostMessageW(handle, WM_SYSKEYDOWN, VK_SPACE, 1 | (1u << 29));  // with Alt
    PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 457));
    PostMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(-5, 510));  // released outside, captured
    ASSERT_TRUE(pumpUntil([&] { return seen.size() >= 6; }));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].type, rt::EventType::KeyDown);
    EXPECT_EQ(seen[0].key, rt::vbKeyLeft);
    EXPECT_FALSE(seen[0].repeat);
    EXPECT_EQ(seen[0].modifiers, 0);
    EXPECT_TRUE(seen[1].repeat);
    EXPECT_EQ(seen[2].type, rt::EventType::KeyUp);
    EXPECT_EQ(seen[2].key, rt::vbKeyLeft);
    EXPECT_EQ(seen[3].key, rt::vbKeySpace);
    EXPECT_EQ(seen[3].modifiers, rt::kAltHeld);
    EXPECT_EQ(seen[4].type, rt::EventType::MouseDown);
    EXPECT_EQ(seen[4].x, 300);
    EXPECT_EQ(seen[4].y, 457);
    EXPECT_EQ(seen[4].button, 1);
    backend.setMouseCapture(true);
    EXPECT_EQ(GetCapture(), handle);
    EXPECT_EQ(seen[5].type, rt::EventType::MouseUp);
    EXPECT_EQ(seen[5].x, -5);
    EXPECT_EQ(seen[5].y, 510);
    backend.setMouseCapture(false);
    EXPECT_EQ(GetCapture(), nullptr);

    // Keys still held when the window loses the keyboard focus (Space since above, and Right) are
    // released for it.
    seen.clear();
    PostMessageW(handle, WM_KEYDOWN, VK_RIGHT, 1);
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 1; }));
    SendMessageW(handle, WM_KILLFOCUS, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen[1].type, rt::EventType::KeyUp);
    EXPECT_EQ(seen[2].type, rt::EventType::KeyUp);
    EXPECT_EQ(seen[1].key + seen[2].key, rt::vbKeySpace + rt::vbKeyRight);

    // Only the key pressed last repeats: a key whose key-up was lost (seen under Wine while a window
    // changes mode) comes marked as held before; with another key pressed since, it is a fresh press,
    // and its own auto-repeat right after is a repeat. Any key: F11 as Left.
    seen.clear();
    for (const WPARAM key : {WPARAM{VK_F11}, WPARAM{VK_LEFT}}) {
        PostMessageW(handle, WM_KEYDOWN, VK_SPACE, 1);
        PostMessageW(handle, WM_KEYUP, VK_SPACE, 1 | (1u << 30) | (1u << 31));
        PostMessageW(handle, WM_KEYDOWN, key, 1 | (1u << 30));
        PostMessageW(handle, WM_KEYDOWN, key, 1 | (1u << 30));
        PostMessageW(handle, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
        PostMessageW(handle, WM_KEYDOWN, key, 1 | (1u << 30));  // its key-up seen: a press again
    }
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 12; }));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const rt::Event* e = &seen[static_cast<std::size_t>(6 * i)];
        EXPECT_EQ(e[2].key, i == 0 ? rt::vbKeyF11 : rt::vbKeyLeft);
        EXPECT_FALSE(e[2].repeat) << "a fresh press taken for an auto-repeat";
        EXPECT_TRUE(e[3].repeat);
        EXPECT_EQ(e[4].type, rt::EventType::KeyUp);
        EXPECT_FALSE(e[5].repeat);
    }
}

// A minimised window, and the activation gone to another program's window, arrive as the runtime's
// events that pause play; Pause is the system's own key code.
TEST_F(Win32BackendTest, MinimiseAndActivationLostToAnotherProgramArriveAsEvents) {
    auto typeSeen = [&](rt::EventType type) {
        return std::any_of(seen.begin(), seen.end(), [&](const rt::Event& e) { return e.type == type; });
    };
    ShowWindow(handle, SW_MINIMIZE);
    ASSERT_TRUE(pumpUntil([&] { return typeSeen(rt::EventType::Minimised); }));
    ShowWindow(handle, SW_RESTORE);
    // The system may move the activation about on its own meanwhile (Wine does, between threads): only
    // the message that says another program's window became active is checked, not a count.
    seen.clear();
    SendMessageW(handle, WM_ACTIVATEAPP, FALSE, 0);
    PostMessageW(handle, WM_KEYDOWN, VK_PAUSE, 1);
    ASSERT_TRUE(pumpUntil([&] { return typeSeen(rt::EventType::KeyDown); }));
    EXPECT_TRUE(typeSeen(rt::EventType::FocusLost));
    EXPECT_EQ(seen.back().key, rt::vbKeyPause);
}

// Controller states fed to the back-end in place of XInput's arrive as they are: each button that goes
// down or up, each stick axis that moves (its vertical downwards positive), each pad by its slot, for the
// window that has the focus, the question in front, or none; an unplugged pad is gone. Nothing is mapped
// to keys here.
TEST_F(Win32BackendTest, GamepadStatesArriveAsPadEvents) {
    XINPUT_GAMEPAD pads[2] = {};
    bool plugged[2] = {true, false};
    backend.gamepads().useReader([&](DWORD slot, XINPUT_STATE* state) -> DWORD {
        if (slot >= 2 || !plugged[slot]) return ERROR_DEVICE_NOT_CONNECTED;
        state->Gamepad = pads[slot];
        return ERROR_SUCCESS;
    });
    SetForegroundWindow(handle);
    SetFocus(handle);
    ASSERT_EQ(GetFocus(), handle);
    drain();
    struct Pad {
        rt::EventType type;
        int pad, button, value;
        bool operator==(const Pad&) const = default;
    };
    using P = std::vector<Pad>;
    const rt::EventType down = rt::EventType::PadDown, up = rt::EventType::PadUp, axis = rt::EventType::PadAxis,
                        gone = rt::EventType::PadGone;
    auto after = [&](rt::WindowId expectedWindow = 0) {
        seen.clear();
        pumpUntil([] { return false; }, 30);  // several polls
        P got;
        for (const rt::Event& e : seen) {
            EXPECT_EQ(e.window, expectedWindow != 0 ? expectedWindow : window);
            got.push_back({e.type, e.pad, e.button, e.type == axis ? e.value : 0});
        }
        return got;
    };
    pads[0].wButtons = XINPUT_GAMEPAD_DPAD_LEFT;
    EXPECT_EQ(after(), (P{{down, 0, rt::kPadLeft, 0}}));
    pads[0].wButtons = XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_DPAD_UP;
    EXPECT_EQ(
        after(),
        (P{{down, 0, rt::kPadA, 0}, {down, 0, rt::kPadStart, 0}, {up, 0, rt::kPadLeft, 0}, {down, 0, rt::kPadUp, 0}}));
    pads[0].wButtons =
        XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_Y | XINPUT_GAMEPAD_DPAD_RIGHT | XINPUT_GAMEPAD_DPAD_DOWN;
    EXPECT_EQ(after(), (P{{up, 0, rt::kPadA, 0},
                          {down, 0, rt::kPadB, 0},
                          {down, 0, rt::kPadX, 0},
                          {down, 0, rt::kPadY, 0},
                          {up, 0, rt::kPadStart, 0},
                          {down, 0, rt::kPadRight, 0},
                          {up, 0, rt::kPadUp, 0},
                          {down, 0, rt::kPadDown, 0}}));
    pads[0].wButtons = XINPUT_GAMEPAD_BACK;  // no button of the runtime's
    EXPECT_EQ(after(), (P{{up, 0, rt::kPadB, 0},
                          {up, 0, rt::kPadX, 0},
                          {up, 0, rt::kPadY, 0},
                          {up, 0, rt::kPadRight, 0},
                          {up, 0, rt::kPadDown, 0}}));
    EXPECT_EQ(after(), P{}) << "a state that does not change says nothing";
    // The stick as it is, a small lean too (the dead zone is the runtime's); up is negative.
    pads[0].sThumbLX = -1000;
    EXPECT_EQ(after(), (P{{axis, 0, rt::kPadLeftStickX, -1000}}));
    pads[0].sThumbLX = 32767;
    pads[0].sThumbLY = 20000;
    EXPECT_EQ(after(), (P{{axis, 0, rt::kPadLeftStickX, 32767}, {axis, 0, rt::kPadLeftStickY, -20000}}));
    pads[0].sThumbLY = -32768;
    EXPECT_EQ(after(), (P{{axis, 0, rt::kPadLeftStickY, 32767}}));
    pads[0].sThumbLX = pads[0].sThumbLY = 0;
    EXPECT_EQ(after(), (P{{axis, 0, rt::kPadLeftStickX, 0}, {axis, 0, rt::kPadLeftStickY, 0}}));

    // A second pad, plugged in holding Right: found within a second (an empty slot is not asked more
    // often), it says what it holds at once, as pad 1. Unplugged, the first is gone.
    pads[1].wButtons = XINPUT_GAMEPAD_DPAD_RIGHT;
    pads[1].sThumbLX = 500;
    plugged[1] = true;
    Sleep(win32::Gamepads::kEmptySlotMs);
    EXPECT_EQ(after(), (P{{down, 1, rt::kPadRight, 0}, {axis, 1, rt::kPadLeftStickX, 500}}));
    plugged[0] = false;
    EXPECT_EQ(after(), (P{{gone, 0, 0, 0}}));
    pads[1].wButtons = 0;
    EXPECT_EQ(after(), (P{{up, 1, rt::kPadRight, 0}}));

    // Without the keyboard focus on a window of ours, the pad's events are for no window.
    SetFocus(nullptr);
    seen.clear();
    pads[1].wButtons = XINPUT_GAMEPAD_B;
    pumpUntil([&] { return !seen.empty(); }, 1000);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, down);
    EXPECT_EQ(seen[0].window, 0u);
    SetFocus(handle);

    // With the question in front, they are the question's.
    ignoreFocusLost = true;
    const rt::WindowId question = backend.openQuestion("DEAD!!!", "You are dead, would you like to play again?");
    HWND box = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (box = boxTitled(L"DEAD!!!")) != nullptr && GetForegroundWindow() == box; }));
    pads[1].wButtons = 0;
    EXPECT_EQ(after(question), (P{{up, 1, rt::kPadB, 0}}));
    backend.closeQuestion(question);
}

// A pad is read, not heard: a wait with no deadline (a pause) wakes to read a connected pad, and its
// Start, pressed during the wait, is the event that ends it.
TEST_F(Win32BackendTest, AWaitWithNoDeadlineWakesToReadAConnectedPad) {
    std::atomic<WORD> buttons{0};
    backend.gamepads().useReader([&](DWORD slot, XINPUT_STATE* state) -> DWORD {
        if (slot != 0) return ERROR_DEVICE_NOT_CONNECTED;
        state->Gamepad.wButtons = buttons;
        return ERROR_SUCCESS;
    });
    SetForegroundWindow(handle);
    SetFocus(handle);
    drain();  // the pad found, holding nothing
    // A wait that did not wake by itself is woken after 5 s, so that the test ends either way.
    std::atomic<bool> returned{false};
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        buttons = XINPUT_GAMEPAD_START;
        for (int i = 0; i < 500 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!returned) PostMessageW(handle, WM_NULL, 0, 0);
    });
    const auto start = std::chrono::steady_clock::now();
    rt::Event e;
    bool startSeen = false;
    // A wait may end early on a message of the system's: waits follow until Start is seen or time is up.
    while (!startSeen && std::chrono::steady_clock::now() - start < std::chrono::seconds(4)) {
        backend.waitForEvent(rt::kWaitForever);
        while (backend.pollEvent(e))
            if (e.type == rt::EventType::PadDown && e.button == rt::kPadStart) {
                startSeen = true;
                EXPECT_EQ(e.window, window);
                EXPECT_EQ(e.pad, 0);
            }
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    returned = true;
    waker.join();
    EXPECT_TRUE(startSeen) << "the pad's Start did not end the wait";
    EXPECT_LT(waited, std::chrono::seconds(2));
}

// A key handed to the question acts on it as the keyboard's would: Right moves to No, Space presses it.
TEST_F(Win32BackendTest, AKeyHandedToTheQuestionActsOnIt) {
    ignoreFocusLost = true;
    const rt::WindowId question = backend.openQuestion("DEAD!!!", "You are dead, would you like to play again?");
    HWND box = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (box = boxTitled(L"DEAD!!!")) != nullptr && GetForegroundWindow() == box; }));
    pumpUntil([] { return false; }, 100);
    backend.questionKey(question, rt::vbKeyRight, true);
    backend.questionKey(question, rt::vbKeyRight, false);
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(boxTitled(L"DEAD!!!"), box) << "a key moved to No answered the question";
    backend.questionKey(question + 1, rt::vbKeySpace, true);  // no such question: nothing
    backend.questionKey(question, rt::vbKeySpace, true);
    backend.questionKey(question, rt::vbKeySpace, false);
    ASSERT_TRUE(pumpUntil([&] { return !seen.empty() && seen.back().type == rt::EventType::DialogAnswer; }));
    EXPECT_EQ(seen.back().window, question);
    EXPECT_EQ(seen.back().answer, rt::vbNo);
    backend.closeQuestion(question);
    backend.questionKey(question, rt::vbKeyReturn, true);  // closed: nothing
}

TEST_F(Win32BackendTest, AltAndF10ArriveAsKeysAndDoNotStopPlay) {
    // Windows puts a window in menu mode on F10 or a lone Alt, whose loop would hold up this thread: a
    // watcher notes it and ends it, so that the test goes on either way.
    const DWORD thread = GetCurrentThreadId();
    std::atomic<bool> done{false}, menuMode{false};
    std::thread watcher([&] {
        while (!done) {
            GUITHREADINFO info{};
            info.cbSize = sizeof(info);
            if (GetGUIThreadInfo(thread, &info) && (info.flags & (GUI_INMENUMODE | GUI_SYSTEMMENUMODE)) != 0) {
                menuMode = true;
                PostMessageW(handle, WM_CANCELMODE, 0, 0);
                PostMessageW(handle, WM_KEYDOWN, VK_ESCAPE, 1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // Typed as the keyboard types them: the system's own key state goes with them.
    auto type = [](std::initializer_list<std::pair<WORD, bool>> keys) {
        std::vector<INPUT> inputs;
        for (const auto& [key, down] : keys) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
            inputs.push_back(input);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    };
    SetForegroundWindow(handle);
    SetFocus(handle);
    type({{VK_MENU, true}, {VK_MENU, false}});  // a lone Alt
    pumpUntil([&] { return seen.size() >= 2; }, 1000);
    type({{VK_MENU, true}, {VK_LEFT, true}, {VK_LEFT, false}, {VK_MENU, false}});  // Alt held: the arrow moves the ship
    pumpUntil([&] { return seen.size() >= 6; }, 1000);
    type({{VK_F10, true}, {VK_F10, false}});
    pumpUntil([&] { return seen.size() >= 8; }, 1000);
    // Alt+Enter, with the left Alt and with the right one: keys for the runtime, no menu, no beep.
    type({{VK_MENU, true}, {VK_RETURN, true}, {VK_RETURN, false}, {VK_MENU, false}});
    pumpUntil([&] { return seen.size() >= 12; }, 1000);
    type({{VK_RMENU, true}, {VK_RETURN, true}, {VK_RETURN, false}, {VK_RMENU, false}});
    pumpUntil([&] { return seen.size() >= 16; }, 1000);
    type({{VK_SHIFT, true},
          {VK_CONTROL, true},
          {VK_LEFT, true},
          {VK_LEFT, false},
          {VK_CONTROL, false},
          {VK_SHIFT, false}});
    pumpUntil([&] { return seen.size() >= 22; }, 1000);
    type({{VK_SPACE, true}});
    const bool arrived = pumpUntil([&] { return seen.size() >= 23; });
    pumpUntil([] { return false; }, 200);
    done = true;
    watcher.join();
    EXPECT_FALSE(menuMode) << "the window went into menu mode";
    ASSERT_TRUE(arrived);
    const std::vector<std::pair<rt::EventType, int>> expected{
        {rt::EventType::KeyDown, VK_MENU},       {rt::EventType::KeyUp, VK_MENU},
        {rt::EventType::KeyDown, VK_MENU},       {rt::EventType::KeyDown, rt::vbKeyLeft},
        {rt::EventType::KeyUp, rt::vbKeyLeft},   {rt::EventType::KeyUp, VK_MENU},
        {rt::EventType::KeyDown, VK_F10},        {rt::EventType::KeyUp, VK_F10},
        {rt::EventType::KeyDown, VK_MENU},       {rt::EventType::KeyDown, rt::vbKeyReturn},
        {rt::EventType::KeyUp, rt::vbKeyReturn}, {rt::EventType::KeyUp, VK_MENU},
        {rt::EventType::KeyDown, VK_MENU},       {rt::EventType::KeyDown, rt::vbKeyReturn},
        {rt::EventType::KeyUp, rt::vbKeyReturn}, {rt::EventType::KeyUp, VK_MENU},
        {rt::EventType::KeyDown, VK_SHIFT},      {rt::EventType::KeyDown, VK_CONTROL},
        {rt::EventType::KeyDown, rt::vbKeyLeft}, {rt::EventType::KeyUp, rt::vbKeyLeft},
        {rt::EventType::KeyUp, VK_CONTROL},      {rt::EventType::KeyUp, VK_SHIFT},
        {rt::EventType::KeyDown, rt::vbKeySpace}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].type, expected[i].first) << i;
        EXPECT_EQ(seen[i].key, expected[i].second) << i;
    }
    // Alt held, left or right, is said with the keys pressed meanwhile; Shift and Control too.
    EXPECT_EQ(seen[3].modifiers & rt::kAltHeld, rt::kAltHeld);
    EXPECT_EQ(seen[9].modifiers, rt::kAltHeld);
    EXPECT_EQ(seen[13].modifiers, rt::kAltHeld);
    EXPECT_EQ(seen[18].modifiers, rt::kShiftHeld | rt::kControlHeld);
    EXPECT_EQ(seen[22].modifiers, 0);

    // Alt+F4 still closes the window: the runtime is asked.
    seen.clear();
    type({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}});
    ASSERT_TRUE(pumpUntil([&] {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const rt::Event& e) { return e.type == rt::EventType::Close && e.window == window; });
    }));
}

TEST_F(Win32BackendTest, TheQuestionIsTheSystemsMessageBoxOwnedByTheWindow) {
    ignoreFocusLost = true;
    const std::string prompt = "You are dead, would you like to play again?";
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes by Return" : "No by N");
        seen.clear();
        const rt::WindowId question = backend.openQuestion("DEAD!!!", prompt);
        ASSERT_NE(question, 0u);
        HWND box = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (box = boxTitled(L"DEAD!!!")) != nullptr; }));
        EXPECT_EQ(textOf(box, kPromptId), L"You are dead, would you like to play again?");
        EXPECT_EQ(textOf(box, IDYES), L"&Yes");
        EXPECT_EQ(textOf(box, IDNO), L"&No");
        EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
        EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(box, IDYES), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON)
            << "Yes is the default";
        EXPECT_EQ(GetWindow(box, GW_OWNER), handle);
        EXPECT_FALSE(IsWindowEnabled(handle)) << "the window takes no input while asked";
        // Time and events go on while it is open: the program's thread is not blocked by it.
        const std::uint64_t before = backend.monotonicMs();
        pumpUntil([] { return false; }, 100);
        EXPECT_GE(backend.monotonicMs() - before, 100u);
        EXPECT_TRUE(seen.empty());

        if (yes)
            pressKey(box, VK_RETURN, 0);
        else
            pressKey(box, 'N', L'n');
        ASSERT_TRUE(pumpUntil([&] { return !seen.empty(); }));
        EXPECT_EQ(seen[0].type, rt::EventType::DialogAnswer);
        EXPECT_EQ(seen[0].window, question);
        EXPECT_EQ(seen[0].answer, yes ? rt::vbYes : rt::vbNo);
        backend.closeQuestion(question);
        EXPECT_EQ(boxTitled(L"DEAD!!!"), nullptr);
        EXPECT_TRUE(IsWindowEnabled(handle));
    }
    // Closed by its frame without an answer, the box asks again.
    seen.clear();
    const rt::WindowId again = backend.openQuestion("DEAD!!!", prompt);
    HWND box = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (box = boxTitled(L"DEAD!!!")) != nullptr; }));
    PostMessageW(box, WM_CLOSE, 0, 0);
    pumpUntil([] { return false; }, 300);
    EXPECT_TRUE(seen.empty() || seen.back().type != rt::EventType::DialogAnswer);
    ASSERT_TRUE(pumpUntil([&] { return (box = boxTitled(L"DEAD!!!")) != nullptr; }));
    pressKey(box, 'Y', L'y');
    ASSERT_TRUE(pumpUntil([&] { return !seen.empty() && seen.back().type == rt::EventType::DialogAnswer; }));
    EXPECT_EQ(seen.back().answer, rt::vbYes);
    backend.closeQuestion(again);

    // Closed unanswered (the program ends while it asks): the box goes, nothing hangs.
    const rt::WindowId question = backend.openQuestion("DEAD!!!", prompt);
    ASSERT_TRUE(pumpUntil([&] { return boxTitled(L"DEAD!!!") != nullptr; }));
    backend.closeQuestion(question);
    EXPECT_EQ(boxTitled(L"DEAD!!!"), nullptr);

    // Closed before its box has even shown: none shows later, and no answer comes.
    seen.clear();
    backend.closeQuestion(backend.openQuestion("DEAD!!!", prompt));
    pumpUntil([] { return false; }, 500);
    EXPECT_EQ(boxTitled(L"DEAD!!!"), nullptr);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(IsWindowEnabled(handle));
}

// Starts xdotool on the X server under Wine: keys held there are held for Wine too (keys sent with
// SendInput are not: Wine takes the X keyboard's state again whenever the focus moves). Wine cannot wait
// for a program of the host: its effect is waited for instead. False when it cannot start.
bool xdotool(const std::wstring& arguments) {
    std::wstring line = L"Z:\\usr\\bin\\xdotool " + arguments;
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        return false;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return true;
}

// Right and Space, held on the keyboard since before the question opened, and their auto-repeat, do not
// act on it (Right would move to No, Space press it); pressed again after it appeared, they do.
TEST_F(Win32BackendTest, KeysHeldFromBeforeTheQuestionDoNotAnswerIt) {
    SetForegroundWindow(handle);
    SetFocus(handle);
    pumpUntil([&] { return GetForegroundWindow() == handle; }, 2000);
    ASSERT_TRUE(xdotool(L"keydown Right keydown space")) << "xdotool could not be started";
    struct Release {
        ~Release() { xdotool(L"keyup space keyup Right"); }
    } release;
    ASSERT_TRUE(pumpUntil([&] { return seen.size() >= 2; })) << "the window did not get the keys";
    const rt::WindowId question = backend.openQuestion("DEAD!!!", "You are dead, would you like to play again?");
    HWND box = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (box = boxTitled(L"DEAD!!!")) != nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == box; })) << "the box did not take the keyboard";
    seen.clear();
    pumpUntil([] { return false; }, 1500);  // the keys go on repeating
    ASSERT_TRUE(xdotool(L"keyup space keyup Right"));
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(boxTitled(L"DEAD!!!"), box) << "a held key answered the question";
    EXPECT_TRUE(std::none_of(seen.begin(), seen.end(),
                             [](const rt::Event& e) { return e.type == rt::EventType::DialogAnswer; }));
    ASSERT_TRUE(xdotool(L"key Right key space"));  // to No, and press it
    ASSERT_TRUE(pumpUntil([&] { return !seen.empty() && seen.back().type == rt::EventType::DialogAnswer; }));
    EXPECT_EQ(seen.back().window, question);
    EXPECT_EQ(seen.back().answer, rt::vbNo);
    backend.closeQuestion(question);
}

TEST_F(Win32BackendTest, ARunTimeErrorIsAMessageBoxWithTheErrorIcon) {
    std::wstring text, title;
    bool icon = false, onlyOk = false;
    HWND owner = nullptr;
    std::thread reader([&] {
        HWND box = nullptr;
        for (int i = 0; i < 200 && box == nullptr; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            box = FindWindowW(L"#32770", L"Quorvex");
        }
        if (box == nullptr) return;
        text = textOf(box, kPromptId);
        wchar_t caption[64] = {};
        GetWindowTextW(box, caption, 64);
        title = caption;
        icon = SendDlgItemMessageW(box, 0x440, STM_GETICON, 0, 0) != 0;  // the box's icon control
        onlyOk = GetDlgItem(box, IDOK) != nullptr && GetDlgItem(box, IDNO) == nullptr;
        owner = GetWindow(box, GW_OWNER);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    backend.showError("Quorvex", "Run-time error '6':\n\nOverflow");
    reader.join();
    EXPECT_EQ(title, L"Quorvex");
    EXPECT_EQ(text, L"Run-time error '6':\n\nOverflow");
    EXPECT_TRUE(icon);
    EXPECT_TRUE(onlyOk);
    EXPECT_EQ(owner, handle) << "owned by the program's window, as the question is";
}

// ---- the scale ----

int desktopDpi() {
    const char* dpi = std::getenv("QUORVEX_TEST_DPI");
    return dpi != nullptr ? std::atoi(dpi) : 96;
}

class Win32ScaleTest : public ::testing::Test {
protected:
    std::unique_ptr<win32::Win32Backend> backend;
    rt::WindowId window = 0;
    HWND handle = nullptr;
    std::vector<rt::Event> seen;

    // A back-end at `scale` (0: the monitor's own) with the game's window shown, in full screen from the
    // start if asked (as the runtime does it: before the window shows).
    void open(int scale, bool fullScreen = false) {
        backend.reset();  // one at a time: each registers the same window class
        backend = std::make_unique<win32::Win32Backend>(GetModuleHandleW(nullptr),
                                                        rt::ProgramIdentity{"Quorvex", "quorvex", {}}, 0, scale);
        window = backend->createWindow({"Quorvex - By Delmoro", 600, 500});
        ASSERT_NE(window, 0u);
        if (fullScreen) backend->setFullScreen(window, true);
        backend->showWindow(window);
        handle = backend->handleOf(window);
        pump(100);
        seen.clear();
    }

    void pump(int ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            backend->waitForEvent(backend->monotonicMs() + 10);
            rt::Event e;
            while (backend->pollEvent(e)) seen.push_back(e);
        }
    }
};

TEST_F(Win32ScaleTest, ByDefaultTheMonitorsOwnWholeNumberScaleElseTheOneAskedFor) {
    const int own = std::max(1, desktopDpi() / 96);
    open(0);
    EXPECT_EQ(backend->scale(), own);
    EXPECT_EQ(clientSize(handle).cx, 600 * own);
    EXPECT_EQ(clientSize(handle).cy, 500 * own);
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        open(scale);
        EXPECT_EQ(backend->scale(), scale);
        EXPECT_EQ(clientSize(handle).cx, 600 * scale);
        EXPECT_EQ(clientSize(handle).cy, 500 * scale);
    }
}

TEST_F(Win32ScaleTest, EachPixelIsASquareAndTheMouseIsDividedBack) {
    open(2);
    rt::Surface frame(600, 500, rt::colour::black);
    frame.at(10, 20) = rt::colour::red;
    frame.at(599, 499) = rt::colour::blue;
    ASSERT_TRUE(backend->presentAll(window, frame));
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        HDC dc = GetDC(handle);
        using Points = std::initializer_list<POINT>;
        for (const POINT p : Points{{20, 40}, {21, 40}, {20, 41}, {21, 41}})
            EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(255, 0, 0));
        for (const POINT p : Points{{19, 40}, {22, 41}, {20, 39}, {21, 42}})
            EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(dc, 1198, 998), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(dc, 1199, 999), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(dc, 1197, 999), RGB(0, 0, 0));
        ReleaseDC(handle, dc);
    };
    check("presented");
    // Two small rectangles changed, and named: each pixel of them an exact square in its place.
    rt::Surface second = frame;
    const rt::Rect a{100, 101, 31, 19}, b{0, 489, 17, 11};
    change(second, a, 1);
    change(second, b, 2);
    ASSERT_TRUE(backend->present(window, second, {false, {a, b}}));
    EXPECT_EQ(differenceFrom(handle, second, 2), "");
    HDC dc = GetDC(handle);
    RECT all{0, 0, 1200, 1000};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(handle, dc);
    InvalidateRect(handle, nullptr, TRUE);
    pump(200);
    check("painted again");
    EXPECT_EQ(differenceFrom(handle, second, 2), "");

    seen.clear();
    PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(601, 915));
    PostMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(-5, 1001));  // released outside, captured
    pump(200);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].x, 300);
    EXPECT_EQ(seen[0].y, 457);
    EXPECT_EQ(seen[1].type, rt::EventType::MouseUp);
    EXPECT_EQ(seen[1].x, -3);
    EXPECT_EQ(seen[1].y, 500);

    // A press whose capture is taken away ends where the pointer is, as a release there would; a
    // capture that goes with no button held ends nothing.
    seen.clear();
    PostMessageW(handle, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(400, 200));
    pump(100);
    backend->setMouseCapture(true);
    POINT at{2 * 101 + 1, 2 * 51};
    ClientToScreen(handle, &at);
    SetCursorPos(at.x, at.y);
    ReleaseCapture();  // as when another window takes the mouse
    pump(100);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].type, rt::EventType::MouseUp);
    EXPECT_EQ(seen[1].button, 2);
    EXPECT_EQ(seen[1].x, 101);
    EXPECT_EQ(seen[1].y, 51);
    backend->setMouseCapture(true);
    ReleaseCapture();
    pump(100);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Win32ScaleTest, AMoveToAMonitorOfAnotherDpiTakesItsScale) {
    open(0);
    auto moveTo = [&](int dpi, int left, int top) {
        RECT suggested{left, top, left + 700, top + 600};
        SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    };
    moveTo(192, 40, 30);
    EXPECT_EQ(backend->scale(), 2);
    EXPECT_EQ(clientSize(handle).cx, 1200);
    EXPECT_EQ(clientSize(handle).cy, 1000);
    RECT frame;
    GetWindowRect(handle, &frame);
    EXPECT_EQ(frame.left, 40);
    EXPECT_EQ(frame.top, 30);
    moveTo(168, 0, 0);  // 1.75 times: whole pixels only
    EXPECT_EQ(backend->scale(), 1);
    EXPECT_EQ(clientSize(handle).cx, 600);
    EXPECT_EQ(clientSize(handle).cy, 500);

    // A scale asked for stays.
    open(1);
    moveTo(192, 0, 0);
    EXPECT_EQ(backend->scale(), 1);
    EXPECT_EQ(clientSize(handle).cx, 600);
    EXPECT_EQ(clientSize(handle).cy, 500);
}

// Where the 600 x 500 image shows in full screen, by screen: the largest whole-number scale at which
// both its width and its height fit, centred.
struct FullScreenPlace {
    int screenW, screenH, scale, left, top;
};
constexpr FullScreenPlace kFullScreenPlaces[] = {
    {1920, 1080, 2, 360, 40},   // 3 times across would fit, but only 2 times down
    {1600, 1200, 2, 200, 100},  // 2 both ways
    {1280, 1024, 2, 40, 12},
};

TEST_F(Win32ScaleTest, FullScreenCoversTheMonitorWithTheImageAtTheFittingScaleCentredOnBlack) {
    open(1, true);  // as with --fullscreen
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    const int screenW = screen.right - screen.left, screenH = screen.bottom - screen.top;
    const auto place = std::find_if(std::begin(kFullScreenPlaces), std::end(kFullScreenPlaces),
                                    [&](const auto& p) { return p.screenW == screenW && p.screenH == screenH; });
    ASSERT_NE(place, std::end(kFullScreenPlaces)) << "no place known on a " << screenW << " x " << screenH << " screen";
    const int scale = place->scale, left = place->left, top = place->top;
    rt::Surface last = patterned(7);  // the frame presented last (none yet: a new window is sent all of it)
    auto checkFull = [&](const char* when, bool switched = true) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(backend->fullScreen(window));
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE));
        EXPECT_EQ(style & WS_CAPTION, 0u);
        RECT frame;
        GetWindowRect(handle, &frame);
        EXPECT_TRUE(EqualRect(&frame, &screen))
            << frame.left << " " << frame.top << " " << frame.right << " " << frame.bottom;
        EXPECT_EQ(clientSize(handle).cx, screenW);
        EXPECT_EQ(clientSize(handle).cy, screenH);
        // Switched to full screen, the window is sent all of the frame and the black around it, even with
        // nothing named as changed.
        if (switched) {
            whiteOut(handle);
            ASSERT_TRUE(backend->present(window, last, {false, {}}));
            EXPECT_EQ(differenceFrom(handle, last, scale, left, top), "");
        }
        rt::Surface image(600, 500, rt::colour::blue);
        image.at(10, 20) = rt::colour::red;
        image.at(599, 499) = rt::colour::lime;
        ASSERT_TRUE(backend->presentAll(window, image));
        HDC dc = GetDC(handle);
        for (const POINT p :
             {POINT{left + 10 * scale, top + 20 * scale}, POINT{left + 11 * scale - 1, top + 21 * scale - 1}})
            EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, left + 11 * scale, top + 20 * scale), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(dc, left, top), RGB(0, 0, 255));
        // The bottom-right pixel whole, on the screen: nothing cut off.
        EXPECT_EQ(GetPixel(dc, left + 600 * scale - 1, top + 500 * scale - 1), RGB(0, 255, 0));
        EXPECT_EQ(GetPixel(dc, left + 599 * scale, top + 499 * scale), RGB(0, 255, 0));
        for (const POINT p :
             {POINT{0, 0}, POINT{left - 1, top + 5}, POINT{left + 5, top - 1}, POINT{left + 600 * scale, top + 5},
              POINT{left + 5, top + 500 * scale}, POINT{screenW - 1, screenH - 1}})
            if (p.x >= 0 && p.y >= 0 && p.x < screenW && p.y < screenH) {
                EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(0, 0, 0)) << p.x << ", " << p.y;
            }
        ReleaseDC(handle, dc);
        // Two small rectangles changed, and named: each pixel of them an exact square in its place.
        last = image;
        const rt::Rect a{1, 2, 41, 23}, b{560, 470, 40, 30};
        change(last, a, 1);
        change(last, b, 2);
        ASSERT_TRUE(backend->present(window, last, {false, {a, b}}));
        EXPECT_EQ(differenceFrom(handle, last, scale, left, top), "");
        // Clicks at the enlarged places, divided back; on the black, outside the image.
        seen.clear();
        PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left + 300 * scale + scale - 1, top + 457 * scale));
        PostMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(left - 1, top + 500 * scale));
        pump(100);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].x, 300);
        EXPECT_EQ(seen[0].y, 457);
        EXPECT_EQ(seen[1].x, -1);
        EXPECT_EQ(seen[1].y, 500);
    };
    checkFull("started in full screen");

    // Out of it: back in the window, 600 x 500 with its frame, centred on the work area (where it would
    // have shown first).
    backend->setFullScreen(window, false);
    pump(200);
    EXPECT_FALSE(backend->fullScreen(window));
    EXPECT_NE(static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE)) & WS_CAPTION, 0u);
    EXPECT_EQ(clientSize(handle).cx, 600);
    EXPECT_EQ(clientSize(handle).cy, 500);
    // Back in the window, it is sent all of the last frame again, at (0, 0), with nothing named as changed.
    whiteOut(handle);
    ASSERT_TRUE(backend->present(window, last, {false, {}}));
    EXPECT_EQ(differenceFrom(handle, last), "");
    RECT placed;
    GetWindowRect(handle, &placed);
    EXPECT_NEAR((placed.left + placed.right) / 2.0, (monitor.rcWork.left + monitor.rcWork.right) / 2.0, 1.0);
    EXPECT_NEAR((placed.top + placed.bottom) / 2.0, (monitor.rcWork.top + monitor.rcWork.bottom) / 2.0, 1.0);

    // To full screen and back again, to the same place; asked twice, once is done.
    bool wasOn = false;
    for (const bool on : {true, true, false, false}) {
        backend->setFullScreen(window, on);
        pump(200);
        if (on) checkFull("again", !wasOn);
        wasOn = on;
    }
    RECT back;
    GetWindowRect(handle, &back);
    EXPECT_TRUE(EqualRect(&back, &placed)) << back.left << " " << back.top << " " << back.right << " " << back.bottom;
    EXPECT_FALSE(backend->fullScreen(window));
    EXPECT_FALSE(backend->fullScreen(window + 1)) << "no such window";

    // A late move right after the way back, as the window manager's late answer to the full screen
    // before: the window is put back at its place and size once the switch has settled (half a second), and a
    // switch to full screen meanwhile (a storm of F11) keeps the place it is owed, not the corner the
    // move took it to. A move after the settle time is the player's: it stays, and is the way back's.
    auto moveTo = [&](int left, int top, int wide = 0, int high = 0) {
        SetWindowPos(handle, nullptr, left, top, wide, high,
                     (wide == 0 ? SWP_NOSIZE : 0) | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    auto expectAt = [&](const char* when, const RECT& expected) {
        SCOPED_TRACE(when);
        RECT now;
        GetWindowRect(handle, &now);
        EXPECT_TRUE(EqualRect(&now, &expected)) << now.left << " " << now.top << " " << now.right << " " << now.bottom;
        EXPECT_FALSE(backend->fullScreen(window));
    };
    backend->setFullScreen(window, true);
    pump(200);
    backend->setFullScreen(window, false);
    moveTo(screen.left, screen.top);
    backend->setFullScreen(window, true);
    pump(100);
    backend->setFullScreen(window, false);
    pump(800);
    expectAt("full screen asked after a late move", placed);
    backend->setFullScreen(window, true);
    pump(200);
    backend->setFullScreen(window, false);
    pump(50);
    moveTo(screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top);
    pump(800);
    expectAt("a late move and size, the switch settled", placed);
    RECT dragged = placed;
    OffsetRect(&dragged, -100, -50);
    moveTo(dragged.left, dragged.top);
    pump(800);
    expectAt("the player's move", dragged);
    backend->setFullScreen(window, true);
    pump(200);
    backend->setFullScreen(window, false);
    pump(800);
    expectAt("back from full screen after the player's move", dragged);

    // A window shown 3 times larger (larger than the screen) is shown in full screen at the scale that
    // fits, not at its own.
    open(3, true);
    checkFull("a window at scale 3");
}

// Full screen asked for again while the window manager still carries out the way back to the window
// (F11 twice in quick succession): the window ends covering the screen, and shows the image as full
// screen does. Under Wine the window manager's answer to the way back came after the request for full
// screen now and then, leaving a 600 x 500 borderless window at (0, 0) with the top-left of the
// full-screen image in it; each round here caught it about one time in six.
TEST_F(Win32ScaleTest, FullScreenAskedWhileTheWayBackIsUnderWayCoversTheScreen) {
    open(1, true);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    rt::Surface image(600, 500, rt::colour::blue);
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        backend->setFullScreen(window, false);
        backend->presentAll(window, image);
        backend->setFullScreen(window, true);
        backend->presentAll(window, image);
        pump(600);
        RECT frame;
        GetWindowRect(handle, &frame);
        ASSERT_TRUE(EqualRect(&frame, &screen))
            << frame.left << " " << frame.top << " " << frame.right << " " << frame.bottom;
        ASSERT_TRUE(backend->fullScreen(window));
        HDC dc = GetDC(handle);
        const COLORREF corner = GetPixel(dc, screen.right - screen.left - 1, screen.bottom - screen.top - 1);
        ReleaseDC(handle, dc);
        ASSERT_EQ(corner, RGB(0, 0, 0)) << "not the full-screen image";
    }
}

}  // namespace
