/*
 * Turns game pad events into key presses and releases. take records, per pad, a bit for each held
 * source of a key; update then folds every pad's bits into each key's state and reports only keys
 * whose state differs from the last report, so two pads holding Left give one press and one
 * release.
 */
#include "runtime/pad_mapping.h"

#include "runtime/constants.h"

namespace rt {

namespace {

struct KeySources {
    int key;
    unsigned sources;
};

}  // namespace

void PadMapping::take(const Event& event, std::vector<KeyChange>& changes) {
    switch (event.type) {
        case EventType::PadDown:
        case EventType::PadUp: {
            unsigned source = 0;
            switch (event.button) {
                case kPadLeft: source = DpadLeft; break;
                case kPadRight: source = DpadRight; break;
                case kPadA:
                case kPadB:
                case kPadX:
                // Each face button gets its own bit, shifted by its offset from kPadA.
                case kPadY: source = Face << (event.button - kPadA); break;
                case kPadStart: source = Start; break;
                default: return;
            }
            unsigned& held = held_[event.pad];
            if (event.type == EventType::PadDown)
                held |= source;
            else
                held &= ~source;
            break;
        }
        case EventType::PadAxis: {
            if (event.button != kPadLeftStickX) return;
            unsigned& held = held_[event.pad];
            const int x = event.value;
            // At x = -13000, a stick already leaning left stays left because it is past -12000. A
            // stick not yet left does not press it, being short of -16000.
            const bool left = (held & StickLeft) != 0 ? x <= -kStickRelease : x <= -kStickPress;
            const bool right = (held & StickRight) != 0 ? x >= kStickRelease : x >= kStickPress;
            held &= ~(StickLeft | StickRight);
            if (left) held |= StickLeft;
            if (right) held |= StickRight;
            break;
        }
        // A pad that goes away releases whatever only it held.
        case EventType::PadGone: held_.erase(event.pad); break;
        default: return;
    }
    update(changes);
}

void PadMapping::update(std::vector<KeyChange>& changes) {
    static constexpr KeySources kKeys[] = {
        {vbKeyLeft, DpadLeft | StickLeft},
        {vbKeyRight, DpadRight | StickRight},
        {vbKeySpace, Face * 0xFu},
        {vbKeyP, Start},
    };
    for (const KeySources& k : kKeys) {
        bool down = false;
        for (const auto& [pad, held] : held_) down = down || (held & k.sources) != 0;
        // A key not seen before starts up, so its first report can only be a press.
        bool& was = down_[k.key];
        if (down != was) changes.push_back({k.key, down});
        was = down;
    }
}

}  // namespace rt
