// The desktop back-end: SDL2 windows shown from software surfaces, SDL events as the runtime's events,
// SDL2_ttf text with faces found through fontconfig, and a Yes/No dialog of our own.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/sdl/sdl_gamepad.h"
#include "backend/common/placement.h"
#include "backend/sdl/sdl_present.h"
#include "backend/sdl/sdl_window_frame.h"
#include "backend/sdl/sdl_x11_quiet.h"
#include "runtime/backend.h"
#include "runtime/icon.h"
#include "runtime/program_identity.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace sdl {

class FontCache;
class QuestionDialog;

// SDL could not start: no display, or no video driver that works.
struct StartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SdlBackend : public rt::Backend {
public:
    // Windows carry the program's icon; messages on standard error start with its command name. Every
    // window, the question's included, shows its pixels `scale` times larger (1 to 4; 0: the desktop's
    // own scale factor, rounded down): everything above sees the window at its own size.
    SdlBackend(const rt::ProgramIdentity& identity, int scale);  // throws StartError

    int scale() const { return scale_; }
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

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

    // After a switch of its own, how long the window manager's word on a window's full screen is not
    // acted on: until then it may still tell of a state from before the switch.
    static constexpr std::uint64_t kManagerSettleMs = 500;
    static constexpr int kManagerWaits = 4;  // settle times more, for a window manager still switching

protected:
    // What the window manager says of the window's full screen and of its frame (seams for the tests,
    // whose display has no window manager).
    virtual ManagerFullScreen managerSays(SDL_Window* window) { return managerFullScreen(window); }
    virtual int frameTopSays(SDL_Window* window) { return managerFrameTop(window); }

private:
    // One window of ours (not a question's) and what the back-end knows of it.
    struct Window {
        SDL_Window* sdl = nullptr;
        SDL_Point image{};  // its client size as everything above sees it
        ShownFrame shown;   // what it shows, to send only what changes
        std::unique_ptr<SharedImage> direct = std::make_unique<SharedImage>();  // its frames, where it can
        // Where the window was when it last went to full screen, owed back to it (`placeOwed`) until the
        // last switch of ours has settled.
        SDL_Point windowedPlace{};
        bool placeOwed = false;
        // Full before it was first shown (--fullscreen): its place is the centre it was made for, its frame
        // centred on the screen as a window manager centres a new one, worked out once the frame is back.
        bool centreOwed = false;
        bool managerSaidFull = false;           // what the window manager last said of its full screen
        std::uint64_t managerQuietUntilMs = 0;  // its word waits until then (kManagerSettleMs)
        int waitsForManager = 0;                // settle times added since the last switch
        bool lookedAgain = false;               // its place kept a settle time more after it settled
        int frameTopBefore = 0;                 // its title bar's height when it went to full screen
        bool full() const;                      // in full screen now
    };

    // Turns an SDL event into the runtime's, added to pending_; its question dialog's events are
    // handled by the dialog (its answer becomes a DialogAnswer).
    void translate(const SDL_Event& event);
    bool translateKeyOrWindow(const SDL_Event& event, rt::Event& out);
    // A controller's events as pad events of the window that has the keyboard focus (the question's
    // included), else the one last shown.
    void translatePad(const SDL_Event& event);
    // Hands an event of a question's window to its dialog; an answer is added to pending_.
    void toQuestion(QuestionDialog& dialog, rt::WindowId id, const SDL_Event& event);
    bool nextEvent(rt::Event& out);  // the next event for the runtime, if any
    Window* windowOf(rt::WindowId id);
    const Window* windowOf(rt::WindowId id) const;
    SDL_Window* sdlWindowOf(rt::WindowId id) const;
    FontCache& fonts();
    // Reduces the scale, for every window, so that one of this client size fits the screen.
    void fitScaleTo(int clientWidth, int clientHeight);
    // A switch of the window's full screen, which the window manager is told of (`byManager`: it asked
    // for it itself).
    void switchMode(Window& window, bool full, bool byManager = false);
    // With `keepPlace`, a window going to full screen has its place kept, to be put back there.
    void showInMode(Window& window, bool full, bool keepPlace = true);
    // Follows the window manager's full screen where it put the window in or out of it by itself, once a
    // switch has settled; until then keeps a window that came out of full screen at its place (`movedTo`:
    // where a move event says the window now is).
    void followWindowManager(rt::WindowId id, const SDL_Point* movedTo = nullptr);
    // Puts a window that has come out of full screen back at the place it was found at (it is `at` now).
    // With `evenThere`, also where SDL records it there already.
    void putBack(Window& window, SDL_Point at, bool evenThere = false);
    SDL_Point centredPlace(const Window& window) const;  // the client's place with its frame centred
    // Whether a window on its way back from full screen has its frame again (or never had one to lose).
    bool frameBack(Window& window);
    // Where a window's image shows in it: at its scale, or at the scale that fits the full screen.
    backend::Placement placementOf(rt::WindowId id) const;

    std::map<rt::WindowId, Window> windows_;
    std::map<rt::WindowId, std::unique_ptr<QuestionDialog>> questions_;
    std::deque<rt::Event> pending_;  // taken from SDL by a wait, handed out by the next poll
    Gamepads gamepads_;
    std::unique_ptr<FontCache> fonts_;
    std::string command_;  // the prefix of our messages on standard error
    int scale_ = 1;
    bool scaleAskedFor_ = false;             // by --scale; the desktop's own scale is reduced without a word
    std::vector<rt::IconImage> iconImages_;  // every size, for window managers that take several
    SDL_Surface* icon_ = nullptr;            // the largest, for SDL's own icon call
    rt::WindowId lastShown_ = 0;
    bool answeringPlayer_ = false;  // the event last handed out is the player's key or click
    // A window of ours lost the keyboard focus: once the focus has had time to settle (the game window's
    // focus-out comes a moment before the question's focus-in), whether any window of ours still has it.
    std::uint64_t focusCheckAtMs_ = rt::kWaitForever;
    bool focusLostToOthers();
    // When the window manager's word, held back after a switch of ours, is to be heard again.
    std::uint64_t managerCheckAtMs_ = rt::kWaitForever;
    void hearManagerIfDue();
    void hearManagerLater(Window& window);  // a settle time from now
    // When a wait last asked the display for its events: a poll right after it (the passes made up for
    // the milliseconds slept through, at a pass rate) takes only what is queued already.
    std::uint64_t waitEndedNs_ = 0;
    std::uint64_t fullLookDueNs_ = 0;  // when SDL is next asked to look, even at a quiet display
    // A wait with a deadline, as one wait on the display's connection where nothing else can bring an
    // event (no pad open, nothing queued); SDL looks when it ends on something or a full look is due. It
    // may end early, having taken an event or not. False where SDL's own wait is needed.
    bool waitOnDisplay(std::uint64_t untilNs);
    DisplayQuiet displayQuiet_;
};

}  // namespace sdl
