// A platform's clocks and its wait: what the pace of the loops needs of it (rt::Backend provides them).
#pragma once

#include <cstdint>

namespace rt {

class PlatformClock {
public:
    virtual ~PlatformClock() = default;
    // monotonicMs never wraps; tickCount is the system's 32-bit millisecond counter, which does wrap.
    virtual std::uint64_t monotonicMs() = 0;
    virtual std::uint32_t tickCount() = 0;
    // Blocks until an event is pending or the monotonic clock reaches `untilMs`.
    virtual void waitForEvent(std::uint64_t untilMs) = 0;
};

}  // namespace rt
