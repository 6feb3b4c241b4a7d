// DoEvents and dispatch, the modal question, and the program's run: its end, End, run-time errors
// and a script that runs dry.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/fixed_array.h"
#include "runtime_test_support.h"

namespace {

using rttest::TestForm;

// Builds a key event for one window, a press unless another type is given; tests that need
// auto-repeat or held modifiers set them on the returned copy, as the Alt+Enter and repeat cases
// below do.
rt::Event keyEvent(rt::WindowId window, int key, rt::EventType type = rt::EventType::KeyDown) {
    rt::Event e{type, window};
    e.key = key;
    return e;
}

// ---- DoEvents ----

class DoEventsTest : public rttest::RuntimeTest {};

// The outer doEvents takes key 1 at depth 0; its handler's DoEvents then takes 2, the release of
// 2, 3 and 4 before returning, so every later key is logged at depth 1 and the outer loop finds
// the queue empty afterwards.
TEST_F(DoEventsTest, NestedDoEventsInAKeyHandlerTakesTheRestInOrder) {
    TestForm form(runtime);
    std::vector<std::pair<int, int>> seen;  // key, nesting depth
    int depth = 0;
    // Only key 1 nests: depth is raised around the inner DoEvents so anything delivered from
    // within it is tagged 1, and lowered again so the outer level reads 0.
    form.onKeyDown = [&](int key) {
        seen.emplace_back(key, depth);
        if (key == 1) {
            ++depth;
            rt::DoEvents();
            --depth;
        }
    };
    std::vector<int> ups;
    form.onKeyUp = [&](int key) { ups.push_back(key); };
    form.Show();
    backend.keyDown(form.window(), 1);
    backend.keyDown(form.window(), 2);
    backend.keyUp(form.window(), 2);
    backend.keyDown(form.window(), 3);
    backend.keyDown(form.window(), 4, true);
    runtime.doEvents();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(ups, (std::vector<int>{2}));
    // A second pump with nothing new queued must deliver nothing, which shows the nested call took
    // the events off the queue rather than leaving them for the outer loop.
    runtime.doEvents();
    EXPECT_EQ(seen.size(), 4u) << "each event is handled once";
}

// Delivery follows the order the events were posted, b's key first even though a was shown first;
// 39 and 37 in the expected log are vbKeyRight and vbKeyLeft.
TEST_F(DoEventsTest, EventsGoToTheFormTheyBelongToAndUnknownWindowsAreIgnored) {
    TestForm a(runtime, rttest::smallForm("frmA")), b(runtime, rttest::smallForm("frmB"));
    std::vector<std::string> log;
    a.onKeyDown = [&](int k) { log.push_back("a" + std::to_string(k)); };
    b.onKeyDown = [&](int k) { log.push_back("b" + std::to_string(k)); };
    a.Show();
    b.Show();
    backend.keyDown(b.window(), rt::vbKeyRight);
    backend.keyDown(a.window(), rt::vbKeyLeft);
    // Window 0 and 4242 belong to no shown form, so these two presses must be dropped without
    // reaching either handler or raising an error.
    backend.keyDown(0, rt::vbKeySpace);
    backend.keyDown(4242, rt::vbKeySpace);
    runtime.doEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"b39", "a37"}));
}

// The numbers the system is written against, as its platform defines them.
TEST(Constants, AreTheSystemsOwnNumbers) {
    // The routing test's expected "b39" and "a37" strings rest on these values.
    EXPECT_EQ(rt::vbKeyLeft, 37);
    EXPECT_EQ(rt::vbKeyRight, 39);
    EXPECT_EQ(rt::vbKeySpace, 32);
    EXPECT_EQ(rt::vbYesNo + rt::vbQuestion, 36);
    EXPECT_EQ(rt::vbOK, 1);
    EXPECT_EQ(rt::vbYes, 6);
    EXPECT_EQ(rt::vbNo, 7);
}

// ---- the modal question ----

class QuestionTest : public rttest::RuntimeTest {
protected:
    // The same form is the one the question blocks, so tests can check that its key handler and
    // its timer behave differently while a MsgBox is open.
    TestForm form{runtime};
    // Ticks every 1000 ms from the Show in the constructor, so a question answered at 2500 ms lets
    // it tick at 1000 and 2000 only.
    rt::Timer fps{form, {"tmrFPS", 1000, true}};
    std::vector<int> keys;
    int ticks = 0;

    // Handlers are set before Show so keys and ticks collect everything that reaches the form from
    // its load onwards.
    QuestionTest() {
        form.onKeyDown = [this](int k) { keys.push_back(k); };
        fps.onTick = [this] { ++ticks; };
        form.Show();
    }
};

// Answers are queued in order: the first MsgBox takes vbNo and the second vbYes, and the backend
// records the prompt and title each was asked with.
TEST_F(QuestionTest, ReturnsTheScriptedAnswerAndClosesTheDialog) {
    backend.answerNextQuestion(rt::vbNo);
    backend.answerNextQuestion(rt::vbYes);
    EXPECT_EQ(rt::MsgBox("Play again?", rt::vbYesNo + rt::vbQuestion, "Game Over"), rt::vbNo);
    EXPECT_EQ(rt::MsgBox("Again?", rt::vbYesNo + rt::vbQuestion, "Game Over"), rt::vbYes);
    ASSERT_EQ(backend.questions().size(), 2u);
    EXPECT_EQ(backend.questions()[0].title, "Game Over");
    EXPECT_EQ(backend.questions()[0].prompt, "Play again?");
    EXPECT_FALSE(runtime.modal());
    // Every window the backend knows other than the form's own is a question's window, so each
    // must be destroyed once its MsgBox has returned.
    for (const auto& [id, state] : backend.windows()) {
        if (id != form.window()) {
            EXPECT_TRUE(state.destroyed) << "dialog " << id;
        }
    }
}

// One question answered at 2500 ms: releases pass through, while presses, F11, Alt+Enter, the
// close box and a click are swallowed, and the timer ticks at 1000 and 2000; the press posted at
// 3000 lies after the answer and waits in the queue.
TEST_F(QuestionTest, WhileOpenOtherWindowsTakeNoInputButReleasesAndTimersTick) {
    const rt::WindowId w = form.window();
    std::vector<int> ups;
    form.onKeyUp = [&](int k) { ups.push_back(k); };
    backend.answerNextQuestion(rt::vbYes, 2500);
    // The release at 400 must reach the form although the question is open, so a key pressed
    // before the question does not stay down in the program's state.
    backend.postAt(400, keyEvent(w, rt::vbKeyRight, rt::EventType::KeyUp));  // held through the last death
    backend.postAt(500, keyEvent(w, rt::vbKeyLeft));
    rt::Event f11 = keyEvent(w, rt::vbKeyF11), altReturn = keyEvent(w, rt::vbKeyReturn);
    altReturn.modifiers = rt::kAltHeld;
    backend.postAt(550, f11);
    backend.postAt(560, altReturn);
    backend.postAt(600, rt::Event{rt::EventType::Close, w});
    rt::Event press{rt::EventType::MouseDown, w};
    backend.postAt(700, press);
    backend.postAt(3000, keyEvent(w, rt::vbKeyRight));
    bool modalSeen = false, everFull = false;
    // Called on each pump; the flags are or-ed so a single modal pump or a single full-screen
    // moment anywhere in the wait is enough to be seen.
    backend.onPump = [&] {
        modalSeen = modalSeen || runtime.modal();
        everFull = everFull || backend.window(w)->fullScreen;
    };

    EXPECT_EQ(rt::MsgBox("Play again?", rt::vbYesNo + rt::vbQuestion, "Game Over"), rt::vbYes);
    EXPECT_TRUE(modalSeen);
    // The call returns on the answer at 2500, not earlier, and before the 3000 press, which it
    // must leave for after.
    EXPECT_GE(backend.now(), 2500u);
    EXPECT_LT(backend.now(), 3000u);
    EXPECT_TRUE(keys.empty()) << "keys while the question is open are dropped";
    EXPECT_EQ(ups, (std::vector<int>{rt::vbKeyRight})) << "a release reaches the state its press set";
    EXPECT_FALSE(everFull) << "F11 and Alt+Enter do nothing while the question is open";
    EXPECT_TRUE(form.isLoaded()) << "the close box does nothing while the question is open";
    EXPECT_EQ(form.unloads, 0);
    EXPECT_EQ(ticks, 2) << "timers keep running: 1000 and 2000";

    // With the question closed, pumping to 3000 hands over the press posted for that moment, so
    // the form's key input is back.
    pumpAt(3000);
    EXPECT_EQ(keys, (std::vector<int>{rt::vbKeyRight})) << "input is taken again once answered";
}

TEST_F(QuestionTest, ExposeStillRepaintsWhileOpen) {
    const rt::WindowId w = form.window();
    // Flushes whatever presents Show caused, so base counts only what the expose during the
    // question adds.
    runtime.doEvents();
    const int base = presents(w);
    backend.answerNextQuestion(rt::vbYes, 800);
    backend.postAt(300, rt::Event{rt::EventType::Expose, w});
    rt::MsgBox("?", rt::vbYesNo + rt::vbQuestion, "t");
    // Exactly one present: the expose at 300 repainted the form although input to it was blocked.
    EXPECT_EQ(presents(w), base + 1);
}

// The ready timer's handler opens a question and waits in it; its own later due ticks must not run
// a second copy of the handler inside the first, while fps goes on ticking through the wait.
TEST_F(QuestionTest, QuestionAskedInATimerHandlerDoesNotReenterThatTimer) {
    rt::Timer ready{form, {"tmrReady", 1000, true}};
    // Unload and Show restart the form's timers from this moment, so both timers count from the
    // same load.
    form.Unload();
    form.Show();  // the new timer counts from this load
    int readyTicks = 0;
    ready.onTick = [&] {
        ++readyTicks;
        // Queued inside the handler, so a second run of the handler would also find an answer
        // ready; only one tick is expected to take it.
        backend.answerNextQuestion(rt::vbNo, 3500);
        rt::MsgBox("Play again?", rt::vbYesNo + rt::vbQuestion, "Game Over");
    };
    pumpAt(backend.now() + 1000);
    EXPECT_EQ(readyTicks, 1);
    EXPECT_EQ(ticks, 4) << "the other timer ticked through the question";
}

// No answer is queued, so the backend has nothing to end the wait with and throws Stalled rather
// than blocking the test.
TEST_F(QuestionTest, UnansweredQuestionIsReportedNotHung) {
    EXPECT_THROW(rt::MsgBox("Play again?", rt::vbYesNo + rt::vbQuestion, "Game Over"), headless::Stalled);
}

// ---- run ----

class RunTest : public rttest::RuntimeTest {};

// The third tick unloads the only form; with nothing loaded run returns 0, and the clock stops at
// exactly 3000 because the wait jumps to the next due timer.
TEST_F(RunTest, EndsWhenNoFormIsLoaded) {
    TestForm form(runtime);
    rt::Timer timer{form, {"tmr", 1000, true}};
    int ticks = 0;
    timer.onTick = [&] {
        if (++ticks == 3) form.Unload();
    };
    EXPECT_EQ(runtime.run([&] { form.Show(); }), 0);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(backend.now(), 3000u) << "the loop waits for the next timer, it does not spin";
    EXPECT_EQ(form.unloads, 1);
}

// main shows nothing, so after main has run, run finds no loaded form and returns 0 at once.
TEST_F(RunTest, MainThatLeavesNoFormEndsAtOnce) {
    bool ran = false;
    EXPECT_EQ(runtime.run([&] { ran = true; }), 0);
    EXPECT_TRUE(ran);
}

// The first run stalls: the close at 700 ms unloads only the game form, the hidden sprites form
// keeps the program waiting with nothing left scheduled, and run still unloads it on its way out.
// In the second run game's unload handler unloads sprites, so the program ends normally.
TEST_F(RunTest, AHiddenLoadedFormKeepsTheProgramAliveUntilUnloaded) {
    TestForm sprites(runtime, rttest::smallForm("frmSprites", false));
    TestForm game(runtime, rttest::smallForm("frmGame"));
    const auto main = [&] {
        sprites.Load();
        game.Show();
        backend.postAt(backend.now() + 700, rt::Event{rt::EventType::Close, game.window()});
    };
    // Closing the visible window alone leaves the hidden one loaded: the program waits on.
    bool waitingOnTheHiddenOne = false;
    // Rewritten on each pump, so the flag holds the state of the last pump before the stall.
    backend.onPump = [&] { waitingOnTheHiddenOne = sprites.isLoaded() && !game.isLoaded(); };
    EXPECT_THROW(runtime.run(main), headless::Stalled);
    EXPECT_TRUE(waitingOnTheHiddenOne);
    EXPECT_FALSE(sprites.isLoaded()) << "however a run ends, nothing stays open after it";

    // Cleared so the second run does not overwrite the recorded flag.
    backend.onPump = nullptr;
    game.onUnload = [&](rt::Integer&) { sprites.Unload(); };
    EXPECT_EQ(runtime.run(main), 0);
    EXPECT_FALSE(sprites.isLoaded());
    // Two unloads in all: one from each run's close of the game window.
    EXPECT_EQ(game.unloads, 2);
}

// The tick queues Left then Right and pumps; Left's handler calls End, which must stop at once, so
// Right is never handled and the tick's handler never resumes after its DoEvents.
TEST_F(RunTest, EndInsideANestedHandlerEndsAtOnceRunningNoFurtherHandler) {
    TestForm form(runtime);
    rt::Timer timer{form, {"tmrReady", 1000, true}};
    std::vector<std::string> log;
    form.onKeyDown = [&](int k) {
        log.push_back("key" + std::to_string(k));
        if (k == rt::vbKeyLeft) rt::End();
    };
    timer.onTick = [&] {
        log.push_back("tick");
        backend.keyDown(form.window(), rt::vbKeyLeft);
        backend.keyDown(form.window(), rt::vbKeyRight);
        rt::DoEvents();
        log.push_back("after DoEvents");
    };
    // The id is read inside main while the form is shown, since after run the form is unloaded and
    // the test still needs to check that its window was destroyed.
    const rt::WindowId window = [&] {
        rt::WindowId id = 0;
        const int status = runtime.run([&] {
            form.Show();
            id = form.window();
        });
        EXPECT_EQ(status, 0);
        return id;
    }();
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "key37"}));
    EXPECT_EQ(form.unloads, 0) << "End runs no unload handler";
    EXPECT_FALSE(form.isLoaded());
    EXPECT_TRUE(backend.window(window)->destroyed);
    EXPECT_TRUE(backend.errors().empty());
}

TEST_F(RunTest, EndInMainEndsWithStatus0) {
    TestForm form(runtime);
    EXPECT_EQ(runtime.run([&] {
        form.Show();
        rt::End();
    }),
              0);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(form.unloads, 0);
}

// The key at 1500 raises overflow after the timer's first tick at 1000; run shows one error box,
// unloads the form without its unload handler and returns 1, so no second tick follows.
TEST_F(RunTest, RunTimeErrorShowsTheErrorBoxAndEndsWithStatus1) {
    TestForm form(runtime);
    rt::Timer timer{form, {"tmr", 1000, true}};
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };
    form.onKeyDown = [&](int) {
        // 32767 is the top of the range the test expects rt::Integer to hold; adding 1 raises
        // run-time error 6.
        rt::Integer i = 32767;
        i += 1;
    };
    const int status = runtime.run([&] {
        form.Show();
        backend.postAt(1500, keyEvent(form.window(), 32));
    });
    EXPECT_EQ(status, 1);
    ASSERT_EQ(backend.errors().size(), 1u);
    EXPECT_EQ(backend.errors()[0], "Run-time error '6':\n\nOverflow");
    EXPECT_EQ(backend.lastErrorTitle(), "Test") << "the box bears the program's own name";
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(form.unloads, 0);
    EXPECT_FALSE(form.isLoaded());
}

TEST_F(RunTest, RunTimeErrorInMainIsShownToo) {
    const int status = runtime.run([] {
        // Bounds 1 to 10, so reading index 11 raises error 9 from main itself, before any form
        // exists.
        rt::FixedArray<int, 1, 10> a;
        (void)a[11];
    });
    EXPECT_EQ(status, 1);
    ASSERT_EQ(backend.errors().size(), 1u);
    EXPECT_EQ(backend.errors()[0], "Run-time error '9':\n\nSubscript out of range");
}

// A std::bad_alloc thrown from a handler becomes error 7 with its own text and ends the run like
// any other run-time error.
TEST_F(RunTest, RunningOutOfMemoryIsARunTimeErrorToo) {
    TestForm form(runtime);
    form.onKeyDown = [](int) { throw std::bad_alloc(); };
    const int status = runtime.run([&] {
        form.Show();
        backend.keyDown(form.window(), 32);
    });
    EXPECT_EQ(status, 1);
    ASSERT_EQ(backend.errors().size(), 1u);
    EXPECT_EQ(backend.errors()[0], "Run-time error '7':\n\nOut of memory");
    EXPECT_FALSE(form.isLoaded());
}

// A press on a picture holds the mouse; an error before its release must not leave the error box
// without it.
TEST_F(RunTest, ErrorBoxOpensWithTheMouseReleased) {
    TestForm form(runtime);
    rt::PictureBox button(form, {"picCont", 0, 0, true, rttest::solidPicture(10, 10, rt::colour::blue)});
    // The press at 5,5 lands inside the 10 by 10 picture at 0,0 and so captures the mouse before
    // this handler raises the overflow.
    button.onMouseDown = [](rt::Integer, rt::Integer, float, float) { rt::raiseOverflow(); };
    bool capturedAtError = true;
    // Runs when the error box is shown and records whether the capture was still held at that
    // moment.
    backend.onError = [&] { capturedAtError = backend.mouseCaptured(); };
    const int status = runtime.run([&] {
        form.Show();
        backend.mouseDown(form.window(), 5, 5);
    });
    EXPECT_EQ(status, 1);
    ASSERT_EQ(backend.errors().size(), 1u);
    EXPECT_FALSE(capturedAtError);
    EXPECT_FALSE(backend.mouseCaptured());
}

// An exception that is neither a run-time error nor std::bad_alloc passes out of run unchanged,
// but only after the form is unloaded and its window destroyed, and no error box is shown for it.
TEST_F(RunTest, AnyOtherExceptionGoesOnOnceEveryWindowIsClosed) {
    TestForm form(runtime);
    form.onKeyDown = [](int) { throw std::logic_error("a fault of our own"); };
    rt::WindowId window = 0;
    EXPECT_THROW(runtime.run([&] {
        form.Show();
        window = form.window();
        backend.keyDown(window, 32);
    }),
                 std::logic_error);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_TRUE(backend.window(window)->destroyed);
    EXPECT_TRUE(backend.errors().empty()) << "no error box of the system's own for it";
}

// A shown form with no timer and no scripted event can never end, so the backend reports Stalled
// instead of waiting.
TEST_F(RunTest, WaitingForeverWithNothingScriptedIsReported) {
    TestForm form(runtime);
    EXPECT_THROW(runtime.run([&] { form.Show(); }), headless::Stalled);
}

// The close posted on each pump gives the waiting loop something to deliver; once the form
// unloads, run sees no loaded form and returns 0.
TEST_F(RunTest, OnPumpMayPostWhatTheProgramWaitsFor) {
    TestForm form(runtime);
    backend.onPump = [&] {
        if (form.isLoaded()) backend.close(form.window());
    };
    EXPECT_EQ(runtime.run([&] { form.Show(); }), 0);
    EXPECT_EQ(form.unloads, 1);
}

// ---- the pause ----

class PauseTest : public rttest::RuntimeTest {
protected:
    PauseTest() {
        // P and Pause both toggle the pause; the caption and font describe the paused look that is
        // presented.
        form.pausesPlay = rt::PauseLook{{rt::vbKeyP, rt::vbKeyPause}, "Paused", {"MS Sans Serif", 14, true}};
        // Ticks are recorded with the clock time so tests can see how far the pause pushed them.
        timer.onTick = [this] { ticks.push_back(backend.now()); };
        form.onKeyDown = [this](int k) { downs.push_back(k); };
        form.onKeyUp = [this](int k) { ups.push_back(k); };
        // Records pixel 0,0 of each presented frame, split by whether the runtime was paused at
        // that present, so the dimmed paused look and the normal frame can be compared.
        backend.onPresent = [this](rt::WindowId, const rt::Surface& s) {
            (runtime.paused() ? pausedCorner : shownCorner) = s.at(0, 0);
        };
    }
    // Posts e for delivery at ms on the backend's clock, not relative to now.
    void at(std::uint64_t ms, const rt::Event& e) { backend.postAt(ms, e); }

    TestForm form{runtime};
    // A 100 ms interval: from a Show at time t the first tick is due at t plus 100, plus any time
    // spent paused.
    rt::Timer timer{form, {"tmrTest", 100, true}};
    std::vector<std::uint64_t> ticks;
    std::vector<int> downs, ups;
    rt::Pixel shownCorner = 0, pausedCorner = 0;
};

// P at 40 pauses and the Pause key at 5040 resumes, so the pause lasts 5000 ms and the tick due at
// 100 moves to 5100; the events in between are posted into the pause to check which of them still
// act.
TEST_F(PauseTest, PStopsTimersAndInputUntilPAgainThenTicksMoveOnByThePause) {
    form.Show();  // at 0: the timer's first tick is due at 100
    const rt::WindowId w = form.window();
    pumpAt(40);
    backend.keyDown(w, rt::vbKeyP);
    at(1000, keyEvent(w, rt::vbKeyLeft));                        // dropped
    at(1500, keyEvent(w, rt::vbKeyLeft, rt::EventType::KeyUp));  // let go during the pause: delivered
    at(2000, rt::Event{rt::EventType::MouseDown, w});            // a click does not resume
    at(2500, rt::Event{rt::EventType::Expose, w});
    at(3000, rt::Event{rt::EventType::FocusLost, 0});  // a pause on the pause changes nothing
    at(4000, [&] {
        rt::Event held = keyEvent(w, rt::vbKeyP);
        held.repeat = true;  // P's auto-repeat is not a press
        return held;
    }());
    at(5040, keyEvent(w, rt::vbKeyPause));
    // Taken before pumping, so the count covers exactly the presents made during and at the end of
    // the pause.
    const int before = presents(w);
    runtime.doEvents();  // blocks in the pause until the Pause key at 5040
    EXPECT_EQ(backend.now(), 5040u);
    EXPECT_TRUE(ticks.empty());
    EXPECT_TRUE(downs.empty()) << "P, Pause and key-downs during the pause do not reach the form";
    EXPECT_EQ(ups, (std::vector<int>{rt::vbKeyLeft}));
    EXPECT_EQ(presents(w) - before, 3) << "the paused look, again on expose, then play";
    // Shifting right by 2 divides each 8-bit channel by four, and the mask clears the bits each
    // channel received from the one above it.
    EXPECT_EQ(pausedCorner, (rttest::kBack >> 2) & 0x3F3F3Fu) << "the last frame dimmed";
    EXPECT_EQ(form.image().at(0, 0), rttest::kBack) << "the form's own image is untouched";
    rt::Event held = keyEvent(w, rt::vbKeyPause);
    held.repeat = true;  // the resume key held on: its auto-repeat does not pause again
    at(5050, held);
    // Up to 5099 the tick is not yet due, and the repeated Pause must not have paused again.
    pumpAt(5099);
    EXPECT_FALSE(runtime.paused());
    EXPECT_TRUE(ticks.empty()) << "the tick due at 100 moved on by the pause's 5000 ms";
    EXPECT_EQ(shownCorner, rttest::kBack) << "play shows again";
    pumpAt(5100);
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{5100}));
}

// A form that pauses does so only while it is shown: with it merely loaded, focus loss and
// minimising the title form change nothing, and P reaches the title as an ordinary key.
TEST_F(PauseTest, MinimiseAndFocusLossPauseTheFormThatPausesOnlyUntilP) {
    TestForm title(runtime, rttest::smallForm("frmTitle"));
    title.Show();
    std::vector<int> titleKeys;
    title.onKeyDown = [&](int k) { titleKeys.push_back(k); };
    form.Load();
    backend.loseFocus();  // the pausing form is loaded but not shown: nothing to pause
    backend.keyDown(title.window(), rt::vbKeyP);
    backend.minimise(title.window());
    pumpAt(10);
    EXPECT_EQ(titleKeys, (std::vector<int>{rt::vbKeyP})) << "P is an ordinary key elsewhere";
    EXPECT_FALSE(runtime.paused());

    form.Show();  // at 10: the tick is due at 110
    const rt::WindowId w = form.window();
    // Minimising pauses until the P at 1010 and focus loss pauses again until the P at 3010, 3000
    // ms in all, which moves the first tick from 110 to 3110.
    backend.minimise(w);
    at(50, rt::Event{rt::EventType::Expose, w});  // restored: still paused
    at(60, rt::Event{rt::EventType::MouseDown, w});
    at(1010, keyEvent(w, rt::vbKeyP));
    runtime.doEvents();
    EXPECT_EQ(backend.now(), 1010u);
    backend.loseFocus();
    at(3010, keyEvent(w, rt::vbKeyP));
    runtime.doEvents();
    EXPECT_EQ(backend.now(), 3010u);
    EXPECT_TRUE(ticks.empty());
    pumpAt(3110);
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{3110}));

    // The question's own window takes the focus: no pause (it would hold the question up for good).
    backend.answerNextQuestion(rt::vbYes, 300);
    // lost makes the hook act once, on the first pump that finds the question open.
    bool lost = false;
    backend.onPump = [&] {
        if (runtime.modal() && !lost) {
            lost = true;
            backend.loseFocus();
            backend.minimise(w);
        }
    };
    // The focus loss and minimise during the question must not start a pause, so the scripted
    // answer at 300 ms ends the MsgBox.
    EXPECT_EQ(rt::MsgBox("Again?", rt::vbYesNo, "Title"), rt::vbYes);
    EXPECT_TRUE(lost);
    // No pause was left pending, so a further pump finds nothing to block on and returns.
    EXPECT_NO_THROW(runtime.doEvents());
}

// At a pass rate the pause is the same, and the passes of the paused time are not made up after it.
TEST_F(PauseTest, AtAPassRateThePauseHoldsTheSameAndNoPassesAreMadeUp) {
    // With a pass rate set, the test counts how many doEvents calls it takes to move the clock 10
    // ms past the pause.
    runtime.setPassRate(1000);  // one pass a millisecond
    form.Show();
    const rt::WindowId w = form.window();
    backend.keyDown(w, rt::vbKeyP);
    at(2000, keyEvent(w, rt::vbKeyP));
    // The P pressed at 0 pauses; this call blocks until the P at 2000 resumes.
    runtime.doEvents();
    EXPECT_EQ(backend.now(), 2000u);
    int passes = 0;
    while (backend.now() < 2010) {
        runtime.doEvents();
        ++passes;
    }
    // A dozen calls at most cover the first 10 ms after the pause, so the 2000 paused milliseconds
    // are not owed as passes.
    EXPECT_LE(passes, 12) << "a burst of passes after the pause";
    EXPECT_TRUE(ticks.empty());
    while (ticks.empty()) runtime.doEvents();
    // The tick due at 100 moves by the 2000 ms pause to 2100.
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{2100}));
}

// A close box event during the pause still reaches the form: it unloads and the pause ends with
// it, so doEvents returns after the close at 500.
TEST_F(PauseTest, TheCloseBoxStillUnloadsThePausedForm) {
    form.Show();
    const rt::WindowId w = form.window();
    backend.keyDown(w, rt::vbKeyPause);
    at(500, rt::Event{rt::EventType::Close, w});
    runtime.doEvents();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(runtime.paused());
}

}  // namespace

namespace {

// ---- the keys the runtime keeps for itself, and the pads ----

class InputPolicyTest : public rttest::RuntimeTest {
protected:
    // Both forms are shown but only the first logs keys, so the full-screen checks can see that
    // every window switches while no form receives the key.
    InputPolicyTest() {
        form.onKeyDown = [this](int k) { downs.push_back(k); };
        form.onKeyUp = [this](int k) { ups.push_back(k); };
        form.Show();
        other.Show();
    }
    // Posts e at the current time and pumps once, so each step's effect is visible before the next
    // is sent.
    void send(rt::Event e) {
        backend.post(e);
        runtime.doEvents();
    }
    // Builds a pad event aimed at the first form's window; padId tells pads apart and value
    // carries an axis position.
    rt::Event pad(rt::EventType type, int button, int padId = 0, int value = 0) {
        rt::Event e{type, form.window()};
        e.button = button;
        e.pad = padId;
        e.value = value;
        return e;
    }
    // Reads the backend's full-screen flag for f's window; f must have a window the backend knows,
    // as the pointer from window() is used without a check.
    bool full(const rt::Form& f) const { return backend.window(f.window())->fullScreen; }

    TestForm form{runtime};
    TestForm other{runtime, rttest::smallForm("frmOther")};
    std::vector<int> downs, ups;
};

// F11 switches on the press only: its repeat and release do nothing and reach no form. Alt+Enter
// with Shift also held switches back, and the Return release stays swallowed though it carries no
// Alt; a plain Return goes through. Switched on again, a form shown afterwards opens full screen.
TEST_F(InputPolicyTest, F11AndAltEnterSwitchEveryWindowOnThePressAndNoFormSeesThem) {
    const rt::WindowId w = form.window();
    send(keyEvent(w, rt::vbKeyF11));
    EXPECT_TRUE(full(form) && full(other) && runtime.fullScreen());
    rt::Event repeat = keyEvent(w, rt::vbKeyF11);
    repeat.repeat = true;
    send(repeat);
    EXPECT_TRUE(full(form)) << "its auto-repeat switches nothing";
    send(keyEvent(w, rt::vbKeyF11, rt::EventType::KeyUp));
    rt::Event altReturn = keyEvent(w, rt::vbKeyReturn);
    altReturn.modifiers = rt::kAltHeld | rt::kShiftHeld;  // either Alt, with whatever else is held
    send(altReturn);
    EXPECT_FALSE(full(form) || full(other));
    send(keyEvent(w, rt::vbKeyReturn, rt::EventType::KeyUp));  // Alt let go first: still not the form's
    EXPECT_TRUE(downs.empty() && ups.empty());
    send(keyEvent(w, rt::vbKeyReturn));  // without Alt, an ordinary key
    send(keyEvent(w, rt::vbKeyReturn, rt::EventType::KeyUp));
    EXPECT_EQ(downs, (std::vector<int>{rt::vbKeyReturn}));
    EXPECT_EQ(ups, (std::vector<int>{rt::vbKeyReturn}));
    // A window shown while in full screen takes it on.
    send(keyEvent(w, rt::vbKeyF11));
    TestForm later(runtime, rttest::smallForm("frmLater"));
    later.Show();
    EXPECT_TRUE(full(later));
}

// Pad buttons and the left stick map to keys: A and X give Space, the stick and D-pad give Left
// and Right. A key goes down on the first source that presses it and up only when the last one
// lets go, across pads and between stick and D-pad.
TEST_F(InputPolicyTest, APadPlaysAsTheKeyboardAndItsKeysGoUpWhereTheyWentDown) {
    using rt::EventType;
    send(pad(EventType::PadDown, rt::kPadA));
    // Pad 1's X holds Space too, so A's release leaves Space down until pad 1 is unplugged.
    send(pad(EventType::PadDown, rt::kPadX, 1));  // a second pad on the same key: no second press
    send(pad(EventType::PadUp, rt::kPadA));
    EXPECT_TRUE(ups.empty()) << "Space is up only when the last pad lets go";
    send(pad(EventType::PadGone, 0, 1));  // unplugged: what it held goes up
    // The left stick: pressed past 16000, let go only back inside 12000, a tremble in between nothing.
    send(pad(EventType::PadAxis, rt::kPadLeftStickX, 0, -15999));
    send(pad(EventType::PadAxis, rt::kPadLeftStickX, 0, -16000));
    send(pad(EventType::PadAxis, rt::kPadLeftStickX, 0, -12001));
    send(pad(EventType::PadAxis, rt::kPadLeftStickY, 0, 0));  // the other axis means nothing
    send(pad(EventType::PadAxis, rt::kPadLeftStickX, 0, -12000));
    send(pad(EventType::PadDown, rt::kPadRight));
    // Right is already down from the D-pad, so the stick at 20000 adds no press, and the D-pad's
    // release leaves Right held by the stick.
    send(pad(EventType::PadAxis, rt::kPadLeftStickX, 0, 20000));  // the D-pad and the stick on one key
    send(pad(EventType::PadUp, rt::kPadRight));
    send(pad(EventType::PadDown, rt::kPadUp));  // a button with no meaning
    EXPECT_EQ(downs, (std::vector<int>{rt::vbKeySpace, rt::vbKeyLeft, rt::vbKeyRight}));
    EXPECT_EQ(ups, (std::vector<int>{rt::vbKeySpace, rt::vbKeyLeft}));

    // Held into a question: its release goes to the window; a press while the question has the focus is
    // the question's, and so is its release.
    rt::WindowId question = 0;
    backend.answerNextQuestion(rt::vbYes, 50);
    backend.onPump = [&] {
        // Acts once, on the first pump inside the question: the last window in the backend's map
        // is taken as the question's.
        if (!runtime.modal() || question != 0) return;
        question = backend.windows().rbegin()->first;
        // Centring the stick releases the Right held from before the question, and that release
        // goes to the form although the question is open.
        backend.post(pad(EventType::PadAxis, rt::kPadLeftStickX, 0, 0));
        rt::Event a = pad(EventType::PadDown, rt::kPadA);
        // A pressed while the question has the focus becomes the question's Space press; its
        // release, though aimed at the form, follows the press to the question.
        a.window = question;
        backend.post(a);
        a.type = EventType::PadUp;
        a.window = form.window();  // the focus back on the window by now
        backend.post(a);
    };
    rt::MsgBox("Again?", rt::vbYesNo, "Game Over");
    EXPECT_EQ(ups, (std::vector<int>{rt::vbKeySpace, rt::vbKeyLeft, rt::vbKeyRight}));
    ASSERT_EQ(backend.questionKeys().size(), 2u);
    EXPECT_EQ(backend.questionKeys()[0].window, question);
    EXPECT_EQ(backend.questionKeys()[0].key, rt::vbKeySpace);
    EXPECT_EQ(backend.questionKeys()[0].type, EventType::KeyDown);
    EXPECT_EQ(backend.questionKeys()[1].window, question);
    EXPECT_EQ(backend.questionKeys()[1].type, EventType::KeyUp);
    EXPECT_EQ(downs.size(), 3u) << "the window saw nothing of it";
}

// Start toggles the pause of a form that pauses play: the first press pauses, its release is
// ignored, and the second press resumes within the same doEvents, with none of it reaching the
// form as a key.
TEST_F(InputPolicyTest, StartPausesAndResumesAFormThatPausesPlay) {
    form.pausesPlay = rt::PauseLook{{rt::vbKeyP}, "Paused", {"MS Sans Serif", 14, true}};
    bool shownPaused = false;
    backend.onPresent = [&](rt::WindowId, const rt::Surface&) { shownPaused = shownPaused || runtime.paused(); };
    backend.post(pad(rt::EventType::PadDown, rt::kPadStart));
    backend.post(pad(rt::EventType::PadUp, rt::kPadStart));
    backend.post(pad(rt::EventType::PadDown, rt::kPadStart));
    runtime.doEvents();  // paused by the first press, held in the pause until the second
    EXPECT_TRUE(shownPaused);
    EXPECT_FALSE(runtime.paused());
    EXPECT_TRUE(downs.empty());
}

}  // namespace
