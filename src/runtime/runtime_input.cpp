// The input rules the runtime keeps for every platform: the full-screen keys, a form's keys with their
// modifiers and repeat, and what a game pad's controls mean. A back-end only reports what was pressed.
#include <algorithm>

#include "runtime/constants.h"
#include "runtime/form.h"
#include "runtime/runtime.h"

namespace rt {

void Runtime::setFullScreen(bool on) {
    fullScreen_ = on;
    for (Form* form : forms_)
        if (form->isLoaded() && form->isShown()) backend_.setFullScreen(form->window(), on);
}

bool Runtime::isQuestion(WindowId window) const {
    return std::any_of(dialogs_.begin(), dialogs_.end(), [window](const OpenDialog& d) { return d.id == window; });
}

void Runtime::dispatchKey(Form& form, const Event& event) {
    Integer code = event.key;
    const Integer shift = (event.modifiers & kShiftHeld ? 1 : 0) | (event.modifiers & kControlHeld ? 2 : 0) |
                          (event.modifiers & kAltHeld ? 4 : 0);
    if (event.type == EventType::KeyDown) {
        form.setKeyIsRepeat(event.repeat);
        form.Form_KeyDown(code, shift);
        form.setKeyIsRepeat(false);
    } else {
        form.Form_KeyUp(code, shift);
    }
}

bool Runtime::takePadEvent(const Event& event) {
    switch (event.type) {
        case EventType::PadDown:
        case EventType::PadUp:
        case EventType::PadAxis:
        case EventType::PadGone: break;
        default: return false;
    }
    std::vector<KeyChange> changes;
    pads_.take(event, changes);
    for (const KeyChange& change : changes) {
        Event key{change.down ? EventType::KeyDown : EventType::KeyUp, event.window};
        key.key = change.key;
        if (change.down) {
            padKeysDownIn_[change.key] = event.window;
        } else if (const auto it = padKeysDownIn_.find(change.key); it != padKeysDownIn_.end()) {
            key.window = it->second;
            padKeysDownIn_.erase(it);
        }
        if (isQuestion(key.window))
            backend_.questionKey(key.window, key.key, change.down);
        else if (paused())
            dispatchWhilePaused(key);
        else
            dispatch(key);
    }
    return true;
}

bool Runtime::takeScreenKey(const Event& event) {
    if (event.type == EventType::KeyUp) {
        const auto held = std::find(screenKeysHeld_.begin(), screenKeysHeld_.end(), event.key);
        if (held == screenKeysHeld_.end()) return false;
        screenKeysHeld_.erase(held);  // Alt may be let go first: the Return is ours all the same
        return true;
    }
    if (event.type != EventType::KeyDown) return false;
    if (event.key != vbKeyF11 && !(event.key == vbKeyReturn && (event.modifiers & kAltHeld) != 0)) return false;
    if (std::find(screenKeysHeld_.begin(), screenKeysHeld_.end(), event.key) == screenKeysHeld_.end())
        screenKeysHeld_.push_back(event.key);
    // The window the key was pressed in tells which way; its auto-repeat switches nothing.
    if (!event.repeat && !modal()) setFullScreen(!backend_.fullScreen(event.window));
    return true;
}

}  // namespace rt
