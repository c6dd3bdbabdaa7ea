/*
 * Runs the game once on a fake clock, with a headless window and display, silent audio and a
 * clipboard in memory. The script, the frames folder and the trace file are dealt with first, so a
 * failure there returns 2 before the game starts. RunGameProgram then takes over and calls back
 * through the three hooks: OnEngine attaches the trace, Events builds the script player on its
 * first call, and OnEnd lets it print the dump topics. The fake clock is shared, so printed times
 * and script times run together.
 */
#include "tools/headless/HeadlessRun.h"

#include <memory>
#include <string>

#include "core/ZelNumbers.h"
#include "game/shell/ZelGameProgram.h"
#include "platform/ZelAudioSilent.h"
#include "platform/ZelClipboard.h"
#include "platform/ZelDisplayHeadless.h"
#include "platform/ZelFiles.h"
#include "platform/ZelGameSystem.h"
#include "platform/ZelHttpFake.h"
#include "platform/ZelWindowHeadless.h"
#include "tools/headless/HeadlessTrace.h"

namespace zel::headless {

namespace {

// The system of a run: the per-user lock, a message box that prints "message <ms> <text>" and is
// closed at once, and a web-address opener that prints "url <ms> <URL>" for an address it would
// open and "url-refused <ms> <text>" for a text it refuses (control characters as \xNN).
class TPrintingGameSystem final : public IGameSystem {
public:
    TPrintingGameSystem(TFakeClock& Clock, const TRunOutput& Output) : clock_(Clock), output_(Output) {}
    bool AnotherCopyRuns(const std::string& PrefDir) override { return lock_.AnotherHolds(PrefDir); }
    void ShowMessage(const std::string& /*Caption*/, const std::string& Text) override {
        // The clock starts at kRunStartTick, so the difference is the run's own time: a box shown
        // 250 ms in prints "message 250" and its text.
        output_.Print("message " + UIntToStr(clock_.TickCount() - kRunStartTick) + " " + Text);
    }
    TOpenUrlResult OpenUrl(const std::string& Url) override {
        const bool openable = OpenableWebAddress(Url);
        output_.Print((openable ? "url " : "url-refused ") + UIntToStr(clock_.TickCount() - kRunStartTick) +
                      " " + EscapeControlCharacters(Url));
        return openable ? TOpenUrlResult::Opened : TOpenUrlResult::Refused;
    }

private:
    TFakeClock& clock_;
    const TRunOutput& output_;
    TInstanceLock lock_;
};

}  // namespace

int RunHeadless(const TOptions& Options, const TRunOutput& Output) {
    TRunScript script;
    if (!Options.ScriptFile.empty()) {
        if (!FileExists(Options.ScriptFile)) {
            Output.Error("cannot read " + Options.ScriptFile);
            return 2;
        }
        script = ReadRunScript(ReadWholeFileText(Options.ScriptFile));
        for (const std::string& error : script.Errors) Output.Error(Options.ScriptFile + ": " + error);
        if (!script.Errors.empty()) return 2;
    }
    if (!Options.FramesOut.empty() && !DirectoryExists(Options.FramesOut) &&
        !ForceDirectories(Options.FramesOut)) {
        Output.Error("cannot make the frames folder " + Options.FramesOut);
        return 2;
    }

    // Without a file the trace writes to standard output; otherwise it starts with no output and
    // OpenFile gives it one. With neither, it stays off unless CountEvents is called.
    THeadlessTrace trace(Options.Trace && Options.TraceFile.empty() ? stdout : nullptr);
    if (Options.Trace && !Options.TraceFile.empty() && !trace.OpenFile(Options.TraceFile)) {
        Output.Error("cannot write the trace file " + Options.TraceFile);
        return 2;
    }

    TFakeClock fake(kRunStartTick);
    if (Options.HasDate) fake.SetNow(Options.Date);
    THeadlessWindow window(&fake);
    THeadlessDisplayOptions displayOptions;
    displayOptions.EagerFrames = Options.EagerFrames;
    THeadlessDisplay display(displayOptions);
    // The audio and the game read this wrapper, which also knows the display and the step per
    // pass; the window and the message printer use the bare fake clock beneath it.
    TRunClock clock(fake, &display, Options.FrameMs);
    const std::unique_ptr<IZelAudio> audio = CreateSilentAudio(clock);
    TMemoryClipboard clipboard;
    TPrintingGameSystem system(fake, Output);
    // No network: every exchange with the score server goes unanswered.
    TFakeHttpTransport http;

    const TGamePlatform platform{&window, &display, audio.get(), &clipboard, &system, &http};
    // Declared out here because the player needs the engine and so is built inside a hook, while
    // OnEnd and the final status need it too. It stays null when the game ends before asking for
    // events.
    std::unique_ptr<TScriptedEvents> events;
    TGameRunOptions run;
    run.Clock = &clock;
    run.FixedSeed = true;
    run.Seed = Options.Seed;
    // A played level counts its events for the RESULT line, written or not.
    if (Options.HasEpisode) trace.CountEvents();
    run.OnEngine = [&](TZelGameEngine& Engine) {
        if (Options.Trace || Options.HasEpisode) Engine.TraceSink = &trace;
    };
    run.OnEnd = [&](TZelGameEngine&) {
        if (events) events->Finish(Options.Dump);
    };
    run.Events = [&](TZelGameEngine& Engine) -> IWindowEvents& {
        if (!events) {
            events =
                std::make_unique<TScriptedEvents>(Engine, window, clock, &display, Options.FramesOut, Output);
            // No value means no time limit, which keeps a run without --max-ms apart from one with
            // --max-ms 0.
            events->Schedule(script,
                             Options.HasMaxMs ? std::optional<std::uint32_t>(Options.MaxMs) : std::nullopt);
            if (Options.HasUntilState) events->EndWhenState(Options.UntilState);
            if (Options.HasEpisode)
                events->StartEpisodeAfterLoading({Options.Episode, Options.Level, Options.StartOnly, &trace});
            if (Options.Autoplay == "greedy") events->PlayGreedy();
        }
        return *events;
    };
    int status = RunGameProgram(platform, Options.Folders, run);
    // A failed frame turns a normal end into 1 but does not hide a status the game itself
    // returned.
    if (status == 0 && events && events->Failures() > 0) status = 1;
    return status;
}

}  // namespace zel::headless
