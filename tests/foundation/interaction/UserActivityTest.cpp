// The user-activity clock, on a test clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "foundation/program/TickClock.h"
#include "foundation/interaction/UserActivity.h"

namespace {

// Runs the idle check against a tick count the test sets by hand. Each step moves gNow, may mark
// activity, then asks whether the given number of milliseconds has passed without any; later steps
// build on the last mark.
uint32_t gNow = 0;
uint32_t TestTicks() {
    return gNow;
}

}  // namespace

TEST(UserActivity, IdleTimeCountsFromTheLastActivity) {
    std::optional<TSeamScope<TTickClockTestHooks>> clock(std::in_place, TTickClockTestHooks{TestTicks});
    struct Step {
        uint32_t now;
        bool mark;
        uint32_t idleFor;
        bool idle;
    } steps[] = {
        {1000, true, 0, true},        {1199, false, 200, false}, {1200, false, 200, true},
        {5000, true, 1, false},       {5001, false, 1, true},    {35000, false, 30000, true},
        {0xFFFFFF00u, true, 10, false},
        {0x00000010u, false, 0x110, true},  // the tick count wrapped: still 272 ms
        {0x00000010u, false, 0x111, false},
    };
    for (const Step& s : steps) {
        gNow = s.now;
        if (s.mark) MarkUserActivity();
        EXPECT_EQ(UserIdleFor(s.idleFor), s.idle) << s.now << " " << s.idleFor;
    }
    EXPECT_EQ(LastUserActivity(), 0xFFFFFF00u);
    EXPECT_EQ(UserIdleTime(), 0x110u);
    // Ends the test clock early, so that the last mark and question run on the real ticks.
    clock.reset();
    MarkUserActivity();
    EXPECT_FALSE(UserIdleFor(60000));
}
