/*
 * Drives a headless run: a fake clock that follows presented frames, and an event layer that
 * forwards the window's events to the game and adds scripted commands. Schedule places input and
 * commands on the window; Message turns due command codes into entries of a waiting queue, which
 * Idle empties after the game's own pass. Idle also starts the chosen episode, clicks through the
 * windows before the day, lets the bot act and tests for the end state. It moves the clock last,
 * so the work of one pass shares one time unless blocking loops advance it. An End command
 * composes the result that Finish prints after the loop.
 */
#include "tools/headless/HeadlessEvents.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/ZelNumbers.h"
#include "core/ZelPropertyHolder.h"
#include "game/play/GameDescribe.h"
#include "game/play/GameEpisode.h"
#include "game/play/GameLevelStart.h"
#include "game/play/GameTrace.h"
#include "game/play/choice/ChoiceDescribe.h"
#include "game/play/progress/GameShopZones.h"
#include "game/play/progress/ShopScreen.h"
#include "game/shell/ZelDialog.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelHighScores.h"
#include "game/shell/ZelMap.h"
#include "platform/ZelDisplayHeadless.h"
#include "platform/ZelWindowHeadless.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelSurfaceEngine.h"
#include "tools/headless/HeadlessTrace.h"
#include "ui/ZelEventScript.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelInterfaceObject.h"

namespace zel::headless {

namespace {

// The loading window's last step: loading has ended.
constexpr std::int32_t kLoadingDone = 100;

// The windows before the day and their OK buttons; the runner clicks the first OK this long after
// the level start, the next this long after a click.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kDayWindows{{
    {"WBeforeLevel", "WBeforeLevel_BOk"},
    {"WAboutCustomer", "WAboutCustomer_BOK"},
    {"WNewFeature", "WNewFeature_BOK"},
    // The shop-upgrade screen before the level is left buying nothing.
    {"WShopUpgradeHint", "WShopUpgradeHint_BOK"},
    {"WShopUpgrade_HintCleaning", "WShopUpgrade_HintCleaning_BOK"},
    {"WBuyQuestion", "WBuyQuestion_BCancel"},
    {"WVitrine", "WVitrine_BShopUpgrade"},
    {"WShopUpgrade", "WShopUpgrade_BContinue"},
}};
// Both delays are in run time, not real time: at 20 ms a frame, with at most one frame in each
// pass, 500 ms are 25 passes.
constexpr std::uint32_t kFirstDayClickMs = 1000;
constexpr std::uint32_t kNextDayClickMs = 500;

}  // namespace

// ---- The clock

std::uint32_t TRunClock::Follow() {
    // Without a display the count stays 0, so the frame branch is never taken and only repeated
    // reads can move the clock within a pass.
    const int presents = display_ ? display_->Presents() : 0;
    if (presents > seenPresents_) {
        // Every frame of the pass after its first is a turn of a blocking loop.
        const int before = std::max(framesThisPass_ - 1, 0);
        // The first frame of a pass is free because EndPass pays for it. With 20 ms frames, a pass
        // that goes from 0 to 3 frames moves on by 2 x 20 = 40 ms here; one more frame then adds
        // 20 ms.
        framesThisPass_ += presents - seenPresents_;
        const int after = std::max(framesThisPass_ - 1, 0);
        fake_.Advance(static_cast<std::uint32_t>(after - before) * frameMs_);
        readsWithoutFrame_ = 0;
    } else if (++readsWithoutFrame_ > kReadsBeforeStep) {
        // The first 4096 reads in a row without a new frame leave the time alone. The 4097th and
        // each one after it add a frame, until a frame is presented or the pass ends, so a loop
        // that only polls the clock can finish.
        fake_.Advance(frameMs_);
    }
    // A restored display counts its frame again as the same one: the count may go down.
    seenPresents_ = presents;
    const std::uint32_t now = fake_.TickCount();
    // The atomic copy is what other threads get; they see the time of the owner's last read or
    // pass end.
    published_.store(now);
    return now;
}

std::uint32_t TRunClock::TickCount() {
    // Follow changes plain, unlocked fields, so only the owning thread may enter it. A read by the
    // owner counts towards kReadsBeforeStep and can move the time; code that only wants to look at
    // the time asks the fake clock directly.
    return std::this_thread::get_id() == owner_ ? Follow() : published_.load();
}

std::uint64_t TRunClock::PerformanceCounter() {
    const std::uint32_t now = TickCount();
    // The counter is the millisecond tick scaled up, so it agrees with TickCount and moves in
    // whole milliseconds. It goes through TickCount and therefore counts as a read too.
    return static_cast<std::uint64_t>(now) * (fake_.PerformanceFrequency() / 1000);
}

void TRunClock::EndPass() {
    // Frames presented since the last read must be counted while framesThisPass_ still belongs to
    // this pass. After that comes the pass's own frame: one presented frame costs 1 step in all,
    // three cost 2 + 1 = 3.
    Follow();
    fake_.Advance(frameMs_);
    published_.store(fake_.TickCount());
    framesThisPass_ = 0;
    readsWithoutFrame_ = 0;
}

// ---- The events

std::string GameStateName(std::uint8_t State) {
    // The cast picks the overload for TGameState, which gives an empty name for a value it does
    // not know; the number is then printed instead.
    const std::string_view name = GameStateName(static_cast<TGameState>(State));
    return name.empty() ? IntToStr(State) : std::string(name);
}

// The engine is held three ways: as the object that exec calls methods on, as the engine itself
// and as the receiver of window events. Engine, Window, Clock and Display are kept by reference or
// pointer, so they must outlive this object.
TScriptedEvents::TScriptedEvents(TZelGameEngine& Engine, THeadlessWindow& Window, TRunClock& Clock,
                                 const THeadlessDisplay* Display, std::string FramesOut, TRunOutput Output)
    : ExecTarget(&Engine),
      engine_(Engine),
      target_(Engine),
      window_(Window),
      clock_(Clock),
      display_(Display),
      framesOut_(std::move(FramesOut)),
      output_(std::move(Output)) {}

// Script times count from the start of the run: an entry at 1500 falls due at tick 1001500. The
// latest time of input and commands is remembered, because a start-only run must not end before
// it.
void TScriptedEvents::Schedule(const TRunScript& Script, std::optional<std::uint32_t> MaxMs) {
    for (const TTimedInput& e : Script.Events) {
        window_.Schedule(kRunStartTick + e.At, e.Event);
        lastScriptAt_ = std::max(lastScriptAt_, e.At);
    }
    for (const TScriptCommand& command : Script.Commands) lastScriptAt_ = std::max(lastScriptAt_, command.At);
    hasMaxMs_ = MaxMs.has_value();
    // New commands go behind those already held, so message codes given out earlier keep pointing
    // at their own commands.
    const std::size_t first = commands_.size();
    commands_.insert(commands_.end(), Script.Commands.begin(), Script.Commands.end());
    TWindowEvent m;
    m.Kind = TWindowEventKind::Message;
    for (std::size_t i = first; i < commands_.size(); ++i) {
        // The code carries the index into commands_: the third command has index 2 and gets
        // kFirstCommandMessage + 2. Message subtracts the base again, so entries must not be
        // removed or reordered while their messages are pending.
        m.Code = kFirstCommandMessage + static_cast<int>(i);
        window_.Schedule(kRunStartTick + commands_[i].At, m);
    }
    if (MaxMs) {
        m.Code = kEndMessage;
        window_.Schedule(kRunStartTick + *MaxMs, m);
    }
}

// Input and window events go on to the game unchanged; of these handlers only Message and Idle add
// work of their own.
void TScriptedEvents::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    target_.MouseDown(Button, Shift, X, Y);
}
void TScriptedEvents::MouseMove(TShiftState Shift, int X, int Y) { target_.MouseMove(Shift, X, Y); }
void TScriptedEvents::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    target_.MouseUp(Button, Shift, X, Y);
}
void TScriptedEvents::DblClick() { target_.DblClick(); }
void TScriptedEvents::MouseWheel(TShiftState Shift, int WheelDelta, int X, int Y) {
    target_.MouseWheel(Shift, WheelDelta, X, Y);
}
void TScriptedEvents::KeyDown(std::uint16_t Key, TShiftState Shift) { target_.KeyDown(Key, Shift); }
void TScriptedEvents::KeyUp(std::uint16_t Key, TShiftState Shift) { target_.KeyUp(Key, Shift); }
void TScriptedEvents::KeyPress(char16_t Key) { target_.KeyPress(Key); }
void TScriptedEvents::Activate() { target_.Activate(); }
void TScriptedEvents::Deactivate() { target_.Deactivate(); }
void TScriptedEvents::Close() { target_.Close(); }
void TScriptedEvents::Paint() { target_.Paint(); }
void TScriptedEvents::Moved() { target_.Moved(); }

void TScriptedEvents::Message(int Code) {
    const int commands = static_cast<int>(commands_.size());
    // Only the range from the flush code to the last command's code is kept here; a message
    // outside it belongs to the game.
    if (Code < kFlushMessage || Code >= kFirstCommandMessage + commands) {
        target_.Message(Code);
        return;
    }
    // This is the road for when Idle does not run. If Idle has already emptied the queue, the
    // flush finds nothing to run. The end state is tested here as well, since a command may have
    // changed the state.
    if (Code == kFlushMessage) {
        RunWaiting();
        CheckEndState();
        return;
    }
    TScriptCommand command;
    if (Code == kEndMessage || Code == kStartOnlyEndMessage) {
        // Both end messages become an ordinary End command whose name appears in the result, as
        // end=max-ms or end=start-only.
        command.Kind = TCommandKind::End;
        command.Name = Code == kEndMessage ? "max-ms" : "start-only";
    } else {
        command = commands_[static_cast<std::size_t>(Code - kFirstCommandMessage)];
    }
    // The command waits for the end of this pass, when the input of its time has been handled and
    // the frame drawn; without the frame loop, for the next pass.
    waiting_.push_back(std::move(command));
    // One flush serves the whole queue, so only the entry that makes it non-empty pushes one. Once
    // RunWaiting has emptied the queue, the next command pushes a new flush.
    if (waiting_.size() == 1) {
        TWindowEvent flush;
        flush.Kind = TWindowEventKind::Message;
        flush.Code = kFlushMessage;
        window_.Push(flush);
    }
}

// The bot only presses after an episode has been loaded, so without StartEpisodeAfterLoading it
// stays idle.
void TScriptedEvents::PlayGreedy() { bot_ = std::make_unique<TGreedyBot>(engine_); }

// The order matters: the game handles its input and frame first, then commands act on the result,
// and the bot plays only once the windows before the day are done. Presses are scheduled at the
// current tick for the window to deliver, and the clock moves last, after everything has used this
// pass's time.
void TScriptedEvents::Idle() {
    target_.Idle();
    CheckEpisodeStart();
    CheckDayWindows();
    RunWaiting();
    if (bot_ && episodeLoaded_ && !clickingDayWindows_ && !window_.Terminated())
        bot_->AfterPass(RunTime(), presses_);
    presses_.AfterPass([&](const TWindowEvent& E) { window_.Schedule(clock_.Fake().TickCount(), E); });
    CheckEndState();
    clock_.EndPass();
}

// Does nothing without a wanted state, without a game, or once an end is under way. The state is
// sampled after a pass, so one that is entered and left within a single pass goes unnoticed.
void TScriptedEvents::CheckEndState() {
    if (!untilState_ || ending_ || window_.Terminated() || !engine_.Game) return;
    if (engine_.Game->Shell.GameState != *untilState_) return;
    TScriptCommand end;
    end.Kind = TCommandKind::End;
    end.Name = "until-state";
    Run(end);
}

// Called after every pass but does its work once, in the first pass that finds loading at 100
// percent.
void TScriptedEvents::CheckEpisodeStart() {
    if (!episode_ || episodeStarted_ || window_.Terminated() || !engine_.Game) return;
    if (engine_.LastLoadingPercent < kLoadingDone) return;
    // Set before the work, so a start that fails is not tried again.
    episodeStarted_ = true;
    // A negative CurrentState is taken as having no profile: the name is typed into the name
    // window's field and its OK handler called, so the profile comes about by the game's own code.
    if (engine_.Players && engine_.Players->CurrentState < 0) {
        engine_.Host.Widgets().Set("WYourName_EYourName", "Caption", "Headless");
        ExecFormMethod(ExecTarget, "WYourName_BOk_MouseUp");
    }
    TPlayer& player = engine_.Game->Progress.Player;
    player.CurrentEpisod = episode_->Episode;
    player.CurrentLevel = episode_->Level;
    // A profile that owns no station of the boutique plays a later level with the boutique's start
    // stations, as one that came through its first level would.
    if (episode_->Level > 0 && player.Upgrades.empty()) {
        // The episode is loaded before the start stations are set. A profile that already has
        // upgrades keeps them, and level 0 skips this step.
        LoadEpisod(engine_.Play(), EpisodeFileName(episode_->Episode), engine_.ProgramFolder + kLevelsFolder);
        SetStartShopUpgrade(engine_.Play());
    }
    // The profile holds the level as one saved on the way to it: a lost day goes back to it.
    engine_.SavePlayer();
    // The result decides what follows: with false there are no day clicks and no bot, and the
    // result line says loaded=0.
    episodeLoaded_ = PlayBoutiqueFromMap(engine_);
    // A starting boutique (from the second on) waits in its window for the player's Continue.
    if (episodeLoaded_ && episode_->Episode > 1 && episode_->Level == 0 && ExecTarget)
        ExecFormMethod(ExecTarget, "WNewBoutique_BContinue_MouseUp");
    // A level that loads at run time 3000 gets its first click at 4000 at the earliest. A
    // start-only run leaves the windows untouched.
    if (episodeLoaded_ && !episode_->StartOnly) {
        clickingDayWindows_ = true;
        nextDayClick_ = RunTime() + kFirstDayClickMs;
    }
    // The end waits for the later of now and the last script entry: a start at 3000 with a script
    // up to 5000 ends at 5000, with a script up to 1000 at 3000. It is scheduled even when the
    // level failed to load, so such a run ends too.
    if (episode_->StartOnly && !hasMaxMs_) {
        TWindowEvent end;
        end.Kind = TWindowEventKind::Message;
        end.Code = kStartOnlyEndMessage;
        window_.Schedule(kRunStartTick + std::max(RunTime(), lastScriptAt_), end);
    }
}

// Handles at most one click per call and then waits, which gives the game time to close one window
// and open the next.
void TScriptedEvents::CheckDayWindows() {
    if (!clickingDayWindows_ || window_.Terminated() || !engine_.InterfaceEngine || RunTime() < nextDayClick_)
        return;
    // The greedy player buys on the shop-upgrade screen before it leaves it.
    if (bot_ && engine_.Game &&
        (engine_.Game->Shell.GameState == TGameState::Shop ||
         engine_.Game->Shell.GameState == TGameState::Vitrine)) {
        // In these two states the table of windows is never consulted, so the bot alone decides
        // how the shop is left. When it has no press to offer, it is asked again 500 ms later.
        if (const std::optional<TBotPress> press = ShopPress(engine_)) {
            TWindowEvent e;
            e.X = press->At.X;
            e.Y = press->At.Y;
            for (const TWindowEventKind kind :
                 {TWindowEventKind::MouseMove, TWindowEventKind::MouseDown, TWindowEventKind::MouseUp}) {
                e.Kind = kind;
                window_.Schedule(clock_.Fake().TickCount(), e);
            }
        }
        nextDayClick_ = RunTime() + kNextDayClickMs;
        return;
    }
    // With no modal window the name is empty and matches no entry of the table.
    const TZelForm* top = engine_.InterfaceEngine->TopModal();
    const std::string name = top ? top->Name() : std::string();
    const auto window = std::find_if(kDayWindows.begin(), kDayWindows.end(),
                                     [&](const auto& Entry) { return Entry.first == name; });
    // A window outside the table does not stop the clicking by itself; only the GamePlay state
    // does. Until then nextDayClick_ stays as it is, so the check repeats on every pass.
    if (window == kDayWindows.end()) {
        // No window before the day is on top: the day runs, and nothing more is clicked.
        if (engine_.Game && engine_.Game->Shell.GameState == TGameState::GamePlay)
            clickingDayWindows_ = false;
        return;
    }
    const auto* button = dynamic_cast<const TZelInterfaceObject*>(
        engine_.InterfaceEngine->GetObjectByName(std::string(window->second)));
    // A listed window whose button cannot be found ends the clicking for good, which also lets the
    // bot start.
    if (!button) {
        clickingDayWindows_ = false;
        return;
    }
    // The real road of a click: the move that puts the pointer on the button, then press and release.
    TWindowEvent e;
    // The click goes to the middle of the button, in screen coordinates: ScreenX 300 and Width 81
    // give 300 + 40 = 340.
    e.X = button->ScreenX + button->Width / 2;
    e.Y = button->ScreenY + button->Height / 2;
    const std::uint32_t now = clock_.Fake().TickCount();
    for (const TWindowEventKind kind :
         {TWindowEventKind::MouseMove, TWindowEventKind::MouseDown, TWindowEventKind::MouseUp}) {
        e.Kind = kind;
        // All three events carry the same tick, so the click depends on their being delivered in
        // the order they were scheduled.
        window_.Schedule(now, e);
    }
    nextDayClick_ = RunTime() + kNextDayClickMs;
}

// The text starts with a space because it is appended to the result line. Values come from two
// places: totals the game keeps itself, and event counts from the trace.
std::string TScriptedEvents::DayResult() {
    if (!engine_.Game) return {};
    const TGame& game = *engine_.Game;
    const TPlayer& player = game.Progress.Player;
    const auto now = static_cast<std::int32_t>(clock_.Fake().TickCount());
    const std::int64_t spawned = Count("spawn");
    return " day-ms=" + DayMsText(now, game) + " time-left=" + IntToStr(game.Timers.TimeLeft) +
           " spawned=" + IntToStr(spawned) + " entered=" + IntToStr(player.EnteredCount) +
           " served=" + IntToStr(player.LevelPersCount) + " gone=" + IntToStr(player.GoneCount) +
           " revenue=" + IntToStr(player.LevelMoney) + " goal=" + IntToStr(game.Run.Level.Goal) +
           " happy=" + IntToStr(Count("pay:happy")) + " pleased=" + IntToStr(Count("pay:pleased")) +
           " sullen=" + IntToStr(Count("pay:sullen")) + " combo2=" + IntToStr(game.Carrying.Combo2Count) +
           " combo3=" + IntToStr(game.Carrying.Combo3Count) + " discounts=" + IntToStr(Count("discount")) +
           " choices=" + IntToStr(Count("select-ok")) + " score10=" + IntToStr(Count("select-ok:10")) +
           " score5=" + IntToStr(Count("select-ok:5")) + " score3=" + IntToStr(Count("select-ok:3")) +
           " score0=" + IntToStr(Count("select-ok:0"));
}

std::int64_t TScriptedEvents::Count(std::string_view Event) const {
    // Without a trace the count is 0, which looks the same as an event that never happened.
    return episode_ && episode_->Counts ? episode_->Counts->Count(Event) : 0;
}

namespace {

// The widgets of the form, in its order: "<name> x=<screen x> y=<screen y> w=<width> h=<height>
// visible=<True|False>"; nothing for a name that names no form.
void DumpForm(TZelGameEngine& Engine, const std::string& Name, const TRunOutput& Output) {
    if (!Engine.InterfaceEngine) return;
    // The lookup may find a widget that is not a form; the cast turns it away. Only direct
    // children are listed, hidden ones included.
    auto* form = dynamic_cast<TZelForm*>(Engine.InterfaceEngine->GetObjectByName(Name));
    if (!form) return;
    for (const TZelInterfaceObject* child : form->Children)
        Output.Print(child->Name() + " x=" + IntToStr(child->ScreenX) + " y=" + IntToStr(child->ScreenY) +
                     " w=" + IntToStr(child->Width) + " h=" + IntToStr(child->Height) +
                     " visible=" + (child->Visible ? "True" : "False"));
}

// The star bar's surface: its size and how many of its pixels are not fully transparent.
void DumpStarsSurf(TZelGameEngine& Engine, const TRunOutput& Output) {
    const TZelSurface* bar = Engine.SurfaceEngine ? Engine.SurfaceEngine->FindSurface("StarsSurf") : nullptr;
    if (!bar) {
        Output.Print("stars-surf none");
        return;
    }
    // Widened before multiplying, so the product is not formed in int.
    const std::size_t pixels = static_cast<std::size_t>(bar->Width) * static_cast<std::size_t>(bar->Height);
    const std::uint8_t* alpha = bar->AlphaBits();
    // A surface without an alpha plane has no transparent pixels, so all of them count: 100x20
    // gives shown=2000.
    const auto shown = alpha ? std::count_if(alpha, alpha + pixels, [](std::uint8_t A) { return A != 0; })
                             : static_cast<std::ptrdiff_t>(pixels);
    Output.Print("stars-surf " + IntToStr(bar->Width) + "x" + IntToStr(bar->Height) +
                 " shown=" + IntToStr(static_cast<std::int64_t>(shown)));
}

}  // namespace

void TScriptedEvents::Dump(const std::vector<std::string>& Topics) {
    const auto now = static_cast<std::int32_t>(clock_.Fake().TickCount());
    for (const std::string& topic : Topics) {
        // The heading is printed first for every topic, so one that yields nothing still shows
        // that it was asked for. It carries run time, while DescribeGame gets the absolute tick.
        output_.Print("dump " + UIntToStr(RunTime()) + " " + topic);
        if (topic == kLevelStartTopic) {
            std::vector<std::string> lines;
            if (engine_.Game) DescribeLevelStart(*engine_.Game, engine_.Host.Widgets(), lines);
            for (const std::string& line : lines) output_.Print(line);
            if (engine_.Game) DumpStarsSurf(engine_, output_);
            continue;
        }
        if (topic == kHighScoresTopic) {
            std::vector<std::string> lines;
            DescribeHighScores(engine_, lines);
            for (const std::string& line : lines) output_.Print(line);
            continue;
        }
        if (topic == kShopTopic) {
            std::vector<std::string> lines;
            if (engine_.Game) DescribeShop(*engine_.Game, engine_.Host.Widgets(), lines);
            for (const std::string& line : lines) output_.Print(line);
            continue;
        }
        if (topic == kSelectTopic) {
            std::vector<std::string> lines;
            if (engine_.Game) DescribeSelect(*engine_.Game, engine_.Host.Widgets(), lines);
            for (const std::string& line : lines) output_.Print(line);
            continue;
        }
        // Matches the topic's beginning; the rest of the text is the form's name.
        if (topic.rfind(kFormTopic, 0) == 0) {
            DumpForm(engine_, topic.substr(kFormTopic.size()), output_);
            continue;
        }
        if (!engine_.Game) continue;
        std::vector<std::string> lines;
        DescribeGame(*engine_.Game, topic, now, lines);
        for (const std::string& line : lines) output_.Print(line);
    }
}

// The result line comes last. It was composed when the run was ended, while the dump shows the
// game as it is now.
void TScriptedEvents::Finish(const std::vector<std::string>& Topics) {
    Dump(Topics);
    if (!result_.empty()) output_.Print(result_);
}

void TScriptedEvents::RunWaiting() {
    std::vector<TScriptCommand> due;
    // The queue is emptied before anything runs: a command may cause further messages that append
    // to waiting_, which would upset a loop over it. Those newcomers wait for the next call.
    due.swap(waiting_);
    for (const TScriptCommand& command : due) {
        // Once a command has closed the window, the ones behind it are dropped.
        if (window_.Terminated()) return;
        Run(command);
    }
}

// Reads the fake clock directly, so asking for the time never moves it. The subtraction is
// unsigned and needs a fake clock that started at kRunStartTick or later.
std::uint32_t TScriptedEvents::RunTime() const { return clock_.Fake().TickCount() - kRunStartTick; }

// A typical line is "state 2500 GamePlay Shop top=- stack=-": run time, current and previous
// state, the top modal window and all modal windows joined by commas, with a dash for what is
// absent.
std::string TScriptedEvents::StateLine() {
    std::string line = "state " + UIntToStr(RunTime());
    if (engine_.Game) {
        line += " " + GameStateName(StateByte(engine_.Game->Shell.GameState));
        line += " " + GameStateName(StateByte(engine_.Game->Shell.PrevGameState));
    } else {
        line += " - -";
    }
    const TZelForm* top = engine_.InterfaceEngine ? engine_.InterfaceEngine->TopModal() : nullptr;
    line += " top=" + (top ? top->Name() : std::string("-"));
    std::string stack;
    if (engine_.InterfaceEngine)
        for (const TZelForm* form : engine_.InterfaceEngine->ModalList())
            stack += (stack.empty() ? "" : ",") + form->Name();
    line += " stack=" + (stack.empty() ? std::string("-") : stack);
    return line;
}

void TScriptedEvents::Run(const TScriptCommand& Command) {
    switch (Command.Kind) {
        case TCommandKind::Exec:
            ExecFormMethod(ExecTarget, Command.Name);
            break;
        case TCommandKind::Dialog: {
            // As a new game starts its story: a new dialog read from the file and started now.
            const TPlay play = engine_.Play();
            auto dialog = std::make_shared<TDialog>();
            // The level shares ownership before loading starts, so the dialog lives on after this
            // case ends.
            play.Game.Run.Level.Dialog = dialog;
            LoadFromFile(play, *dialog, Command.Name, engine_.ProgramFolder);
            Start(play, *dialog, engine_.CurrentTick);
            // The name loses its last extension: "intro.txt" becomes "intro". Without a dot rfind
            // gives npos and the whole name stays.
            dialog->Name = Command.Name.substr(0, Command.Name.rfind('.'));
            dialog->Kind = 2;
            break;
        }
        case TCommandKind::Snap: {
            const std::string path = framesOut_ + Command.Name + ".png";
            // A missing display and a failed write are treated alike: an error line and one more
            // failure, and the run goes on.
            if (!display_ || !WriteFrameAsPNG(display_->LastFrame(), path)) {
                output_.Error("snap " + Command.Name + ": no frame written to " + path);
                ++failures_;
            }
            break;
        }
        case TCommandKind::State:
            output_.Print(StateLine());
            break;
        case TCommandKind::Press: {
            // The point is worked out now, but the press is only queued; Idle passes it to the
            // window through presses_. A target that is not there prints a line and does not count
            // as a failure.
            const std::optional<TPoint> at = Command.Name == kPressPerson
                                                 ? PersonPressPoint(engine_, Command.X)
                                                 : ZonePressPoint(engine_, Command.X);
            if (at)
                presses_.Add(TBotPress{*at});
            else
                output_.Print("press-missed " + UIntToStr(RunTime()) + " " + Command.Name + " " +
                              IntToStr(Command.X));
            break;
        }
        case TCommandKind::Probe: {
            std::string line =
                "probe " + UIntToStr(RunTime()) + " " + IntToStr(Command.X) + " " + IntToStr(Command.Y);
            const TDisplayFrame* frame = display_ ? &display_->LastFrame() : nullptr;
            if (frame && Command.X < frame->Width && Command.Y < frame->Height) {
                // Pixels lie row by row, three bytes each, with no padding between rows: in a
                // frame 800 wide, X 10 and Y 2 give (2 x 800 + 10) x 3 = 4830.
                const std::size_t at =
                    (static_cast<std::size_t>(Command.Y) * static_cast<std::size_t>(frame->Width) +
                     static_cast<std::size_t>(Command.X)) *
                    3;
                for (std::size_t k = 0; k < 3; ++k) line += " " + IntToStr(frame->Pixels[at + k]);
            } else {
                line += " -";
            }
            output_.Print(line);
            break;
        }
        case TCommandKind::PressWidget: {
            const auto* widget = engine_.InterfaceEngine
                                     ? dynamic_cast<const TZelInterfaceObject*>(
                                           engine_.InterfaceEngine->GetObjectByName(Command.Name))
                                     : nullptr;
            if (widget)
                presses_.Add(TBotPress{WidgetCentre(*widget)});
            else
                output_.Print("press-missed " + UIntToStr(RunTime()) + " widget " + Command.Name);
            break;
        }
        case TCommandKind::Dump: {
            std::vector<std::string> topics;
            std::string error;
            // A topic list that does not parse prints nothing, and the run continues.
            if (ParseDumpTopics(Command.Name, topics, error)) Dump(topics);
            break;
        }
        case TCommandKind::End:
            // The first end counts: the close may take more passes before the loop stops.
            if (std::exchange(ending_, true)) break;
            // Composed before the close below, so it holds the state and the day's figures as they
            // were when the run was ended.
            result_ =
                "RESULT end=" + Command.Name + " ms=" + UIntToStr(RunTime()) + " state=" +
                (engine_.Game ? GameStateName(StateByte(engine_.Game->Shell.GameState)) : std::string("-"));
            if (episode_)
                result_ += " episode=" + IntToStr(episode_->Episode) + " level=" + IntToStr(episode_->Level) +
                           " loaded=" + (episodeLoaded_ ? "1" : "0") + DayResult();
            [[fallthrough]];
        case TCommandKind::Quit:
            // As the close button: the game window handles the close and ends the loop; when it
            // leaves the loop running, the run ends all the same.
            target_.Close();
            // Terminating only when the close did not do it makes sure the loop stops, even if the
            // game answers the close by staying open.
            if (!window_.Terminated()) window_.Terminate();
            break;
    }
}

}  // namespace zel::headless
