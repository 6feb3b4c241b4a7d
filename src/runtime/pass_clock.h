// The pace and the time of the system's loops at a pass rate the player chose.
//
// The design's loops spin: each pass calls DoEvents, and what they count in passes (the caption's
// figure, the alien animation's period) follows the machine's speed. At a rate of N passes a second,
// DoEvents behaves as on a machine that makes N passes a second without spinning: each millisecond
// grants N / 1000 passes (the fraction carried to the next one), and once they are spent the program
// waits for the next millisecond or an event.
//
// Each pass belongs to a millisecond, and the loops read that millisecond as the time. When a loop has
// said that it only counts until a given millisecond (its next frame), the program sleeps until then (or
// a timer, or an event): on waking, the milliseconds slept through get their shares first, in order,
// each pass reading its own millisecond, so the loop runs exactly as it would have, only later, while
// nothing but counting happens. Milliseconds missed otherwise (a late wake-up, a slow frame) get their
// shares at once, at the clock's time, up to kCatchUpMs of them: a longer stall (a dragged window, a
// suspended process) is not made up in a burst. Time never falls behind the clock: a machine that
// cannot make the passes asked for makes what it can, as the busy loop does, and frames stay on time.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/platform_clock.h"

namespace rt {

class PassClock {
public:
    static constexpr std::uint64_t kCatchUpMs = 20;
    // Passes that only count between two readings of the clock: enough that reading it costs next to
    // nothing, few enough that a slow machine soon sees it is behind.
    static constexpr int kCountingPassesPerReading = 256;

    PassClock(PlatformClock& platform, std::uint32_t passesPerSecond);

    struct Pass {
        std::uint64_t ms;    // the millisecond the pass belongs to
        bool looksAtEvents;  // the first pass of its millisecond, or the one a wait ended
    };
    // The next pass of a loop: first waits, when this millisecond's passes are spent, until the next
    // millisecond, or while the loop has said it only counts, until then or `nextTimerMs`, whichever
    // comes first, or until an event.
    Pass next(std::uint64_t nextTimerMs);
    // The system's counter as the running pass reads it: a pass made up for a millisecond slept through
    // reads that millisecond, and no reading is earlier than the one before (the counter may wrap): each
    // reading is remembered.
    std::uint32_t readTickCount();
    // The running loop only counts for `ms` from its pass's millisecond.
    void nothingDueFor(std::uint64_t ms);
    // What the running loop said of itself: a handler's nested loop says its own, and the outer loop's
    // is put back after it.
    std::uint64_t quietUntil() const { return quietUntilMs_; }
    void setQuietUntil(std::uint64_t ms) { quietUntilMs_ = ms; }
    // Outside the system's loops (the runtime's own loop, a question): no loop is between passes, and
    // the time read is the clock's.
    void leaveLoops();
    // After a pause: the paused time is not made up, and the pace starts afresh at the next pass.
    void restart();

private:
    // The next pass at or before `nowMs`: the millisecond it belongs to; nothing when the passes
    // granted up to `nowMs` are spent.
    std::optional<std::uint64_t> take(std::uint64_t nowMs);
    // As take, after a wait: when none is left (an event ended the wait before the millisecond did),
    // one at `nowMs` borrowed from the milliseconds to come (at most one millisecond's share).
    std::uint64_t takeOrBorrow(std::uint64_t nowMs);
    std::optional<std::uint64_t> countingPass();

    PlatformClock& platform_;
    std::int64_t perMs_;        // thousandths of a pass granted each millisecond: N
    std::int64_t credit_ = 0;   // thousandths of a pass not yet taken; below 0 while borrowing
    std::uint64_t passMs_ = 0;  // the millisecond whose share is being taken
    bool started_ = false;
    std::uint64_t clockMs_ = 0;         // the clock's last reading
    std::uint64_t lagMs_ = 0;           // how far the running pass's millisecond is behind that reading
    std::uint32_t tickAtClock_ = 0;     // the counter at that reading, for the passes that only count
    bool tickAtClockRead_ = false;      // tickAtClock_ belongs to the last reading
    bool countedSinceReading_ = false;  // a pass of the reading's millisecond has been a counting one
    bool countingAtClock_ = false;      // the last reading still stands for a loop's counting passes
    int passesSinceReading_ = 0;
    std::uint64_t lastLookMs_ = UINT64_MAX;      // when a pass last looked at the platform's events
    std::optional<std::uint32_t> lastTickRead_;  // the latest time a pass has read
    std::uint64_t quietUntilMs_ = 0;             // the running loop has nothing to do before then
};

}  // namespace rt
