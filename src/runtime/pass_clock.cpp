#include "runtime/pass_clock.h"

#include <algorithm>

namespace rt {

namespace {
constexpr std::int64_t kPass = 1000;  // one pass, in thousandths
// The most credit there can be, in milliseconds' shares: what a loop that stopped left of its
// millisecond, and a stall's catch-up.
constexpr std::int64_t kMostCredit = PassClock::kCatchUpMs + 1;
}  // namespace

PassClock::PassClock(PlatformClock& platform, std::uint32_t passesPerSecond)
    : platform_(platform), perMs_(passesPerSecond) {}

std::optional<std::uint64_t> PassClock::take(std::uint64_t nowMs) {
    if (!started_) {
        // The first pass starts the first millisecond with its share.
        started_ = true;
        passMs_ = nowMs;
        credit_ = perMs_;
    }
    for (;;) {
        // A pass for an earlier millisecond only where the loop said it only counts; otherwise what is
        // left of it, and the milliseconds since, come at once at the clock's time (past a long stall,
        // only kCatchUpMs milliseconds' worth, and never more than that in all: passes that a slow
        // machine could not make are not owed for ever, to be made later while its time stands still).
        if (passMs_ < nowMs && !(passMs_ < quietUntilMs_ && nowMs - passMs_ <= kCatchUpMs)) {
            const auto missed = static_cast<std::int64_t>(std::min(nowMs - passMs_, kCatchUpMs));
            credit_ = std::min(credit_ + perMs_ * missed, kMostCredit * perMs_ + kPass);
            passMs_ = nowMs;
        }
        if (credit_ >= kPass) {
            credit_ -= kPass;
            return passMs_;
        }
        if (nowMs <= passMs_) return std::nullopt;
        ++passMs_;  // a millisecond slept through: its own share
        credit_ += perMs_;
    }
}

std::uint64_t PassClock::takeOrBorrow(std::uint64_t nowMs) {
    if (const auto pass = take(nowMs)) return *pass;
    credit_ = std::max(credit_ - kPass, -perMs_);
    return passMs_;
}

// Passes that only count come one by one without reading the clock each time (on some platforms a
// reading costs more than a pass): those made up for milliseconds slept through, and those of the
// clock's own millisecond while the loop has said it only counts. Now and then the clock is read: when
// it has moved on meanwhile (a slow machine, the process held up), the made-up passes left are made at
// the clock's time as a stall's are, up to kCatchUpMs' worth, so that the loops' time never falls
// behind; a counting pass of the clock's millisecond goes on at the new reading.
std::optional<std::uint64_t> PassClock::countingPass() {
    const bool counting = lagMs_ > 0 || (countingAtClock_ && passMs_ == clockMs_ && passMs_ < quietUntilMs_);
    if (!counting) return std::nullopt;
    if (++passesSinceReading_ >= kCountingPassesPerReading) {
        passesSinceReading_ = 0;
        const std::uint64_t now = platform_.monotonicMs();
        if (lagMs_ == 0 && now != clockMs_) return std::nullopt;
        if (now > clockMs_ + 1) {
            quietUntilMs_ = std::min(quietUntilMs_, passMs_);
            lagMs_ = 0;
            return std::nullopt;
        }
    }
    const std::optional<std::uint64_t> pass = take(clockMs_);
    if (pass) {
        lagMs_ = clockMs_ - *pass;
        countedSinceReading_ = true;
    }
    return pass;
}

PassClock::Pass PassClock::next(std::uint64_t nextTimerMs) {
    bool waited = false;
    std::optional<std::uint64_t> pass = countingPass();
    if (!pass) {
        std::uint64_t now = platform_.monotonicMs();
        passesSinceReading_ = 0;
        countedSinceReading_ = false;
        countingAtClock_ = true;
        pass = take(now);
        if (!pass) {
            waited = true;
            std::uint64_t until = now + 1;
            if (quietUntilMs_ > until) until = std::max(until, std::min(quietUntilMs_, nextTimerMs));
            platform_.waitForEvent(until);
            now = platform_.monotonicMs();
            pass = takeOrBorrow(now);
        }
        clockMs_ = now;
        lagMs_ = now - *pass;
        // The time the made-up passes read: the counter at this reading, less how far each is behind it.
        tickAtClockRead_ = lagMs_ > 0;
        if (tickAtClockRead_) tickAtClock_ = platform_.tickCount();
    }
    // A millisecond's passes run back to back in a few microseconds: the platform's events are read by
    // the first of them, or by the pass that a wait ended.
    const bool looks = waited || *pass != lastLookMs_;
    if (looks) lastLookMs_ = *pass;
    return {*pass, looks};
}

std::uint32_t PassClock::readTickCount() {
    std::uint32_t tick;
    if (lagMs_ > 0 || countedSinceReading_) {
        // A counting pass reads the counter of the last reading (read once, when first needed): in its
        // loop's quiet, nothing is due before a later millisecond, which a reading will show.
        if (!tickAtClockRead_) {
            tickAtClock_ = platform_.tickCount();
            tickAtClockRead_ = true;
        }
        tick = tickAtClock_ - static_cast<std::uint32_t>(lagMs_);
    } else {
        tick = platform_.tickCount();
    }
    // The time read never goes back. A pass made for a millisecond slept through reads that millisecond,
    // but the clock goes on meanwhile: a frame that took a millisecond has already read a later one, and
    // a loop that compares readings would take the step back for a wait that wrapped round. Compared on
    // the wrapping counter.
    if (lastTickRead_ && static_cast<std::int32_t>(tick - *lastTickRead_) < 0) tick = *lastTickRead_;
    lastTickRead_ = tick;
    return tick;
}

void PassClock::nothingDueFor(std::uint64_t ms) { quietUntilMs_ = clockMs_ - lagMs_ + ms; }

void PassClock::leaveLoops() {
    quietUntilMs_ = 0;
    lagMs_ = 0;
    countedSinceReading_ = false;
    countingAtClock_ = false;  // the clock has gone on meanwhile: the next pass reads it
}

void PassClock::restart() {
    started_ = false;
    lagMs_ = 0;
    countedSinceReading_ = false;
    countingAtClock_ = false;  // the clock has gone on meanwhile: the next pass reads it
}

}  // namespace rt
