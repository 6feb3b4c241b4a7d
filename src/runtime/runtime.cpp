#include "runtime/runtime.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "runtime/constants.h"
#include "runtime/form.h"

namespace rt {

namespace {
Runtime* g_current = nullptr;
constexpr std::uint64_t kFailingFramesMs = 1000;
}  // namespace

Runtime::Runtime(Backend& backend, const ProgramIdentity& identity)
    : backend_(backend), title_(identity.title), command_(identity.command) {
    g_current = this;
}

Runtime::~Runtime() {
    if (g_current == this) g_current = nullptr;
}

Runtime& Runtime::current() {
    if (g_current == nullptr) throw std::logic_error("no runtime is running");
    return *g_current;
}

bool Runtime::exists() { return g_current != nullptr; }

void Runtime::registerForm(Form* form) { forms_.push_back(form); }

void Runtime::unregisterForm(Form* form) { std::erase(forms_, form); }

bool Runtime::anyFormLoaded() const {
    return std::any_of(forms_.begin(), forms_.end(), [](const Form* f) { return f->isLoaded(); });
}

Form* Runtime::formOf(WindowId window) const {
    if (window == 0) return nullptr;
    for (Form* form : forms_)
        if (form->isLoaded() && form->window() == window) return form;
    return nullptr;
}

void Runtime::frameShown(bool shown) {
    if (shown) {
        failingSince_.reset();
        return;
    }
    const std::uint64_t now = backend_.monotonicMs();
    if (!failingSince_) failingSince_ = now;
    if (now - *failingSince_ >= kFailingFramesMs) raiseWindowCallFailed("the window's frames cannot be shown");
}

void Runtime::releaseCapture(const PictureBox* picture) {
    if (capture_ != nullptr && capture_ == picture) {
        capture_ = nullptr;
        backend_.setMouseCapture(false);
    }
}

int Runtime::run(const std::function<void()>& main) {
    struct Teardown {
        Runtime& runtime;
        // Ends the run whatever happened: a window that cannot be closed now is closed with its back-end.
        ~Teardown() {
            try {
                runtime.closeEverything();
            } catch (...) {
            }
        }
    } teardown{*this};
    try {
        main();
        while (anyFormLoaded()) {
            backend_.waitForEvent(timersDue().wake);
            pump();
        }
    } catch (const EndProgram&) {
        return 0;
    } catch (const RuntimeError& error) {
        reportError(error);
        return 1;
    } catch (const std::bad_alloc&) {
        reportOutOfMemory();
        return 1;
    }
    return 0;
}

void Runtime::reportError(const RuntimeError& error) noexcept {
    // The line first: it needs no memory, and it is enough when the box cannot be shown (memory may be
    // what ran out).
    std::fprintf(stderr, "%s: %s\n", command_.c_str(), error.what());
    try {
        // A press on the start button may still hold the mouse: the error box must be able to take it.
        releaseCapture(capture_);
        backend_.showError(title_, error.boxText());
    } catch (...) {
    }
}

void Runtime::reportOutOfMemory() noexcept {
    try {
        reportError(RuntimeError(ErrorNumber::WindowCallFailed, "Out of memory"));
    } catch (...) {  // not even the error could be made
        std::fprintf(stderr, "%s: Out of memory\n", command_.c_str());
    }
}

// Nothing stays open after the program ends: no handler runs from here on.
void Runtime::closeEverything() {
    releaseCapture(capture_);
    for (Form* form : std::vector<Form*>(forms_)) form->destroyWindow();
}

void Runtime::setPassRate(std::uint32_t passesPerSecond) {
    if (passesPerSecond == 0)
        passClock_.reset();
    else
        passClock_.emplace(backend_, passesPerSecond);
}

void Runtime::nothingDueFor(std::uint64_t ms) {
    if (passClock_) passClock_->nothingDueFor(ms);
}

std::uint32_t Runtime::readTickCount() { return passClock_ ? passClock_->readTickCount() : backend_.tickCount(); }

void Runtime::doEvents() {
    if (!passClock_) {
        pump();
        return;
    }
    TimersDue due = timersDue();
    const PassClock::Pass pass = passClock_->next(due.wake);
    // What a loop run by a handler says of itself is not said of this one.
    const std::uint64_t quietUntil = passClock_->quietUntil();
    if (pass.looksAtEvents) {
        dispatchEvents();
        if (paused()) {
            holdPause();
            return;  // the pass that paused ends here; the next one starts afresh
        }
    }
    // Most passes find no timer due, and the one look at the timers serves both questions (a timer that
    // an event's handler enables or loads falls due an interval on, never in this pass).
    if (due.first <= pass.ms) dispatchTimers(pass.ms);
    passClock_->setQuietUntil(quietUntil);
    presentInvalidated();
}

void Runtime::pump() {
    // The runtime's own loop: no loop of the system's is between passes here, and the time is the clock's.
    if (passClock_) passClock_->leaveLoops();
    dispatchEvents();
    if (paused()) holdPause();
    dispatchTimers(backend_.monotonicMs());
    presentInvalidated();
}

void Runtime::dispatchEvents() {
    Event event;
    while (!paused() && backend_.pollEvent(event)) dispatch(event);
}

void Runtime::dispatch(const Event& event) {
    switch (event.type) {
        case EventType::DialogAnswer:
            for (OpenDialog& dialog : dialogs_)
                if (dialog.id == event.window) dialog.answer = event.answer;
            return;
        case EventType::FocusLost:
            if (Form* playing = pausableForm(); playing != nullptr && !modal()) pause(*playing);
            return;
        default: break;
    }
    if (takePadEvent(event)) return;
    Form* form = formOf(event.window);
    if (form == nullptr) return;  // a window already closed, or one that is not ours
    if (event.type == EventType::Expose) {
        form->displayLost();
        form->invalidate();
        return;
    }
    if (takeScreenKey(event)) return;
    // A key's release always reaches the window that took its press, a question open or not.
    if (event.type == EventType::KeyUp) {
        dispatchKey(*form, event);
        return;
    }
    // While a question is open, the other windows take no other input and cannot be closed.
    if (modal()) return;
    switch (event.type) {
        case EventType::KeyDown:
            if (isPauseKey(*form, event)) {
                if (!event.repeat) pause(*form);
                break;
            }
            dispatchKey(*form, event);
            break;
        case EventType::MouseDown: {
            PictureBox* picture = form->pictureAt(event.x, event.y);
            if (picture == nullptr) break;
            capture_ = picture;
            backend_.setMouseCapture(true);
            if (picture->onMouseDown)
                picture->onMouseDown(event.button, 0, static_cast<float>(event.x - picture->Left().value()),
                                     static_cast<float>(event.y - picture->Top().value()));
            break;
        }
        case EventType::MouseUp: {
            // The press captured the mouse: the release goes to the same picture, wherever it is.
            PictureBox* picture = capture_;
            if (picture == nullptr) break;
            capture_ = nullptr;
            backend_.setMouseCapture(false);
            if (picture->onMouseUp)
                picture->onMouseUp(event.button, 0, static_cast<float>(event.x - picture->Left().value()),
                                   static_cast<float>(event.y - picture->Top().value()));
            break;
        }
        case EventType::Close: form->Unload(vbFormControlMenu); break;
        case EventType::Minimised:
            if (form->pausesPlay) pause(*form);
            break;
        default: break;
    }
}

void Runtime::dispatchTimers(std::uint64_t now) {
    // Most passes find no timer due: they are spared the copy of the list (a handler may add forms to it).
    const auto anyDue = [&] {
        for (const Form* form : forms_)
            if (form->isLoaded())
                for (const Timer* timer : form->timers())
                    if (timer->due(now)) return true;
        return false;
    };
    if (!anyDue()) return;
    for (Form* form : std::vector<Form*>(forms_)) {
        if (!form->isLoaded()) continue;
        for (Timer* timer : form->timers()) {
            if (!form->isLoaded()) break;  // an earlier handler unloaded it
            timer->fireIfDue(now);
        }
    }
}

Runtime::TimersDue Runtime::timersDue() const {
    TimersDue due{kWaitForever, kWaitForever};
    for (const Form* form : forms_) {
        if (!form->isLoaded()) continue;
        for (const Timer* timer : form->timers()) {
            if (!timer->Enabled() || timer->Interval() <= 0) continue;
            due.first = std::min(due.first, timer->dueAt());
            // A timer whose handler runs drops its ticks: due, but nothing to wake for.
            if (!timer->inHandler()) due.wake = std::min(due.wake, timer->dueAt());
        }
    }
    return due;
}

void Runtime::presentInvalidated() {
    if (std::none_of(forms_.begin(), forms_.end(), [](const Form* form) { return form->dirty() && form->isShown(); }))
        return;  // most passes: nothing to show, and no copy of the list
    for (Form* form : std::vector<Form*>(forms_))
        if (form->dirty() && form->isShown()) form->repaint();
}

int Runtime::msgBox(const std::string& prompt, int style, const std::string& title) {
    (void)style;  // the only style the system asks for is a Yes/No question
    const WindowId id = backend_.openQuestion(title, prompt);
    if (id == 0) raiseWindowCallFailed("cannot open the question");
    dialogs_.push_back({id, 0});
    struct Closer {
        Runtime& rt;
        WindowId id;
        ~Closer() {
            std::erase_if(rt.dialogs_, [this](const OpenDialog& d) { return d.id == id; });
            rt.backend_.closeQuestion(id);
        }
    } closer{*this, id};
    auto answer = [&] {
        for (const OpenDialog& d : dialogs_)
            if (d.id == id) return d.answer;
        return 0;
    };
    // What the windows drew before the question (the last frame of play) shows while it waits, not
    // only from the next event or timer tick on.
    presentInvalidated();
    while (answer() == 0) {
        backend_.waitForEvent(timersDue().wake);
        pump();
    }
    return answer();
}

void Runtime::end() { throw EndProgram{}; }

}  // namespace rt
