// Running a dialog on the recording host with a fake clock of 16 ms frames: the timeline, pauses,
// presses and skips, moves and fades, bubbles' tails, bump pictures, and a dialog freed by its own
// press.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/play/Game.h"
#include "game/play/GameDescribe.h"
#include "game/shell/ZelDialog.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/FakeGameHost.h"

namespace zel {
namespace {

using testing::CapturedLog;
using testing::TFakeGameHost;

// Drives dialogs built from short XML bodies and checks what they leave behind. StartWith loads
// and starts one, Frame moves the clock and ticks the timeline, and Press sends a mouse press; the
// results are read from the dialog, the game's state, or the calls and messages recorded by host
// and log. Event 0 already runs inside Start, so the widgets and pictures it uses must be given to
// the host before. Later events run one after another, once more than their Time has passed since
// the time base.
constexpr TTick kStart = 100000;
constexpr std::int32_t kFrameMs = 16;

class DialogEngine : public ::testing::Test {
protected:
    // The three clocks begin equal, so the first Frame() sees exactly 16 ms since the start and
    // since the last pass.
    DialogEngine() {
        host.Frame = host.System = host.LastPass = kStart;
        game.Shell.GameState = TGameState::Dialog;
        game.Run.Level.Dialog = std::make_shared<TDialog>();
    }
    TDialog& D() { return *game.Run.Level.Dialog; }
    // Reads Body as the children of the dialog's "Dialog" element and starts it now.
    void StartWith(const std::string& Body) {
        host.DataFiles["D.xml"] = "<Dialog>" + Body + "</Dialog>";
        LoadFromFile(play, D(), "D.xml", "");
        Start(play, D(), host.Frame);
    }
    // One frame later: the timeline's tick at the new frame's time.
    void Frame() {
        // LastPass must take the old frame time before the clock moves on. The other way round,
        // the time since the last pass would be 0 instead of 16 ms, and a fade works by that time.
        host.LastPass = host.Frame;
        host.Frame += kFrameMs;
        // A press is timed by System, so keeping it equal to Frame makes a press count from the
        // current frame unless a test moves System itself.
        host.System = host.Frame;
        TickTimer(play, D(), host.Frame);
    }
    void Frames(int Count) {
        for (int i = 0; i < Count; ++i) Frame();
    }
    // The default point is the middle of a pause's default rectangle of 800 by 600 and lies
    // outside the skip buttons the tests place, so a plain press can end a pause but does not
    // skip.
    bool Press(TMouseButton Button, std::int32_t X = 400, std::int32_t Y = 300) {
        return MouseDown(play, D(), Button, 0, X, Y);
    }
    std::vector<std::string> ObjectIds() {
        std::vector<std::string> ids;
        for (const TDialogObject& o : D().Objects) ids.push_back(o.ID);
        return ids;
    }
    // A widget with its place and size.
    void Widget(const std::string& Name, int Left, int Top, int Width, int Height) {
        // Assigning the whole map drops what the widget had before, so a further property such as
        // ParentName, or another Visible, has to be set after this call.
        host.WidgetProperties[Name] = {{"Left", std::to_string(Left)},
                                       {"Top", std::to_string(Top)},
                                       {"Width", std::to_string(Width)},
                                       {"Height", std::to_string(Height)},
                                       {"Visible", "False"}};
    }

    // Members are built in this order: the log captures before anything else exists, and play
    // comes last because it is built from game and host.
    CapturedLog log;
    TGame game;
    TFakeGameHost host;
    TPlay play{game, host};
};

TEST_F(DialogEngine, WithoutEventsTheFirstFrameEndsTheDialog) {
    StartWith("");
    EXPECT_EQ(log.Hints().back(), "TDialog.Start - Done");
    EXPECT_EQ(D().InterfaceClicks, 1);
    EXPECT_EQ(game.Shell.GameState, TGameState::Dialog);
    Frame();
    EXPECT_EQ(game.Shell.GameState, TGameState::AfterDialog);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DialogEngine, StartRunsEventZeroAndDisablesTheMenuButton) {
    host.WidgetProperties["WGame_BMenu"] = {{"Enabled", "True"}};
    // Both events carry a Time of 5 s, yet a is made at once: Start runs event 0 whatever its
    // time, and b waits.
    StartWith(R"(<CreatePicture ID="a" Time="5000"/><CreatePicture ID="b" Time="5000"/>)");
    EXPECT_EQ(ObjectIds(), std::vector<std::string>{"a"});
    EXPECT_EQ(D().Current, 0);
    EXPECT_EQ(host.WidgetProperties["WGame_BMenu"]["Enabled"], "False");
}

TEST_F(DialogEngine, EventsDueInOneFrameRunInFileOrder) {
    // Start uses up the Other, so the timed events begin at index 1. After 16 ms both a (10) and b
    // (5) are due, and a comes first although its time is the later one.
    StartWith(R"(<Other/><CreatePicture ID="a" Time="10"/><CreatePicture ID="b" Time="5"/>
<CreatePicture ID="c" Time="16"/>)");
    Frame();
    // Strictly greater: 16 ms have passed, the event at 16 waits for the next frame.
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(D().Current, 2);
    Frame();
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(game.Shell.GameState, TGameState::Dialog);
    Frame();
    EXPECT_EQ(game.Shell.GameState, TGameState::AfterDialog);
}

TEST_F(DialogEngine, AnEventAtTimeZeroAfterATimedPauseRunsAFrameLater) {
    // At 16 ms the pause of 5 ms is over and the time base moves to this frame. For a, 0 ms have
    // then passed, which is not more than its Time of 0, so it waits for the next tick.
    StartWith(R"(<Other/><Pause Time="5"/><CreatePicture ID="a"/>)");
    Frame();
    EXPECT_EQ(D().Current, 1);
    EXPECT_EQ(D().TimeBase, host.Frame);
    EXPECT_TRUE(D().Objects.empty());
    Frame();
    EXPECT_EQ(ObjectIds(), std::vector<std::string>{"a"});
}

TEST_F(DialogEngine, APauseAtTimeZeroAsTheFirstEventHolds) {
    StartWith(R"(<Pause Mouse="Left"/><CreatePicture ID="a"/>)");
    Frames(200);
    EXPECT_EQ(D().Current, 0);
    EXPECT_TRUE(D().Objects.empty());
    EXPECT_EQ(game.Shell.GameState, TGameState::Dialog);
}

TEST_F(DialogEngine, APressEndingAPauseSkipsTheNextEventAndTimesTheOneAfterFromThePress) {
    // The press makes Current 1, which counts the event after the pause as done though it never
    // ran. The next to run is event 2, with its 100 ms counted from the press.
    StartWith(R"(<Pause Mouse="Left"/><CreatePicture ID="unrun"/><CreatePicture ID="b" Time="100"/>)");
    Frames(3);
    host.System = host.Frame + 5;  // the press comes between two frames
    const TTick pressed = host.System;
    EXPECT_FALSE(Press(TMouseButton::mbLeft));
    EXPECT_EQ(D().Current, 1);
    EXPECT_EQ(D().TimeBase, pressed);
    // The frames fall 11, 27, 43, 59, 75 and 91 ms after the press without b; the next one, at 107
    // ms, is the first past 100.
    while (host.Frame + kFrameMs - pressed <= 100) {
        Frame();
        EXPECT_TRUE(D().Objects.empty());
    }
    Frame();
    EXPECT_EQ(ObjectIds(), std::vector<std::string>{"b"});
}

TEST_F(DialogEngine, ASkipWithoutEndForSkipRunsTheEventsAfterTheFirstAgain) {
    Widget("WGame_BSkip", 10, 20, 50, 30);
    StartWith(R"(<CreateButton InterfaceObject="WGame_BSkip" Visible="True"/><CreatePicture ID="a"/>)");
    ASSERT_EQ(D().Objects.size(), 1u);
    EXPECT_EQ(D().Objects[0].ButtonRect, (TRect{10, 20, 60, 50}));
    Frame();
    EXPECT_EQ(D().Current, 1);
    EXPECT_FALSE(Press(TMouseButton::mbLeft, 60, 50));  // the rectangle's edges belong to it
    // Without an EndForSkip the skip target is 0. Event 0 itself does not run again, as the tick
    // goes on with event 1: the button stays single and a is made twice.
    EXPECT_EQ(D().Current, 0);
    Frame();
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"", "a", "a"}));
}

TEST_F(DialogEngine, ASkipGoesOnFromTheLastEndForSkip) {
    Widget("WMap_BSkip", 0, 0, 10, 10);
    StartWith(R"(<CreateButton InterfaceObject="WMap_BSkip"/><Pause Mouse="Left"/><CreatePicture ID="never"/>
<EndForSkip/><CreatePicture ID="after"/>)");
    Frame();
    // The point lies in the pause's default rectangle too, but the skip wins: ending the pause
    // would give 2, the skip gives 3, the index of EndForSkip.
    EXPECT_FALSE(Press(TMouseButton::mbLeft, 5, 5));
    EXPECT_EQ(D().Current, 3);
    Frame();
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"", "after"}));
}

TEST_F(DialogEngine, APauseTakesTheButtonsItNamesInItsRectangle) {
    struct TCase {
        const char* Pause;
        TMouseButton Button;
        TPoint At;
        bool Ends;
    };
    // The default rectangle reaches to 800,600 with its edges included, so 801 is outside. A pause
    // with SelectOnFish 0 does not take the left press even though its Mouse names that button.
    const std::vector<TCase> cases = {
        {R"(<Pause Mouse="Right Left"/>)", TMouseButton::mbRight, {400, 300}, true},
        {R"(<Pause Mouse="Right Left"/>)", TMouseButton::mbLeft, {800, 600}, true},
        {R"(<Pause Mouse="Right Left"/>)", TMouseButton::mbMiddle, {400, 300}, false},
        {R"(<Pause Mouse="Left"/>)", TMouseButton::mbLeft, {801, 300}, false},
        {R"(<Pause/>)", TMouseButton::mbLeft, {400, 300}, false},
        {R"(<Pause Mouse="Left" SelectOnFish="0"/>)", TMouseButton::mbLeft, {400, 300}, false},
        {R"(<Pause Mouse="Left" MouseDownRect="10,10,20,20"/>)", TMouseButton::mbLeft, {10, 20}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Pause) + " button " + std::to_string(static_cast<int>(c.Button)));
        game.Run.Level.Dialog = std::make_shared<TDialog>();
        StartWith(std::string(c.Pause) + "<Other/><Other/>");
        Frame();
        EXPECT_FALSE(Press(c.Button, c.At.X, c.At.Y));
        EXPECT_EQ(D().Current, c.Ends ? 1 : 0);
    }
}

TEST_F(DialogEngine, APauseThatTakesNoPressEndsOnlyBySkipping) {
    Widget("WGame_BSkip", 0, 0, 10, 10);
    StartWith(R"(<CreateButton InterfaceObject="WGame_BSkip"/><Pause/><Other/><EndForSkip/><Other/>)");
    Frames(3);
    EXPECT_EQ(D().Current, 1);
    EXPECT_FALSE(Press(TMouseButton::mbLeft));
    EXPECT_EQ(D().Current, 1);
    EXPECT_FALSE(Press(TMouseButton::mbLeft, 3, 3));
    EXPECT_EQ(D().Current, 3);
}

TEST_F(DialogEngine, AnotherButtonGivesTrueAndMayEndAPause) {
    Widget("WGame_BNext", 100, 100, 40, 20);
    host.WidgetProperties["WGame_BNext"]["ParentName"] = "WGame";
    Widget("WGame", 200, 10, 400, 300);
    StartWith(R"(<CreateButton InterfaceObject="WGame_BNext"/><Pause Mouse="Left"/><Other/><Other/>)");
    // The button's place is relative to its parent: 200 + 100 and 10 + 100 give the corner
    // 300,110, and the size gives 340,130.
    EXPECT_EQ(D().Objects[0].ButtonRect, (TRect{300, 110, 340, 130}));
    Frame();
    ASSERT_EQ(D().Current, 1);
    EXPECT_TRUE(Press(TMouseButton::mbLeft, 320, 120));
    EXPECT_EQ(D().Current, 2);
    EXPECT_FALSE(Press(TMouseButton::mbLeft, 10, 10));
}

TEST_F(DialogEngine, APressOnATimedPauseStillToComePassesOverItsWait) {
    StartWith(R"(<Other/><Pause Time="5000" Mouse="Left"/><CreatePicture ID="a"/><CreatePicture ID="b"/>)");
    Frame();
    EXPECT_EQ(D().Current, 0);
    // The pause at index 1 is still 5 s away, but the press ends it in advance. Current goes from
    // 0 to 2, so a is passed over just as if the pause had been reached.
    EXPECT_FALSE(Press(TMouseButton::mbLeft));
    EXPECT_EQ(D().Current, 2);
    Frame();
    EXPECT_EQ(ObjectIds(), std::vector<std::string>{"b"});
}

TEST_F(DialogEngine, APressFromTheShopReachesTheInterfaceAndFromTheFloorTheShopsHandlers) {
    game.Shell.PrevGameState = TGameState::Shop;
    StartWith(R"(<Pause Mouse="Left"/><Pause Mouse="Right"/><Other/><Other/>)");
    Press(TMouseButton::mbLeft, 7, 8);
    EXPECT_EQ(std::count(host.Calls.begin(), host.Calls.end(), "Interface press 0 shift 0 at 7,8"), 1);
    game.Shell.PrevGameState = TGameState::GamePlay;
    D().Current = 1;
    Press(TMouseButton::mbRight, 7, 8);
    EXPECT_EQ(D().Current, 2);
    EXPECT_EQ(std::count(host.Calls.begin(), host.Calls.end(), "Interface press 0 shift 0 at 7,8"), 1);
}

TEST_F(DialogEngine, AMoveGoesByTheFrameTimeAndSnapsToItsEnd) {
    StartWith(R"(<CreatePicture ID="p" Visible="True"/>
<ChangePicture ID="p" PosFrom="0,0" PosTo="100,0" Duration="1000"/>)");
    Frame();  // the move starts: it counts from the time base, the start
    ASSERT_EQ(D().Objects[0].Moving, 1);
    std::int32_t before = 0;
    while (host.Frame - kStart < 500) Frame();
    EXPECT_NEAR(D().Objects[0].X, 50, 2);
    while (D().Objects[0].Moving) {
        before = D().Objects[0].X;
        Frame();
    }
    EXPECT_EQ(D().Objects[0].X, 100);
    // The end is a jump: a frame moves the picture only 1.6 pixels, yet it goes from about 89
    // straight to 100, and so arrives before the full second is over.
    EXPECT_LE(before, 90);
    EXPECT_GE(before, 88);
    EXPECT_LT(host.Frame - kStart, 1000);
}

TEST_F(DialogEngine, AMoveOfNoDurationFailsItsChangeAndStandsAtItsTargetAFrameLater) {
    StartWith(R"(<CreatePicture ID="p"/>
<ChangePicture ID="p" PosTo="100,40" Duration="0" AlphaFrom="0" AlphaTo="255"/>)");
    Frame();
    // The failure keeps the fade of the same event from starting. The move still has its target,
    // so the next tick puts the picture there and ends the move.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"TDialog.ChangePicture (0, 1)"});
    EXPECT_EQ(D().Objects[0].Fading, 0);
    Frame();
    EXPECT_EQ(D().Objects[0].X, 100);
    EXPECT_EQ(D().Objects[0].Y, 40);
    EXPECT_EQ(D().Objects[0].Moving, 0);
}

TEST_F(DialogEngine, AFadeOvershootingInALongFrameStaysAtFullOpacity) {
    StartWith(
        R"(<CreatePicture ID="p"/><ChangePicture ID="p" AlphaFrom="0" AlphaTo="100" Duration="1000"/>)");
    Frame();
    ASSERT_EQ(D().Objects[0].Fading, 1);
    // The last pass lies 5 s back: about 500 opacity steps in one frame, long before the fade's end.
    host.LastPass = host.Frame - 5000;
    // Frame() would set LastPass again and close the gap, so the clock is moved by hand. Opacity
    // rises 0.1 a millisecond, and 5016 ms give about 501, which is held at 255 and not at
    // AlphaTo.
    host.Frame += kFrameMs;
    TickTimer(play, D(), host.Frame);
    EXPECT_EQ(D().Objects[0].Alpha, 255);
    EXPECT_EQ(D().Objects[0].Fading, 1);
}

TEST_F(DialogEngine, ABubblesTailStandsAtItsCornerAndShowsOnceTheBubbleHasGrown) {
    Widget("WBubble", 0, 0, 200, 80);
    host.Surfaces["W_RT.png"] = {20, 20};
    StartWith(R"(<ChangeInterfaceObject InterfaceObject="WBubble" Pos="300,100" Visible="True" Corner="RT"
PictureOutputMode="omEffect"/><ChangeInterfaceObject InterfaceObject="WBubble" Visible="False" Corner="RT"
Time="1000"/>)");
    ASSERT_EQ(ObjectIds(), (std::vector<std::string>{"WBubble", "WBubble_"}));
    // This reference points into Objects, and the second event takes the tail out of them, so it
    // may be read only before that event runs.
    const TDialogObject& tail = D().Objects[1];
    EXPECT_EQ(tail.FileName, "W_RT.png");
    EXPECT_EQ((TPoint{tail.X, tail.Y}), (TPoint{515, 100}));
    EXPECT_EQ(tail.ShowFrom, kStart + 500);
    EXPECT_EQ(host.WidgetProperties["WBubble"]["Left"], "300");
    EXPECT_EQ(host.WidgetProperties["WBubble"]["Visible"], "True");
    const auto drawn = [&] {
        host.Calls.clear();
        Draw(play, D(), "MemorySurface");
        return std::count(host.Calls.begin(), host.Calls.end(),
                          "Draw W_RT.png on MemorySurface at 515,100 alpha 255");
    };
    host.Frame = kStart + 500;
    EXPECT_EQ(drawn(), 0);
    host.Frame = kStart + 501;
    EXPECT_EQ(drawn(), 1);
    while (D().Current < 1) Frame();
    // The hiding event runs at 1013 ms, the first frame past 1000 counting from 501 in steps of
    // 16. It removes the tail's object but not the bubble's.
    EXPECT_EQ(ObjectIds(), std::vector<std::string>{"WBubble"});
    EXPECT_EQ(host.WidgetProperties["WBubble"]["Visible"], "False");
}

TEST_F(DialogEngine, ACaptionCopiedIntoATypingLabelTellsWhenItsTypingEnds) {
    Widget("WLabel", 0, 0, 100, 50);
    host.WidgetProperties["WLabel"]["Visible"] = "True";
    host.WidgetProperties["WResource_LText"] = {{"Caption", "Hello"}};
    host.TypingSpans["WLabel"] = 750;
    StartWith(R"(<ChangeInterfaceObject InterfaceObject="WLabel" Caption="WResource_LText"/>)");
    EXPECT_EQ(host.WidgetProperties["WLabel"]["Caption"], "Hello");
    EXPECT_EQ(game.Shell.DialogTextRunning, 1);
    EXPECT_EQ(game.Shell.DialogTextEnd, kStart + 750);
}

TEST_F(DialogEngine, TheBumpPictureScrollsOnePixelEverySixtyMilliseconds) {
    host.PictureFiles = {{"height.png", {800, 600}}, {"light.png", {800, 600}}};
    StartWith(R"(<CreateBump ID="b" FileName="height.png" BlikName="light.png"/>
<ChangePicture ID="b" Visible="True" Type="Bump"/>)");
    Frame();
    ASSERT_EQ(D().Objects[0].Visible, 1);
    EXPECT_EQ(std::count(host.Calls.begin(), host.Calls.end(), "Time calibrate"), 1);
    // The offset is the tick divided by 60, wrapped at the picture's height of 600: 36060 / 60 is
    // 601, which leaves 1, and 72000 / 60 is 1200, which leaves 0. The dialog's start plays no
    // part.
    for (const auto& [tick, offset] :
         std::vector<std::pair<TTick, int>>{{36000, 0}, {36060, 1}, {72000, 0}}) {
        host.Frame = tick;
        host.Calls.clear();
        Draw(play, D(), "MemorySurface");
        EXPECT_EQ(std::count(host.Calls.begin(), host.Calls.end(),
                             "Draw tile height.pngBasic on height.png offset 0," + std::to_string(offset)),
                  1)
            << tick;
        EXPECT_EQ(std::count(host.Calls.begin(), host.Calls.end(),
                             "Draw height.pngbuffer on MemorySurface at 0,0 alpha 255"),
                  1);
    }
}

TEST_F(DialogEngine, ADialogFreedByThePressItPassesOnStaysAliveUntilThePressIsOver) {
    game.Shell.PrevGameState = TGameState::Shop;
    StartWith(R"(<Pause Mouse="Left"/><Other/><Other/>)");
    const std::weak_ptr<TDialog> watch = game.Run.Level.Dialog;
    // The host calls this in the middle of the press, so the level's pointer is dropped while
    // MouseDown still works on the dialog it got by reference. MouseDown therefore has to hold the
    // dialog itself until it returns.
    host.OnPress = [&] { Destroy(play); };
    EXPECT_FALSE(MouseDown(play, D(), TMouseButton::mbLeft, 0, 5, 5));
    EXPECT_EQ(game.Run.Level.Dialog, nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST_F(DialogEngine, TheDumpShowsTheDialogItsEventsAndItsObjects) {
    std::vector<std::string> lines;
    game.Run.Level.Dialog.reset();
    ASSERT_TRUE(DescribeGame(game, "dialog", 0, lines));
    EXPECT_EQ(lines, std::vector<std::string>{"dialog none"});
    game.Run.Level.Dialog = std::make_shared<TDialog>();
    StartWith(
        R"(<CreatePicture ID="a" FileName="a.png" Pos="3,4" Visible="True"/><Pause Mouse="Left" Time="7"/>)");
    D().Name = "Dialog_Story_1";
    D().Kind = 2;
    lines.clear();
    ASSERT_TRUE(DescribeGame(game, "dialog", 0, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "dialog name=Dialog_Story_1 file=D.xml kind=2 current=0 timebase=100000 skip=0",
                         "events 2",
                         "event 0 tag=CreatePicture time=0 id=a file=a.png pos=3,4 visible=1",
                         "event 1 tag=Pause time=7 mouse=Left",
                         "objects 1",
                         "object 0 kind=0 id=a file=a.png x=3 y=4 alpha=0 visible=1 moving=0 fading=0",
                     }));
}

TEST_F(DialogEngine, TheTraceTellsTheStartTheEventsTheResumeTheSkipAndTheEnd) {
    host.Tracing = true;
    Widget("WGame_BSkip", 0, 0, 10, 10);
    StartWith(R"(<CreateButton InterfaceObject="WGame_BSkip"/><Pause Mouse="Left"/><Other/><EndForSkip/>)");
    Frame();
    Press(TMouseButton::mbLeft);
    Press(TMouseButton::mbLeft, 5, 5);
    Frame();
    std::vector<std::string> events;
    for (const std::string& line : host.TraceLines) events.push_back(line.substr(line.find("day-ms=- ") + 9));
    // Event 2 has no dialog-event line because the press passed over it. The skip then leads to 3,
    // the last index, so the next tick ends the dialog.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "dialog-start name=- file=D.xml kind=0",
                          "dialog-event index=0 tag=CreateButton",
                          "dialog-event index=1 tag=Pause",
                          "dialog-resume index=2",
                          "dialog-skip from=2 to=3",
                          "dialog-end name=-",
                      }));
}

}  // namespace
}  // namespace zel
