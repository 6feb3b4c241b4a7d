// The runtime's side of a pause of play: the same for every form that pauses play, whose keys and look
// come from the form (Form::pausesPlay).
#include <algorithm>

#include "runtime/form.h"
#include "runtime/runtime.h"

namespace rt {

Form* Runtime::pausableForm() const {
    for (Form* form : forms_)
        if (form->pausesPlay && form->isLoaded() && form->isShown()) return form;
    return nullptr;
}

bool Runtime::isPauseKey(const Form& form, const Event& event) const {
    if (!form.pausesPlay || event.type != EventType::KeyDown) return false;
    const std::vector<int>& keys = form.pausesPlay->keys;
    return std::find(keys.begin(), keys.end(), event.key) != keys.end();
}

void Runtime::pause(Form& form) {
    if (paused()) return;
    pausedForm_ = &form;
    pausedAtMs_ = backend_.monotonicMs();
    showPaused();
}

// Sleeps in the platform's wait with no deadline: no pass, timer or frame runs until the player resumes.
// Then every timer's next tick moves on by the pause's length, so that none falls due behind the player's
// back (the "Get Ready" countdown goes on where it stopped), and the pace starts afresh.
void Runtime::holdPause() {
    Event event;
    while (paused()) {
        if (backend_.pollEvent(event))
            dispatchWhilePaused(event);
        else
            backend_.waitForEvent(kWaitForever);
    }
    const std::uint64_t length = backend_.monotonicMs() - pausedAtMs_;
    for (Form* form : forms_)
        for (Timer* timer : form->timers()) timer->postpone(length);
    if (passClock_) passClock_->restart();
}

// While paused, a key-down other than the resume keys and any click are dropped; key-ups go on, so that a
// key let go during the pause does not hold on after it. The full-screen keys work as ever.
void Runtime::dispatchWhilePaused(const Event& event) {
    if (takePadEvent(event)) return;
    Form* form = formOf(event.window);
    const bool onPaused = form != nullptr && form == pausedForm_;
    if (form != nullptr && takeScreenKey(event)) return;
    switch (event.type) {
        case EventType::KeyDown:
            if (onPaused && !event.repeat && isPauseKey(*form, event)) {
                pausedForm_ = nullptr;
                form->invalidate();  // the next repaint shows play again
            }
            break;
        case EventType::KeyUp:
            if (form != nullptr) dispatchKey(*form, event);
            break;
        case EventType::Expose:
            if (onPaused)
                showPaused();
            else if (form != nullptr) {
                form->displayLost();
                form->invalidate();
            }
            break;
        case EventType::Close:
            if (form != nullptr) form->Unload(vbFormControlMenu);
            break;
        default: break;  // clicks, further pauses, the focus
    }
    if (pausedForm_ != nullptr && !pausedForm_->isLoaded()) pausedForm_ = nullptr;  // closed while paused
}

// The last frame dimmed, with the way back on it: drawn on a copy at present time, never into the form's image.
void Runtime::showPaused() {
    Form& form = *pausedForm_;
    if (form.dirty()) form.repaint();
    Surface look = form.screen();
    for (Pixel& pixel : look.pixels) pixel = (pixel >> 2) & 0x3F3F3Fu;  // a quarter of each channel
    const PauseLook& pausing = *form.pausesPlay;
    LabelText text;
    text.width = look.width;
    text.top = pausing.top;
    text.height = pausing.height;
    text.text = pausing.text;
    text.fore = pausing.colour;
    text.font = pausing.font;
    backend_.drawLabelText(look, text);
    frameShown(backend_.presentAll(form.window(), look));
    form.displayLost();  // the window shows the look, not the frame
}

}  // namespace rt
