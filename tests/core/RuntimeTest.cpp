/*
 * Checks the scope object that sets up the program's globals (log engine, class registry, volumes,
 * clock) and takes them down again when it is destroyed. Construction runs steps in order, each
 * paired with an undo, and destruction runs the undos in reverse. A probe layer writes its steps
 * to a trace, so the order can be compared as a list. At most one such scope may live at a time,
 * so each test lets its own end before the next begins.
 */
#include "core/ZelRuntime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "core/ZelSound.h"
#include "platform/ZelClock.h"

namespace zel {
namespace {

// The memory log lets a test read the lines back through LogLines.
TZelRuntimeSetup MemorySetup(IClock* Clock = nullptr, bool Install = false) {
    return TZelRuntimeSetup{.Clock = Clock, .InstallClock = Install, .Log = TRuntimeLog::Memory};
}

// A layer above the core one, as the toolkit or the game adds its own: its steps run after the
// core's and are undone before them.
class TProbeRuntime : public TZelCoreRuntime {
public:
    // The core constructor has finished before these steps are added, so they find the registry
    // live. Trace is held by reference and written to by the undo steps, so it must outlive the
    // scope; FailSecond is copied.
    TProbeRuntime(const TZelRuntimeSetup& Setup, std::vector<std::string>& Trace, bool FailSecond)
        : TZelCoreRuntime(Setup) {
        AddStep(
            [&Trace] {
                Trace.push_back(std::string("do first, registry ") + (GlobalClassReg() ? "live" : "gone"));
            },
            [&Trace] {
                Trace.push_back(std::string("undo first, registry ") + (GlobalClassReg() ? "live" : "gone"));
            });
        AddStep(
            [&Trace, FailSecond] {
                // Throws before anything is traced; a step that fails this way does not get its
                // own undo run.
                if (FailSecond) throw std::runtime_error("step failed");
                Trace.push_back("do second");
            },
            [&Trace] { Trace.push_back("undo second"); });
    }
};

TEST(RuntimeScope, CreatesTheGlobalsInOrderAndRemovesThemInReverse) {
    EXPECT_EQ(TZelCoreRuntime::Current(), nullptr);
    // Values unlike the defaults, so that the reset to 100 and 0 shows.
    GlobalMusicVolume = 40;
    g_soundTransitions.DuckStart = 5;
    std::vector<std::string> trace;
    {
        TProbeRuntime runtime(MemorySetup(), trace, false);
        EXPECT_EQ(TZelCoreRuntime::Current(), &runtime);
        ASSERT_NE(GlobalLogEngine(), nullptr);
        ASSERT_NE(GlobalClassReg(), nullptr);
        ASSERT_FALSE(GlobalClassReg()->Classes().empty());
        EXPECT_EQ(GlobalClassReg()->Classes().front()->ClassName(), "TZelObject");
        EXPECT_EQ(GlobalMusicVolume, 100);
        EXPECT_EQ(g_soundTransitions.DuckStart, 0u);
        EXPECT_EQ(g_soundTransitions.ChangeStart, 0xFFFFFFFFu);
        LogError("kept in memory");
        ASSERT_FALSE(runtime.LogLines().empty());
        EXPECT_NE(runtime.LogLines().back().find("ERROR !!! kept in memory"), std::string::npos);
        GlobalSoundVolume = 7;
        // A step added from outside to the live scope is undone first.
        runtime.AddStep({}, [&trace] { trace.push_back("undo outside"); });
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"do first, registry live", "do second", "undo outside",
                                               "undo second", "undo first, registry live"}));
    EXPECT_EQ(TZelCoreRuntime::Current(), nullptr);
    EXPECT_EQ(GlobalLogEngine(), nullptr);
    EXPECT_EQ(GlobalClassReg(), nullptr);
    // The 7 set inside the scope does not survive it.
    EXPECT_EQ(GlobalSoundVolume, 100);
}

TEST(RuntimeScope, AFailedStepUndoesWhatCameBefore) {
    std::vector<std::string> trace;
    // The exception leaves the constructor, so the probe's destructor never runs; the undoing has
    // to come from the core part.
    EXPECT_THROW(TProbeRuntime(MemorySetup(), trace, true), std::runtime_error);
    EXPECT_EQ(trace, (std::vector<std::string>{"do first, registry live", "undo first, registry live"}));
    EXPECT_EQ(TZelCoreRuntime::Current(), nullptr);
    EXPECT_EQ(GlobalLogEngine(), nullptr);
    EXPECT_EQ(GlobalClassReg(), nullptr);
}

TEST(RuntimeScope, OneAtATime) {
    const TZelCoreRuntime first(MemorySetup());
    // The refused second scope must leave the first one's globals in place.
    EXPECT_THROW(TZelCoreRuntime second(MemorySetup()), std::logic_error);
    EXPECT_EQ(TZelCoreRuntime::Current(), &first);
    EXPECT_NE(GlobalLogEngine(), nullptr);
}

TEST(RuntimeScope, InstallsItsClockOnlyWhenAsked) {
    TFakeClock clock(4242);
    for (const bool install : {false, true}) {
        {
            const TZelCoreRuntime runtime(MemorySetup(&clock, install));
            EXPECT_EQ(&Clock() == &clock, install) << install;
            // The log takes its start tick from the given clock even when that clock is not
            // installed globally.
            EXPECT_EQ(runtime.Log().StartTick, 4242u);
        }
        EXPECT_NE(&Clock(), &clock) << install;
    }
}

TEST(RuntimeScope, DiscardedLogKeepsNoLines) {
    const TZelCoreRuntime runtime(TZelRuntimeSetup{.Log = TRuntimeLog::Discard});
    LogError("dropped");
    EXPECT_TRUE(runtime.LogLines().empty());
    // The error is still counted, though its text is dropped.
    EXPECT_EQ(runtime.Log().MainLog->ErrorsCount, 1);
}

}  // namespace
}  // namespace zel
