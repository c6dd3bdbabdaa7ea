#pragma once
// The clock and the window events of a headless run.
//
// TRunClock is the program's clock: the window's fake clock, moved on by --frame-ms at the end of
// every pass of the frame loop and, within one pass, by --frame-ms for every presented frame after
// the first, so that a blocking loop that presents frames until a time has passed (a cross-fade,
// the loading bar) sees that time pass. A loop that waits on the clock without presenting sees it
// move on by --frame-ms per read once it has read it kReadsBeforeStep times without a frame.
// Only the thread that made the clock moves it; other threads (the score server's connection) read
// the time it last gave out.
//
// TScriptedEvents stands between the window and the game window: it forwards every event, and runs
// the script's commands after the pass that delivers the input of their time. Each command is
// scheduled on the window as a message of its own, so that it falls due on the window's clock like
// the input does, whether the frame loop runs or waits (the window without the focus).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/play/GameState.h"
#include "platform/ZelClock.h"
#include "platform/ZelWindow.h"
#include "tools/headless/HeadlessGreedy.h"
#include "tools/headless/HeadlessScript.h"

namespace zel {
class THeadlessDisplay;
class THeadlessWindow;
class TZelGameEngine;
class TZelPersistent;
}  // namespace zel

namespace zel::headless {

class THeadlessTrace;

inline constexpr std::uint32_t kRunStartTick = 1000000;

class TRunClock final : public IClock {
public:
    static constexpr std::uint32_t kReadsBeforeStep = 4096;

    // Display: whose presents count as frames; none: reads alone move the clock within a pass.
    TRunClock(TFakeClock& Fake, const THeadlessDisplay* Display, std::uint32_t FrameMs)
        : fake_(Fake),
          display_(Display),
          frameMs_(FrameMs),
          owner_(std::this_thread::get_id()),
          published_(Fake.TickCount()) {}

    std::uint32_t TickCount() override;
    std::uint64_t PerformanceCounter() override;
    std::uint64_t PerformanceFrequency() override { return fake_.PerformanceFrequency(); }
    DateTime Now() override { return fake_.Now(); }

    // The pass has ended: the clock moves on by one frame and the pass's frames count afresh.
    void EndPass();
    TFakeClock& Fake() { return fake_; }

private:
    // The owner's read: the clock follows the frames, then gives out its time.
    std::uint32_t Follow();

    TFakeClock& fake_;
    const THeadlessDisplay* display_;
    std::uint32_t frameMs_;
    int seenPresents_ = 0;
    int framesThisPass_ = 0;
    std::uint32_t readsWithoutFrame_ = 0;
    std::thread::id owner_;
    std::atomic<std::uint32_t> published_;
};

// Where the commands' lines go: standard output and standard error in the program.
struct TRunOutput {
    std::function<void(const std::string&)> Print;
    std::function<void(const std::string&)> Error;
};

// The boutique and level the run plays once loading has ended.
struct TEpisodeStart {
    std::int32_t Episode = 0;
    std::int32_t Level = 0;
    bool StartOnly = false;                  // the level is loaded and started, not played on
    const THeadlessTrace* Counts = nullptr;  // the run's event counts, for the RESULT line
};

class TScriptedEvents final : public IWindowEvents {
public:
    // Display: the presented frame of snap and probe; none: they find no frame. FramesOut: the
    // folder of snap's files, ending in "/", or empty for the current folder.
    TScriptedEvents(TZelGameEngine& Engine, THeadlessWindow& Window, TRunClock& Clock,
                    const THeadlessDisplay* Display, std::string FramesOut, TRunOutput Output);

    // Schedules the script's input and commands at their times after kRunStartTick, then, when
    // MaxMs is given, the end of the run (a close, as quit does) at MaxMs. Without MaxMs a
    // --start-only run ends once the level has started and the script's last line has run.
    void Schedule(const TRunScript& Script, std::optional<std::uint32_t> MaxMs);
    // Ends the run, as MaxMs does, at the end of the first pass whose game is in the state State.
    void EndWhenState(TGameState State) { untilState_ = State; }
    // At the end of the pass in which loading ends: the current profile (a new "Headless" one
    // when there is none, as the name window makes it) plays Start's boutique and level from the
    // map, and a starting boutique's window is continued as a player would.
    void StartEpisodeAfterLoading(const TEpisodeStart& Start) { episode_ = Start; }
    // After the windows before the day, the greedy bot plays it (--autoplay greedy).
    void PlayGreedy();
    // The run's window loop is over: prints the topics of Dump, then the RESULT line when --max-ms
    // or the end state ended the run.
    void Finish(const std::vector<std::string>& Dump);

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void MouseWheel(TShiftState Shift, int WheelDelta, int X, int Y) override;
    void KeyDown(std::uint16_t Key, TShiftState Shift) override;
    void KeyUp(std::uint16_t Key, TShiftState Shift) override;
    void KeyPress(char16_t Key) override;
    void Activate() override;
    void Deactivate() override;
    void Close() override;
    void Paint() override;
    void Moved() override;
    void Message(int Code) override;
    void Idle() override;

    // Runs one command now.
    void Run(const TScriptCommand& Command);
    // The line state prints (without its line end).
    std::string StateLine();
    // Frames that snap could not write.
    int Failures() const { return failures_; }

    // What exec calls the published methods of: the game window.
    TZelPersistent* ExecTarget;

private:
    // The private messages: the flush of waiting commands, the end of the run, then one per command.
    static constexpr int kFlushMessage = 0x51480000;
    static constexpr int kEndMessage = kFlushMessage + 1;
    static constexpr int kStartOnlyEndMessage = kFlushMessage + 2;
    static constexpr int kFirstCommandMessage = kFlushMessage + 3;

    std::uint32_t RunTime() const;
    void RunWaiting();
    void Dump(const std::vector<std::string>& Topics);
    // After a pass: ends the run when the game has come to the end state.
    void CheckEndState();
    // After a pass: plays the episode of the command line once loading has ended.
    void CheckEpisodeStart();
    // After a pass: clicks the OK of the window before the day on top when its time has come.
    void CheckDayWindows();
    // The RESULT line's values of the played level.
    std::string DayResult();
    // The played level's trace events named Event (as THeadlessTrace counts them).
    std::int64_t Count(std::string_view Event) const;

    TZelGameEngine& engine_;
    IWindowEvents& target_;
    THeadlessWindow& window_;
    TRunClock& clock_;
    const THeadlessDisplay* display_;
    std::string framesOut_;
    TRunOutput output_;
    std::vector<TScriptCommand> commands_;
    std::vector<TScriptCommand> waiting_;
    int failures_ = 0;
    std::optional<TGameState> untilState_;
    bool ending_ = false;
    std::string result_;  // the RESULT line of an ended run; empty when none ended it
    std::optional<TEpisodeStart> episode_;
    bool episodeStarted_ = false;
    bool episodeLoaded_ = false;
    // The windows before the day are being clicked through; the next click's run time.
    bool clickingDayWindows_ = false;
    bool hasMaxMs_ = false;
    std::uint32_t lastScriptAt_ = 0;  // the time of the script's last input or command
    std::uint32_t nextDayClick_ = 0;
    // The presses of the script's press lines and of the bot, given as window input.
    TPressSequence presses_;
    std::unique_ptr<TGreedyBot> bot_;
};

// The name of a screen state as GameState.h spells it; the number for a value without a state.
std::string GameStateName(std::uint8_t State);

}  // namespace zel::headless
