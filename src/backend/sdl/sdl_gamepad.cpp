/*
 * Keeps each open controller keyed by its joystick instance ID. handle opens a pad on its added
 * event, closes it and reports PadGone on its removal, and turns the buttons and left-stick motion
 * of open pads into runtime pad events. Controller events for pads not in the map are swallowed
 * without an event.
 */
#include "backend/sdl/sdl_gamepad.h"

namespace sdl {

namespace {

// The runtime's name of a controller button; -1 for the buttons it has no use for.
int padButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return rt::kPadA;
        case SDL_CONTROLLER_BUTTON_B: return rt::kPadB;
        case SDL_CONTROLLER_BUTTON_X: return rt::kPadX;
        case SDL_CONTROLLER_BUTTON_Y: return rt::kPadY;
        case SDL_CONTROLLER_BUTTON_START: return rt::kPadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return rt::kPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return rt::kPadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return rt::kPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return rt::kPadDown;
        default: return -1;
    }
}

rt::Event padEvent(rt::EventType type, SDL_JoystickID pad, int button = 0, int value = 0) {
    rt::Event event{type, 0};
    event.pad = static_cast<int>(pad);
    event.button = button;
    event.value = value;
    return event;
}

}  // namespace

void Gamepads::close() {
    for (auto& [id, controller] : pads_) SDL_GameControllerClose(controller);
    pads_.clear();
}

bool Gamepads::handle(const SDL_Event& event, std::vector<rt::Event>& out) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(event.cdevice.which);
            // An added event carries a device index, while removal, button and axis events carry
            // instance IDs, hence the conversion here. A negative ID means the index is no longer
            // valid. A repeated added event for a pad already open is ignored.
            if (id < 0 || pads_.contains(id)) return true;
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto it = pads_.find(event.cdevice.which);
            // Removing a pad that was never opened gives no PadGone.
            if (it == pads_.end()) return true;
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            out.push_back(padEvent(rt::EventType::PadGone, event.cdevice.which));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int button = padButton(event.cbutton.button);
            // Unused buttons (-1) and unopened pads still return true: the event was a
            // controller's, just of no use.
            if (!pads_.contains(event.cbutton.which) || button < 0) return true;
            out.push_back(
                padEvent(event.type == SDL_CONTROLLERBUTTONDOWN ? rt::EventType::PadDown : rt::EventType::PadUp,
                         event.cbutton.which, button));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (!pads_.contains(event.caxis.which)) return true;
            // Only the left stick is reported; other axes are consumed silently. The value is
            // SDL's signed 16-bit axis position, passed through unchanged.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                out.push_back(
                    padEvent(rt::EventType::PadAxis, event.caxis.which, rt::kPadLeftStickX, event.caxis.value));
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                out.push_back(
                    padEvent(rt::EventType::PadAxis, event.caxis.which, rt::kPadLeftStickY, event.caxis.value));
            return true;
        }
        // Returning false leaves the event to the caller's other handling.
        default: return false;
    }
}

}  // namespace sdl
