// What a game pad's controls mean: the keys a player would press. The D-pad and the left stick (past a
// dead zone) are Left and Right, the four face buttons Space, Start is P. A key is down while any pad
// holds it, and goes up when the last one lets go.
#pragma once

#include <map>
#include <vector>

#include "runtime/backend.h"

namespace rt {

struct KeyChange {
    int key;  // a virtual-key code
    bool down;
};

class PadMapping {
public:
    // How far the left stick must lean to press Left or Right, and how far back it must come to release
    // it (out of 32767): a stick that rests a little off centre, or trembles at the edge, presses nothing.
    static constexpr int kStickPress = 16000;
    static constexpr int kStickRelease = 12000;

    // Takes a pad's event (PadDown, PadUp, PadAxis, PadGone), adding the keys it presses or releases to
    // `changes`. Other events change nothing.
    void take(const Event& event, std::vector<KeyChange>& changes);

private:
    // What a pad holds, one bit per source of a key.
    enum Source : unsigned {
        DpadLeft = 1u << 0,
        DpadRight = 1u << 1,
        StickLeft = 1u << 2,
        StickRight = 1u << 3,
        Face = 1u << 4,  // 4 bits: A, B, X, Y
        Start = 1u << 8,
    };
    void update(std::vector<KeyChange>& changes);  // the keys whose state changed since the last call

    std::map<int, unsigned> held_;  // by pad
    std::map<int, bool> down_;      // each key's state as last reported
};

}  // namespace rt
