// The tick arithmetic: sums and differences modulo 2^32, armed above 0.
#include "game/play/GameTicks.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

// Checks the tick helpers with tables of cases on both sides of the point where the signed 32-bit
// counter jumps from its highest value to its lowest. The expected values near the jump are
// written as distances from these two ends, so the steps across it can be counted by hand.
constexpr TTick kTop = 2147483647;
// Written as a subtraction because 2147483648 does not fit a 32-bit int, even with a minus sign in
// front.
constexpr TTick kBottom = -2147483647 - 1;

TEST(GameTicks, SumsAndDifferencesWrapWithTheCounter) {
    struct TCase {
        TTick Tick;
        std::int32_t Ms;
        TTick Sum;
    };
    // For kTop - 10 plus 100, ten steps reach kTop, the eleventh lands on kBottom and 89 remain.
    for (const TCase& c :
         {TCase{1000, 250, 1250}, TCase{kTop, 1, kBottom}, TCase{kTop - 10, 100, kBottom + 89},
          TCase{kBottom, -1, kTop}, TCase{5, -10, -5}, TCase{0, 0, 0}}) {
        EXPECT_EQ(AddTicks(c.Tick, c.Ms), c.Sum) << c.Tick << " + " << c.Ms;
        EXPECT_EQ(TickDiff(c.Sum, c.Tick), c.Ms) << c.Sum << " - " << c.Tick;
    }
    // 49 steps to kTop, one to kBottom and 50 more make 100. Being evaluated at compile time, it
    // would not build if TickDiff overflowed a signed integer.
    static_assert(TickDiff(kBottom + 50, kTop - 49) == 100, "a span across the wrap keeps its length");
}

TEST(GameTicks, OnlyArmedStampsMoveWithShiftIfArmed) {
    struct TCase {
        TTick Stamp;
        TTick IfArmed;
        TTick Always;
    };
    for (const TCase& c : {TCase{1, 301, 301}, TCase{0, 0, 300}, TCase{-7, -7, 293},
                           TCase{kTop, kBottom + 299, kBottom + 299}}) {
        // Both shifts work on copies, so Armed below still sees the original stamp.
        TTick ifArmed = c.Stamp;
        ShiftIfArmed(ifArmed, 300);
        EXPECT_EQ(ifArmed, c.IfArmed) << c.Stamp;
        TTick always = c.Stamp;
        ShiftTick(always, 300);
        EXPECT_EQ(always, c.Always) << c.Stamp;
        EXPECT_EQ(Armed(c.Stamp), c.Stamp > 0);
    }
}

// A span has passed only once Now lies strictly beyond Stamp + Span, across the wrap too.
TEST(GameTicks, ASpanHasPassedOnlyStrictlyAfterItsEnd) {
    struct TCase {
        TTick Stamp;
        std::int32_t Span;
        TTick Now;
        bool Passed;
    };
    // The wrapped span ends at kBottom + 9: ten steps to kTop, one to kBottom, nine more. That
    // tick itself does not count as passed; the next one does.
    for (const TCase& c : {TCase{1000, 500, 1499, false}, TCase{1000, 500, 1500, false},
                           TCase{1000, 500, 1501, true}, TCase{kTop - 10, 20, kBottom + 9, false},
                           TCase{kTop - 10, 20, kBottom + 10, true}, TCase{1000, 0, 1000, false}}) {
        EXPECT_EQ(Passed(c.Stamp, c.Span, c.Now), c.Passed) << c.Stamp << " + " << c.Span << " at " << c.Now;
    }
}

}  // namespace
}  // namespace zel
