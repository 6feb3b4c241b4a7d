// A pause of play: what a form that pauses play hands the runtime (its keys and its look). The runtime's
// side of the pause (runtime_pause.cpp) is the same for every such form.
#pragma once

#include <string>
#include <vector>

#include "runtime/backend.h"
#include "runtime/surface.h"

namespace rt {

// While a form with a PauseLook shows, its keys (never their auto-repeat), a minimise or the keyboard
// focus lost to another program pause play; only its keys resume it. Meanwhile its last frame shows
// dimmed to a quarter, with `text` across it in the band from `top`, `height` high.
struct PauseLook {
    std::vector<int> keys;
    std::string text;
    FontSpec font;
    Pixel colour = colour::white;
    int top = 0;
    int height = 0;
};

}  // namespace rt
