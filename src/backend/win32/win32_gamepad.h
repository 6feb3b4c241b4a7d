// Game controllers through XInput, loaded at run time: where no XInput library is found the program runs
// as before, with the keyboard. XInput tells nothing by itself: its pads are read now and then, and what
// changed since the last reading is reported as the runtime's pad events, as it is (what a control means
// is the runtime's).
#pragma once

#include "backend/win32/windows_api.h"

#include <xinput.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/backend.h"

namespace win32 {

class Gamepads {
public:
    // Reads pad `slot` (0 to 3) into `state`: ERROR_SUCCESS, or ERROR_DEVICE_NOT_CONNECTED.
    using Reader = std::function<DWORD(DWORD slot, XINPUT_STATE* state)>;

    Gamepads();  // loads XInput, if there is one
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Reads the pads, at most every few milliseconds, adding what changed to `changes` as PadDown, PadUp,
    // PadAxis and PadGone events (`pad` is the slot; the window is left for the caller to say). A pad
    // found plugged in reports what it holds at once. A slot found empty is looked at again only once a
    // second: asking an empty slot is slow.
    void poll(std::uint64_t nowMs, std::vector<rt::Event>& changes);
    // Whether any pad is connected (the event pump then wakes up to read it), and whether XInput is there.
    bool connected() const;
    bool available() const { return static_cast<bool>(read_); }

    // For tests: reads the pads through `reader` instead of XInput.
    void useReader(Reader reader);

    static constexpr std::uint64_t kPollMs = 4;
    static constexpr std::uint64_t kEmptySlotMs = 1000;
    static constexpr DWORD kSlots = 4;  // XUSER_MAX_COUNT

private:
    struct Slot {
        bool connected = false;
        std::uint64_t lookedAt = 0;  // when an empty slot was last read
        XINPUT_GAMEPAD state{};      // as last reported
    };

    HMODULE library_ = nullptr;
    Reader read_;
    Slot slots_[kSlots];
    std::uint64_t lastPoll_ = 0;
    bool polledOnce_ = false;
};

// What changed from `before` to `now` on pad `pad`, as the runtime's events, added to `changes`.
void padChanges(int pad, const XINPUT_GAMEPAD& before, const XINPUT_GAMEPAD& now, std::vector<rt::Event>& changes);

}  // namespace win32
