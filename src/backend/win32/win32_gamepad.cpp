#include "backend/win32/win32_gamepad.h"

#include <algorithm>
#include <iterator>

namespace win32 {

namespace {

struct Button {
    WORD bit;
    rt::PadButton button;
};
constexpr Button kButtons[] = {
    {XINPUT_GAMEPAD_A, rt::kPadA},
    {XINPUT_GAMEPAD_B, rt::kPadB},
    {XINPUT_GAMEPAD_X, rt::kPadX},
    {XINPUT_GAMEPAD_Y, rt::kPadY},
    {XINPUT_GAMEPAD_START, rt::kPadStart},
    {XINPUT_GAMEPAD_DPAD_LEFT, rt::kPadLeft},
    {XINPUT_GAMEPAD_DPAD_RIGHT, rt::kPadRight},
    {XINPUT_GAMEPAD_DPAD_UP, rt::kPadUp},
    {XINPUT_GAMEPAD_DPAD_DOWN, rt::kPadDown},
};

// XInput's stick is positive upwards; a pad's event has it positive downwards, as a screen's rows go.
int downwards(SHORT y) { return std::min(32767, -static_cast<int>(y)); }

using GetState = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

}  // namespace

void padChanges(int pad, const XINPUT_GAMEPAD& before, const XINPUT_GAMEPAD& now, std::vector<rt::Event>& changes) {
    for (const Button& each : kButtons) {
        const bool was = (before.wButtons & each.bit) != 0, is = (now.wButtons & each.bit) != 0;
        if (was == is) continue;
        rt::Event event{is ? rt::EventType::PadDown : rt::EventType::PadUp};
        event.pad = pad;
        event.button = each.button;
        changes.push_back(event);
    }
    auto axis = [&](rt::PadAxis which, int was, int is) {
        if (was == is) return;
        rt::Event event{rt::EventType::PadAxis};
        event.pad = pad;
        event.button = which;
        event.value = is;
        changes.push_back(event);
    };
    axis(rt::kPadLeftStickX, before.sThumbLX, now.sThumbLX);
    axis(rt::kPadLeftStickY, downwards(before.sThumbLY), downwards(now.sThumbLY));
}

Gamepads::Gamepads() {
    // The newest first; 9.1.0 is the one every Windows since Vista has.
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
        library_ = LoadLibraryW(name);
        if (library_ != nullptr) break;
    }
    if (library_ == nullptr) return;
    const auto getState =
        reinterpret_cast<GetState>(reinterpret_cast<void*>(GetProcAddress(library_, "XInputGetState")));
    if (getState != nullptr) read_ = getState;
}

// The library is never freed: it may run a thread of its own (Wine's does, to watch for devices), which
// would go on running its unloaded code and crash the program.
Gamepads::~Gamepads() = default;

void Gamepads::useReader(Reader reader) {
    read_ = std::move(reader);
    for (Slot& slot : slots_) slot = Slot{};
    polledOnce_ = false;
}

bool Gamepads::connected() const {
    return std::any_of(std::begin(slots_), std::end(slots_), [](const Slot& slot) { return slot.connected; });
}

void Gamepads::poll(std::uint64_t nowMs, std::vector<rt::Event>& changes) {
    if (!read_ || (polledOnce_ && nowMs - lastPoll_ < kPollMs)) return;
    const bool first = !polledOnce_;
    polledOnce_ = true;
    lastPoll_ = nowMs;
    for (DWORD i = 0; i < kSlots; ++i) {
        Slot& slot = slots_[i];
        if (!slot.connected && !first && nowMs - slot.lookedAt < kEmptySlotMs) continue;
        XINPUT_STATE state{};
        const bool connected = read_(i, &state) == ERROR_SUCCESS;
        slot.lookedAt = nowMs;
        if (connected) {
            padChanges(static_cast<int>(i), slot.state, state.Gamepad, changes);
            slot.state = state.Gamepad;
        } else if (slot.connected) {  // unplugged: what it held is let go
            rt::Event gone{rt::EventType::PadGone};
            gone.pad = static_cast<int>(i);
            changes.push_back(gone);
            slot.state = XINPUT_GAMEPAD{};
        }
        slot.connected = connected;
    }
}

}  // namespace win32
