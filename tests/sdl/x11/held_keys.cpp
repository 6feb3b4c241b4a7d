// In a real X window, with the X server's own auto-repeat: a key held since before the Yes/No question
// opened answers nothing, neither by its repeats nor by its release; the player's next press does, that
// key's own included, and so does the next press of a key let go just as the question opened. A pad's A,
// pressed while the question has the focus, is reported for the question's window, and handed back to
// it as the key it stands for (as the runtime does), answers Yes. Return pressed with either Alt is
// reported with Alt held. A wait ends at its deadline, or early for a key; a pad plugged in during waits
// is opened; a frame's parts reach the window; a write to a connection whose server has gone fails
// instead of ending the process.
// Keys are held and pressed with xdotool, on the display this runs on (tests/e2e/scenarios/question_held_keys.sh).
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "backend/sdl/sdl_backend.h"
#include "runtime/constants.h"
#include "runtime/pad_mapping.h"
#include "runtime/surface.h"

// Last: Xlib's macros (Expose, None...) would rename the runtime's own names.
#include <X11/Xutil.h>

#include "backend/sdl/sdl_x11_window.h"

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    if (!ok) ++failures;
}

void xdotool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments;
    if (std::system(command.c_str()) != 0) check(false, command);
}

rt::PadMapping padMapping;
rt::WindowId openQuestionId = 0;
std::vector<rt::Event> padEvents;  // the pad's events pumped, as reported
std::vector<rt::Event> keyEvents;  // the keys pumped, as reported

// Pumps the back-end's events for `ms`, waiting for them in between as the runtime does; returns the
// first answer of a question, or 0. A pad's events for the open question go to it as the keys they stand
// for, as the runtime hands them.
int pumpFor(sdl::SdlBackend& backend, std::uint64_t ms) {
    const std::uint64_t end = backend.monotonicMs() + ms;
    int answer = 0;
    for (;;) {
        rt::Event event;
        while (backend.pollEvent(event)) {
            if (event.type == rt::EventType::DialogAnswer && answer == 0) answer = event.answer;
            if (event.type == rt::EventType::KeyDown || event.type == rt::EventType::KeyUp) keyEvents.push_back(event);
            if (event.type >= rt::EventType::PadDown && event.type <= rt::EventType::PadGone) {
                padEvents.push_back(event);
                std::vector<rt::KeyChange> changes;
                padMapping.take(event, changes);
                if (event.window != 0 && event.window == openQuestionId)
                    for (const rt::KeyChange& change : changes)
                        backend.questionKey(event.window, change.key, change.down);
            }
        }
        if (backend.monotonicMs() >= end) return answer;
        backend.waitForEvent(end);
    }
}

// A wait with nothing to take ends at its deadline, not before; a key pressed during a long wait ends it.
void waitsEnd(sdl::SdlBackend& backend) {
    pumpFor(backend, 300);
    std::uint64_t until = backend.monotonicMs() + 300;
    backend.waitForEvent(until);
    rt::Event event;
    const bool taken = backend.pollEvent(event);
    check(taken || backend.monotonicMs() >= until, "a wait with nothing to take ends at its deadline");
    pumpFor(backend, 100);
    keyEvents.clear();
    if (std::system("(sleep 0.3; xdotool key shift) &") != 0) check(false, "xdotool in the background");
    until = backend.monotonicMs() + 10000;
    bool shift = false;
    while (!shift && backend.monotonicMs() < until) {
        backend.waitForEvent(until);
        while (backend.pollEvent(event)) shift = shift || (event.type == rt::EventType::KeyDown && event.key == 16);
    }
    check(shift && backend.monotonicMs() < until, "a key pressed during a long wait ends it");
    pumpFor(backend, 200);
}

// Holds `key` in the game window until it repeats, opens the question, and answers it with `then`,
// a press after `key` was let go.
void heldThenAnswered(sdl::SdlBackend& backend, rt::WindowId game, const char* key, const char* then, int expected) {
    xdotool(std::string("keydown ") + key);
    pumpFor(backend, 900);  // the server's auto-repeat starts after its delay
    const rt::WindowId question = backend.openQuestion("DEAD!!!", "Do you want to play again?");
    check(pumpFor(backend, 1500) == 0, std::string(key) + " held from before: no answer while it repeats");
    xdotool(std::string("keyup ") + key);
    check(pumpFor(backend, 400) == 0, std::string(key) + " let go: its release answers nothing");
    xdotool(std::string("key ") + then);
    const int answer = pumpFor(backend, 1500);
    check(answer == expected, std::string(then) + " pressed afterwards answers " +
                                  (expected == rt::vbYes ? "Yes" : "No") + " (got " + std::to_string(answer) + ")");
    backend.closeQuestion(question);
    pumpFor(backend, 300);
    (void)game;
}

// Holds `key`, opens the question and lets the key go at once, before the question can have the focus
// (its release goes to the game window): the key's next press answers.
void letGoAtOnce(sdl::SdlBackend& backend, const char* key, int expected) {
    xdotool(std::string("keydown ") + key);
    pumpFor(backend, 900);
    const rt::WindowId question = backend.openQuestion("DEAD!!!", "Do you want to play again?");
    xdotool(std::string("keyup ") + key);
    check(pumpFor(backend, 600) == 0, std::string(key) + " let go as the question opened: nothing answered");
    xdotool(std::string("key ") + key);
    const int answer = pumpFor(backend, 1500);
    check(answer == expected, std::string(key) + " pressed again answers (got " + std::to_string(answer) + ")");
    backend.closeQuestion(question);
    pumpFor(backend, 300);
}

// Return pressed with `alt` held, in the game window: reported with kAltHeld, whichever Alt it is.
void altReturn(sdl::SdlBackend& backend, rt::WindowId game, const char* alt) {
    keyEvents.clear();
    xdotool(std::string("key ") + alt + "+Return");
    pumpFor(backend, 400);
    bool seen = false;
    for (const rt::Event& e : keyEvents)
        seen = seen || (e.type == rt::EventType::KeyDown && e.key == rt::vbKeyReturn && e.window == game &&
                        (e.modifiers & rt::kAltHeld) != 0);
    check(seen, std::string(alt) + "+Return is reported as Return with Alt held");
}

// A virtual pad's A, pressed and released while the question has the focus.
void padAnswers(sdl::SdlBackend& backend) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    check(device >= 0, device >= 0 ? "a virtual pad" : std::string("a virtual pad: ") + SDL_GetError());
    if (device < 0) return;
    pumpFor(backend, 200);  // the back-end opens it
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    check(pad != nullptr, "the back-end opened the pad");
    const rt::WindowId question = backend.openQuestion("DEAD!!!", "Do you want to play again?");
    openQuestionId = question;
    const Uint32 deadline = SDL_GetTicks() + 5000;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), deadline) &&
           (SDL_GetKeyboardFocus() == nullptr || SDL_GetWindowID(SDL_GetKeyboardFocus()) != question))
        pumpFor(backend, 50);
    check(SDL_GetKeyboardFocus() != nullptr && SDL_GetWindowID(SDL_GetKeyboardFocus()) == question,
          "the question has the keyboard focus");
    padEvents.clear();
    int answer = 0;
    if (pad != nullptr) {
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        answer = pumpFor(backend, 300);
        check(answer == 0, "A pressed: no answer before its release (as Space)");
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
        answer = pumpFor(backend, 500);
    }
    check(padEvents.size() == 2 && padEvents[0].type == rt::EventType::PadDown && padEvents[0].button == rt::kPadA &&
              padEvents[0].window == question && padEvents[1].type == rt::EventType::PadUp,
          "A's press and release are reported for the question's window (" + std::to_string(padEvents.size()) +
              " pad events)");
    check(answer == rt::vbYes, "the pad's A answers Yes (got " + std::to_string(answer) + ")");
    openQuestionId = 0;
    backend.closeQuestion(question);
    SDL_JoystickDetachVirtual(device);
    pumpFor(backend, 300);
}

// A frame's changed parts, far apart, each reach the window (read back from the display); what did not
// change stays as the frame before left it.
void partsShown(sdl::SdlBackend& backend, rt::WindowId game, rt::Surface& screen) {
    for (rt::Pixel& pixel : screen.pixels) pixel = rt::rgb(0, 0, 0x80);
    backend.presentAll(game, screen);
    pumpFor(backend, 200);
    const std::vector<rt::Rect> parts{{10, 10, 8, 8}, {500, 400, 8, 8}};
    for (const rt::Rect& part : parts)
        for (int y = part.top; y < part.top + part.height; ++y)
            for (int x = part.left; x < part.left + part.width; ++x) screen.at(x, y) = rt::rgb(0xFF, 0xFF, 0);
    screen.at(300, 250) = rt::rgb(0xFF, 0, 0);  // changed, but not said to be: not sent
    rt::FrameChanges changes;
    changes.whole = false;
    changes.parts = parts;
    backend.present(game, screen, changes);
    pumpFor(backend, 300);
    const std::optional<sdl::X11Window> xw = sdl::x11WindowOf(SDL_GetWindowFromID(game));
    if (!xw) {
        check(false, "the game window is an X window");
        return;
    }
    XImage* shot = XGetImage(xw->display, xw->window, 0, 0, 600, 500, AllPlanes, ZPixmap);
    if (shot == nullptr) {
        check(false, "the window's pixels read back");
        return;
    }
    const auto at = [&](int x, int y) { return static_cast<rt::Pixel>(XGetPixel(shot, x, y) & 0xFFFFFF); };
    check(at(10, 10) == rt::rgb(0xFF, 0xFF, 0) && at(17, 17) == rt::rgb(0xFF, 0xFF, 0) &&
              at(500, 400) == rt::rgb(0xFF, 0xFF, 0) && at(507, 407) == rt::rgb(0xFF, 0xFF, 0),
          "both parts of a frame reach the window");
    check(
        at(18, 18) == rt::rgb(0, 0, 0x80) && at(300, 250) == rt::rgb(0, 0, 0x80) && at(499, 399) == rt::rgb(0, 0, 0x80),
        "the rest shows the frame before");
    XDestroyImage(shot);
}

// The server can end between Xlib's look at its connection and its next write: that write must fail,
// so that the lost display is reported as such, not end the process by a signal (status 141).
void writeToAGoneServer() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return check(false, "a socket pair");
    close(ends[1]);
    const char byte = 0;
    const bool failed = write(ends[0], &byte, 1) < 0;
    close(ends[0]);
    check(failed, "a write to a connection closed at the other end fails, and the process goes on");
}

}  // namespace

int main() {
    sdl::SdlBackend backend({"Quorvex", "quorvex", {}}, 1);
    writeToAGoneServer();
    const rt::WindowId game = backend.createWindow({"Held keys", 600, 500});
    rt::Surface screen(600, 500);
    backend.showWindow(game);
    backend.presentAll(game, screen);
    const Uint32 deadline = SDL_GetTicks() + 5000;
    while (SDL_GetKeyboardFocus() == nullptr && !SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) pumpFor(backend, 50);
    check(SDL_GetKeyboardFocus() != nullptr, "the window has the keyboard focus");

    waitsEnd(backend);
    partsShown(backend, game, screen);
    altReturn(backend, game, "Alt_R");
    altReturn(backend, game, "Alt_L");
    heldThenAnswered(backend, game, "Return", "n", rt::vbNo);
    heldThenAnswered(backend, game, "space", "n", rt::vbNo);
    heldThenAnswered(backend, game, "Right", "Return", rt::vbYes);  // the default did not move to No
    // The held key itself, once let go and pressed anew.
    heldThenAnswered(backend, game, "Return", "Return", rt::vbYes);
    heldThenAnswered(backend, game, "space", "space", rt::vbYes);
    heldThenAnswered(backend, game, "n", "n", rt::vbNo);
    letGoAtOnce(backend, "Return", rt::vbYes);
    letGoAtOnce(backend, "n", rt::vbNo);
    padAnswers(backend);
    return failures == 0 ? 0 : 1;
}
