// The pace of the loops at a pass rate, on a clock of the test's own: each pass's millisecond, where
// the clock waits, what the passes read.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "runtime/backend.h"
#include "runtime/pass_clock.h"

namespace {

// A clock that moves only when it is waited on (to the deadline, or to an event due first), or when the
// test moves it; `passesPerMs`, when set, makes every pass cost that share of a millisecond.
struct FakeClock : rt::PlatformClock {
    std::uint64_t now = 100;
    std::uint32_t tickBase = 5000;
    std::vector<std::uint64_t> waits;  // each wait's deadline
    std::optional<std::uint64_t> eventAt;
    int readings = 0;  // of either counter

    std::uint64_t monotonicMs() override {
        ++readings;
        return now;
    }
    std::uint32_t tickCount() override {
        ++readings;
        return tickBase + static_cast<std::uint32_t>(now);
    }
    void waitForEvent(std::uint64_t untilMs) override {
        waits.push_back(untilMs);
        if (eventAt && *eventAt < untilMs) {
            now = std::max(now, *eventAt);
            eventAt.reset();
        } else {
            now = std::max(now, untilMs);
        }
    }
};

constexpr std::uint64_t kNoTimer = rt::kWaitForever;

class PassClockTest : public ::testing::Test {
protected:
    // The millisecond of each of `n` passes, and what each read with tickCount (less the base).
    std::vector<std::uint64_t> passes(int n, std::vector<std::uint32_t>* read = nullptr,
                                      std::uint64_t nextTimer = kNoTimer) {
        std::vector<std::uint64_t> at;
        for (int i = 0; i < n; ++i) {
            at.push_back(pace.next(nextTimer).ms);
            if (read != nullptr) read->push_back(pace.readTickCount() - clock.tickBase);
        }
        return at;
    }

    FakeClock clock;
    rt::PassClock pace{clock, 2'000};  // two passes a millisecond
};

TEST_F(PassClockTest, ASleepsPassesAreMadeUpEachReadingItsOwnMillisecondAndTheQuietCountsFromThePass) {
    passes(1);               // millisecond 100
    pace.nothingDueFor(20);  // the longest a sleep is made up: all of it
    std::vector<std::uint32_t> read;
    const auto slept = passes(40, &read);
    EXPECT_EQ(clock.waits, (std::vector<std::uint64_t>{120}));
    EXPECT_EQ(slept.front(), 100u) << "the first millisecond's second pass";
    for (int i = 1; i < 39; ++i) {
        EXPECT_EQ(slept[i], 100u + (i + 1) / 2) << i;
        EXPECT_EQ(read[i], 100u + (i + 1) / 2) << i;
    }
    EXPECT_EQ(clock.now, 120u);
    // Said in a made-up pass, the quiet counts from that pass's millisecond (101, of a sleep woken at
    // 120), not from the clock's: the loop's next frame is due at 112, already past, so no sleep.
    clock.waits.clear();
    FakeClock again;
    rt::PassClock pace2(again, 2'000);
    pace2.next(kNoTimer);
    pace2.nothingDueFor(20);
    pace2.next(kNoTimer);
    EXPECT_EQ(pace2.next(kNoTimer).ms, 101u);
    pace2.nothingDueFor(11);
    std::uint64_t ms = 0;
    for (int i = 0; i < 21; ++i) ms = pace2.next(kNoTimer).ms;  // the rest of 101, then 102 to 111
    EXPECT_EQ(ms, 111u);
    EXPECT_EQ(pace2.next(kNoTimer).ms, 120u);
    EXPECT_EQ(again.waits, (std::vector<std::uint64_t>{120}));
}

TEST_F(PassClockTest, ATimerDueInTheQuietEndsTheSleepAndNoPauseIsMadeUp) {
    passes(1);
    pace.nothingDueFor(11);
    passes(2, nullptr, 105);
    EXPECT_EQ(clock.waits, (std::vector<std::uint64_t>{105}));
    // After a pause: no burst for the paused time.
    clock.now += 5000;
    pace.restart();
    const auto after = passes(6);
    EXPECT_EQ(after, (std::vector<std::uint64_t>{5105, 5105, 5106, 5106, 5107, 5107}));
}

TEST_F(PassClockTest, EventsInTheQuietDoNotStarveTheCount) {
    // A loop that says, after each of its frames, that it only counts until the next, 11 ms on; an
    // event comes every 3 ms. Every millisecond still gets its two passes, in order.
    std::uint64_t lastFrame = 0;
    std::vector<std::uint64_t> all;
    while (clock.now < 1110) {
        if (!clock.eventAt) clock.eventAt = clock.now + 3;
        const std::uint64_t ms = pace.next(kNoTimer).ms;
        all.push_back(ms);
        if (ms >= lastFrame + 11) {
            lastFrame = ms;
            pace.nothingDueFor(11);
        }
    }
    // A pass that an event woke early is borrowed from the next millisecond: counted over a second.
    const auto inSecond =
        std::count_if(all.begin(), all.end(), [](std::uint64_t ms) { return ms >= 101 && ms < 1101; });
    EXPECT_NEAR(static_cast<double>(inSecond), 2000.0, 2.0);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST_F(PassClockTest, PassesThatOnlyCountLeaveTheClockAloneUntilALoopOutsideMovesIt) {
    rt::PassClock pace40(clock, 40'000);  // forty passes a millisecond
    pace40.next(kNoTimer);                // the frame's pass, at 100
    pace40.nothingDueFor(11);
    clock.readings = 0;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(pace40.next(kNoTimer).ms, 100u);
        EXPECT_EQ(pace40.readTickCount() - clock.tickBase, 100u);
    }
    EXPECT_LE(clock.readings, 2) << "the rest of the frame's millisecond, all counting";
    // The system's own loop runs in a pass (a question, a pause's look) while the clock goes on: the
    // pass after it reads the clock, although the loop's quiet, put back, still stands.
    const std::uint64_t quiet = pace40.quietUntil();
    pace40.leaveLoops();
    clock.now = 1100;
    pace40.setQuietUntil(quiet);
    EXPECT_EQ(pace40.next(kNoTimer).ms, 1100u);
    EXPECT_EQ(pace40.readTickCount() - clock.tickBase, 1100u);
}

TEST_F(PassClockTest, WhatThePassesReadGoesOnThroughTheCountersWrap) {
    clock.tickBase = 0xFFFFFFFFu - 2 - static_cast<std::uint32_t>(clock.now);  // reads 2^32 - 3 now
    std::vector<std::uint32_t> read;
    passes(1, &read);
    pace.nothingDueFor(5);
    passes(10, &read);
    for (std::size_t i = 1; i < read.size(); ++i) EXPECT_GE(static_cast<std::int32_t>(read[i] - read[i - 1]), 0) << i;
    EXPECT_EQ(read.back() + clock.tickBase, 2u) << "read on past the wrap";
}

TEST_F(PassClockTest, AMachineThatCannotMakeThePassesAskedForKeepsTheFramesOnTime) {
    // 100,000,000 passes a second asked of a machine that makes 1,000 a millisecond: the loop draws a
    // frame once 11 ms have passed by what it reads, then says it only counts until the next.
    rt::PassClock fast(clock, 100'000'000);
    std::vector<std::uint64_t> frames;  // the clock's time at each frame
    std::uint32_t last = fast.readTickCount();
    for (long pass = 1; clock.now < 1100; ++pass) {
        fast.next(kNoTimer);
        if (pass % 1000 == 0) ++clock.now;
        const std::uint32_t now = fast.readTickCount();
        if (now - last > 10) {
            frames.push_back(clock.now);
            last = fast.readTickCount();
            fast.nothingDueFor(11);
        }
    }
    ASSERT_GE(frames.size(), 80u);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_LE(frames[i] - frames[i - 1], 13u) << i;

    // What such a machine could not make is not owed: once passes cost nothing again, the next 100 ms
    // make 100 ms' passes and the catch-up's, not those of the whole slow second.
    rt::PassClock owed(clock, 100'000);  // 100 a millisecond, of a machine that makes 10
    for (long pass = 1; pass <= 10'000; ++pass) {
        owed.next(kNoTimer);
        if (pass % 10 == 0) ++clock.now;
    }
    const std::uint64_t start = clock.now;
    long made = 0;
    while (owed.next(kNoTimer).ms < start + 100) ++made;
    EXPECT_LE(made, 100 * (100 + 21));
}

}  // namespace
