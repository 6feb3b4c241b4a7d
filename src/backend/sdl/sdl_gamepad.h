// Game controllers as they are: SDL's game controller layer names the buttons alike on every pad; this
// opens each pad as it comes, closes it as it goes, and turns its buttons and left stick into the
// runtime's pad events (what they mean is the runtime's).
#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "runtime/backend.h"

namespace sdl {

class Gamepads {
public:
    // Opens nothing by itself: each pad is opened by its added event (SDL sends one for every pad that is
    // already there when the game controller subsystem starts).
    Gamepads() = default;
    ~Gamepads() { close(); }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Takes a controller event, adding the runtime's pad events it makes to `out` (their window left 0).
    // False for events that are not a controller's.
    bool handle(const SDL_Event& event, std::vector<rt::Event>& out);
    // Closes every pad (before SDL ends).
    void close();
    bool none() const { return pads_.empty(); }  // no pad open

private:
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace sdl
