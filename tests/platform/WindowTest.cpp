/*
 * Runs the headless window and the SDL window through their event loops and compares what reaches
 * the handlers, and in what order. A recorder turns callbacks into short texts and can also act on
 * the window from inside a handler, by posting, switching idle off or ending the loop. Headless
 * tests move a fake clock instead of waiting. SDL tests use the dummy video driver and push events
 * into SDL's own queue, except the last, which asks for a display that cannot be opened.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ZelClock.h"
#include "platform/ZelWindowHeadless.h"
#include "platform/ZelWindowSDL.h"
#include "tests/platform/SanitizerSuppressions.h"

namespace zel {
namespace {

// Writes down what arrives, as short texts.
class Recorder : public IWindowEvents {
public:
    // The text is the button's number, the shift state and then the point, so a plain click at 5,6
    // with button 0 reads "down 0 0 5,6".
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
        Add("down " + std::to_string(int(b)) + " " + std::to_string(s) + " " + Point(x, y));
    }
    void MouseMove(TShiftState s, int x, int y) override {
        Add("move " + std::to_string(s) + " " + Point(x, y));
    }
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
        Add("up " + std::to_string(int(b)) + " " + std::to_string(s) + " " + Point(x, y));
    }
    void DblClick() override { Add("dblclick"); }
    void MouseWheel(TShiftState, int delta, int x, int y) override {
        Add("wheel " + std::to_string(delta) + " " + Point(x, y));
    }
    void KeyDown(std::uint16_t key, TShiftState s) override {
        Add("keydown " + std::to_string(key) + " " + std::to_string(s));
    }
    void KeyUp(std::uint16_t key, TShiftState) override { Add("keyup " + std::to_string(key)); }
    void KeyPress(char16_t c) override { Add("press " + std::to_string(int(c))); }
    void Moved() override { Add("moved"); }
    void Activate() override { Add("activate"); }
    void Deactivate() override { Add("deactivate"); }
    // Only a recorder that was given a window ends the loop here; without one the close is just
    // written down.
    void Close() override {
        Add("close");
        if (window) window->Terminate();
    }
    // Codes 1 and 7 make the handler act on the window: 1 posts a second message while the first
    // is being handled, 7 ends the loop. Other codes are only recorded.
    void Message(int code) override {
        Add("message " + std::to_string(code));
        if (code == 1 && window) window->Post(2);  // posted from a handler: the next pass
        if (code == 7 && window) window->Terminate();
    }
    void Idle() override {
        // The time comes from the program's clock, not the window's, so a test that compares idle
        // texts has to install its fake clock with SetClock.
        Add("idle " + std::to_string(GetTickCount()));
        // The count is raised first, so a value of 2 switches idle off during the second idle
        // call. The default of -1 is not met by a count that rises from 1.
        if (++idles == stopAfterIdles && window) window->SetIdle(false);
    }

    std::vector<std::string> log;
    // Not owned. A test sets it when the handlers are to act on the window, and the window must
    // then outlive the run.
    IWindow* window = nullptr;
    int idles = 0;
    int stopAfterIdles = -1;

private:
    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void Add(const std::string& s) { log.push_back(s); }
};

// An event of the given kind with its other fields at their defaults; callers fill in what the
// kind needs.
TWindowEvent Ev(TWindowEventKind kind) {
    TWindowEvent e;
    e.Kind = kind;
    return e;
}

TEST(WindowHeadless, TimedEventsPostedMessagesAndIdlePasses) {
    TFakeClock clock(1000000);
    // The window and the program share one fake clock here, so the idle texts show the same time
    // by which scheduled events fall due.
    SetClock(&clock);
    THeadlessWindow window(&clock);
    std::string error;
    ASSERT_TRUE(window.Create("Quenlow", 800, 600, error));
    Recorder r;
    r.window = &window;
    TWindowEvent click = Ev(TWindowEventKind::MouseDown);
    click.X = 5;
    click.Y = 6;
    // Scheduled first although it is due last: delivery must follow the due time, and the order of
    // the calls only among equal times.
    window.Schedule(1000500, Ev(TWindowEventKind::Close));
    window.Schedule(1000100, click);
    window.Schedule(1000100, Ev(TWindowEventKind::Activate));  // same time: after the click
    window.Push(Ev(TWindowEventKind::Deactivate));
    window.Post(1);
    // The first pass delivers the pushed event, message 1 and an idle call. Message 2, posted
    // during that pass, comes in the second, whose idle call switches idle off.
    r.stopAfterIdles = 2;
    window.SetIdle(true);
    window.Run(r);
    // Idle passes while the handler is on, then the loop waits for the timed events, moving
    // the fake clock on to them.
    const std::vector<std::string> expected = {
        "deactivate",   "message 1",    "idle 1000000", "message 2",
        "idle 1000000", "down 0 0 5,6", "activate",     "close",
    };
    EXPECT_EQ(r.log, expected);
    EXPECT_TRUE(window.Terminated());
    // The clock stops exactly at the closing event, 500 ticks after the start, so waiting does not
    // overshoot.
    EXPECT_EQ(clock.TickCount(), 1000500u);
    // The clock is a local, so the program must let go of it before the test returns.
    SetClock(nullptr);
}

TEST(WindowHeadless, StyleClientRectAndRunEndsWhenNothingCanCome) {
    THeadlessWindow window;
    std::string error;
    ASSERT_TRUE(window.Create("Quenlow", 800, 600, error));
    window.SetStyle(TWindowStyle::Windowed, 100, 100);
    // The position is that of the client area: 100 + 800 = 900 and 100 + 600 = 700.
    EXPECT_EQ(window.ClientRect(), (TWindowRect{100, 100, 900, 700}));
    window.SetStyle(TWindowStyle::FullScreen, 0, 0);
    EXPECT_EQ(window.ClientRect(), (TWindowRect{0, 0, 800, 600}));
    EXPECT_FALSE(window.Visible());
    window.Show();
    EXPECT_TRUE(window.Visible());
    Recorder r;
    window.Run(r);  // no idle handler, nothing queued: returns at once
    EXPECT_TRUE(r.log.empty());
    window.SetIdle(true);
    // With idle on and a recorder that has no window, nothing would end the loop, so the pass
    // limit does, after one idle call a pass.
    window.MaxPasses = 3;
    window.Run(r);
    EXPECT_EQ(r.log.size(), 3u);
}

TEST(WindowHeadless, TimedEventsFallDueOnTheWindowsOwnClock) {
    // The fake clock is the window's only; the program's clock is left as it is.
    TFakeClock clock(50000000);
    THeadlessWindow window(&clock);
    Recorder r;
    r.window = &window;
    window.Schedule(50000500, Ev(TWindowEventKind::Close));
    // A bound for the failing case: should the close not fall due by this clock, the run still
    // ends and the log comparison fails.
    window.MaxPasses = 100;
    window.Run(r);
    EXPECT_EQ(r.log, std::vector<std::string>{"close"});
    EXPECT_EQ(clock.TickCount(), 50000500u);
}

// Must run before the window is created, since SDL picks its driver when video starts. The last
// test sets another driver in the same process, so each dummy test sets its own again.
void UseDummyVideo() { ::setenv("SDL_VIDEODRIVER", "dummy", 1); }

TEST(WindowSDLDummy, CreatesAndDeliversEventsInOrder) {
    UseDummyVideo();
    TSDLWindow window;
    std::string error;
    ASSERT_TRUE(window.Create("Quenlow", 800, 600, error)) << error;
    EXPECT_EQ(window.Caption(), "Quenlow");
    window.SetCaption("Quenlow - 2");
    EXPECT_EQ(window.Caption(), "Quenlow - 2");
    window.SetStyle(TWindowStyle::Windowed, 100, 100);
    const TWindowRect rect = window.ClientRect();
    EXPECT_EQ(rect.Right - rect.Left, 800);
    EXPECT_EQ(rect.Bottom - rect.Top, 600);

    // Events pushed into SDL's queue go through the same translation as real input.
    Recorder r;
    r.window = &window;
    // SDL's window events carry a window id, so the hand-made ones are addressed to this window.
    const std::uint32_t id = SDL_GetWindowID(window.Native());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.keysym.sym = SDLK_RETURN;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = id;
    wheel.wheel.y = -1;
    // Posted before the two SDL events are pushed, yet expected after them; this shows that the
    // order comes from the loop and not from the calls.
    window.Post(7);
    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error.
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    window.Run(r);
    // Enter makes its key press; the posted message comes after the events waiting in SDL's
    // queue, and its handler ends the loop.
    std::vector<std::string> got;
    // Activation and pointer or window moves may come from the video driver itself, so they are
    // left out of the comparison. The prefix "move" covers "moved" as well.
    for (const std::string& s : r.log) {
        if (s.rfind("activate", 0) != 0 && s.rfind("deactivate", 0) != 0 && s.rfind("move", 0) != 0)
            got.push_back(s);
    }
    // One wheel notch towards the user, y = -1, arrives as -120. Return gives 13 both as key code
    // and as character.
    EXPECT_EQ(got, (std::vector<std::string>{"keydown 13 0", "press 13", "wheel -120 0,0", "message 7"}));
    EXPECT_TRUE(window.Terminated());
}

TEST(WindowSDLDummy, PumpingLeavesTheEventsForTheLoop) {
    UseDummyVideo();
    TSDLWindow window;
    std::string error;
    ASSERT_TRUE(window.Create("Quenlow", 800, 600, error)) << error;
    Recorder r;
    r.window = &window;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(window.Native());
    key.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    for (int i = 0; i < 3; ++i) window.PumpEvents();
    EXPECT_TRUE(std::none_of(r.log.begin(), r.log.end(),
                             [](const std::string& s) { return s.rfind("key", 0) == 0; }));
    // A single pass is enough to deliver the key, although the queue was pumped three times
    // before.
    window.Pass(r, 0);
    // Searched for rather than compared with the whole log, which may also hold window events from
    // the driver.
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), "keydown 27 0"), r.log.end());
}

TEST(WindowSDLDummy, AMoveThatSDLDoesNotAnnounceStillReachesTheEventsOnce) {
    UseDummyVideo();
    TSDLWindow window;
    std::string error;
    ASSERT_TRUE(window.Create("Quenlow", 800, 600, error)) << error;
    Recorder r;
    // Counts afresh at each call, so the numbers below are running totals: 0, 1, 2, 3.
    auto moves = [&r] { return std::count(r.log.begin(), r.log.end(), "moved"); };
    // The first pass must not report the place the window was created at as a move.
    window.Pass(r, 0);
    EXPECT_EQ(moves(), 0);
    // The window's own placement: the events hear of it on the next pass, and only once.
    window.SetStyle(TWindowStyle::Windowed, 100, 100);
    window.Pass(r, 0);
    EXPECT_EQ(moves(), 1);
    window.Pass(r, 0);
    EXPECT_EQ(moves(), 1);
    // A move SDL announces is delivered once, not again by the check after the queue.
    SDL_SetWindowPosition(window.Native(), 40, 30);
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.windowID = SDL_GetWindowID(window.Native());
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    moved.window.data1 = 40;
    moved.window.data2 = 30;
    ASSERT_EQ(SDL_PushEvent(&moved), 1);
    window.Pass(r, 0);
    // The position changed and an event was queued for it, but the total rises by one, not two.
    EXPECT_EQ(moves(), 2);
    // A place the program read and that changed back before the next pass is a move too.
    SDL_SetWindowPosition(window.Native(), 60, 50);
    // This read is part of the case: it lets the program see 60,50. The next pass finds the window
    // at 40,30, where the last pass left it, so comparing places between passes alone would miss
    // the move.
    const TWindowRect rect = window.ClientRect();
    EXPECT_EQ(rect.Left, 60);
    EXPECT_EQ(rect.Top, 50);
    SDL_SetWindowPosition(window.Native(), 40, 30);
    window.Pass(r, 0);
    EXPECT_EQ(moves(), 3);
}

TEST(WindowHeadless, PumpingLeavesTheEventsForTheLoop) {
    THeadlessWindow window;
    TWindowEvent e;
    e.Kind = TWindowEventKind::KeyDown;
    window.Push(e);
    window.PumpEvents();
    window.PumpEvents();
    // Both pumps are counted, while the one event stays queued.
    EXPECT_EQ(window.Pumps(), 2u);
    EXPECT_EQ(window.Queued(), 1u);
}

TEST(WindowNoDisplay, CreateFailsWithAClearMessage) {
    // A display server that is not there.
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("DISPLAY", ":4093", 1);
    TSDLWindow window;
    std::string error;
    {
        // The scope covers only Create, so leaks from the rest of the test are still reported.
        testing::SystemLibraryAllocations scope;
        EXPECT_FALSE(window.Create("Quenlow", 800, 600, error));
    }
    EXPECT_EQ(error.rfind("Cannot open a display: ", 0), 0u) << error;
    // Something must follow the prefix, so the message also carries a reason.
    EXPECT_GT(error.size(), std::string("Cannot open a display: ").size());
}

}  // namespace
}  // namespace zel
