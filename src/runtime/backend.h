// The boundary between the forms runtime and a platform.
//
// A back-end supplies native windows, presentation of a composed frame, OS events, fonts, the modal
// question dialog and the clocks. Everything with meaning for the system (forms, controls, timers,
// DoEvents, modality, composition) lives above this line, once for every platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/platform_clock.h"
#include "runtime/surface.h"

namespace rt {

using WindowId = std::uint32_t;
inline constexpr std::uint64_t kWaitForever = UINT64_MAX;

enum class EventType {
    KeyDown,    // key = virtual-key code (runtime/constants.h); repeat = auto-repeat; modifiers held
    KeyUp,      // also for every key still held when the window loses the keyboard focus
    MouseDown,  // x, y in client pixels; button 1 left, 2 right, 4 middle
    MouseUp,
    Close,         // the window's close box
    Expose,        // the window must be shown again
    DialogAnswer,  // answer = vbYes or vbNo for the question dialog `window`
    Minimised,     // the window was minimised
    FocusLost,     // the keyboard focus went to another program (not to a window of ours); window = 0
    // A game pad's controls, as they are (what they mean is the runtime's): `pad` tells one pad from
    // another, `window` is the window of ours that has the keyboard focus (a question's included), or 0.
    PadDown,  // button = PadButton
    PadUp,
    PadAxis,  // button = PadAxis, value = its position, -32768 to 32767
    PadGone,  // the pad was unplugged: whatever it held is let go
};

// A pad's buttons and axes, named as on the common pads (A at the bottom of the four face buttons).
enum PadButton { kPadA, kPadB, kPadX, kPadY, kPadStart, kPadLeft, kPadRight, kPadUp, kPadDown };
enum PadAxis { kPadLeftStickX, kPadLeftStickY };

struct Event {
    EventType type = EventType::Expose;
    WindowId window = 0;
    int key = 0;
    bool repeat = false;
    int modifiers = 0;  // kShiftHeld, kControlHeld, kAltHeld
    int x = 0;
    int y = 0;
    int button = 0;
    int answer = 0;
    int pad = 0;
    int value = 0;
};

struct FontSpec {
    std::string face;  // "MS Sans Serif", "Courier New"
    int pointSize = 8;
    bool bold = false;
};

// What a back-end needs to draw a label's text: the label's rectangle on the window's screen image,
// its text (a carriage return breaks a line), colours and font. Text wraps at the label's width and
// each line is centred.
struct LabelText {
    int left = 0, top = 0, width = 0, height = 0;
    std::string text;
    Pixel fore = 0;
    FontSpec font;
};

// What of a window's image differs from the image last presented to it.
struct FrameChanges {
    bool whole = true;        // all of it: a new window, one whose pixels were lost, another image shown
    std::vector<Rect> parts;  // else these, in client pixels, inside the image; none when nothing changed
};

struct WindowSpec {
    std::string caption;
    int clientWidth = 0;
    int clientHeight = 0;
};

class Backend : public PlatformClock {
public:
    // Clocks (monotonicMs, which drives the timers, and tickCount: PlatformClock); secondsSinceMidnight
    // is local time of day.
    virtual double secondsSinceMidnight() = 0;

    // Windows are created hidden, fixed-size, with the program icon and a close box.
    // The runtime decides when a window goes in or out of full screen (its keys, the command line); the
    // back-end carries it out: in full screen the window covers its screen, its image at the largest
    // whole-number scale that fits, centred on black, clicks divided back; out of it, the window is at
    // its size and where it was before. A window manager may also put a window in or out of full screen
    // by itself: fullScreen tells where the window is now.
    virtual WindowId createWindow(const WindowSpec& layout) = 0;
    virtual void showWindow(WindowId id) = 0;
    virtual void destroyWindow(WindowId id) = 0;
    virtual void setCaption(WindowId id, const std::string& caption) = 0;
    virtual void setFullScreen(WindowId id, bool on) = 0;
    virtual bool fullScreen(WindowId id) = 0;
    // Show a composed client-area image at once. Must never wait for the display's refresh. Returns
    // false when the image could not be shown. `changes` says what differs from the image last presented
    // to the window: a back-end may send more of it (all of it, once its window lost its pixels to a
    // new size or full screen), never less.
    virtual bool present(WindowId id, const Surface& screen, const FrameChanges& changes) = 0;
    bool presentAll(WindowId id, const Surface& screen) { return present(id, screen, FrameChanges{}); }
    virtual void setMouseCapture(bool on) = 0;

    // Events. pollEvent never blocks; waitForEvent (PlatformClock) blocks until an event is pending or
    // the monotonic clock reaches `untilMs`.
    virtual bool pollEvent(Event& out) = 0;

    // The modal Yes/No question: opens a dialog window; its answer arrives later as a DialogAnswer
    // event for the returned id. The dialog handles its own input inside pollEvent.
    virtual WindowId openQuestion(const std::string& title, const std::string& prompt) = 0;
    virtual void closeQuestion(WindowId id) = 0;
    // A key that the runtime hands to an open question: a pad's button, as the key it stands for, acts on
    // it as the keyboard's key would.
    virtual void questionKey(WindowId question, int key, bool down) = 0;

    // Label text drawn onto a window's composed image.
    virtual void drawLabelText(Surface& screen, const LabelText& label) = 0;

    // A run-time error: shown to the user before the program ends.
    virtual void showError(const std::string& title, const std::string& text) = 0;
};

}  // namespace rt
