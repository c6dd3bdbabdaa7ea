// The frame loop, the focus and the window modes, run whole on the packed installation: scripts
// for the headless runner, and the desktop program on a virtual X screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ZelFiles.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"

#if defined(ZEL_GAME_INSTALL_PACKED)

extern char** environ;

namespace zel {
namespace {

namespace fs = std::filesystem;

const fs::path kBin = fs::path(ZEL_GAME_INSTALL_PACKED) / "bin";

std::vector<std::string> Words(const std::string& Line) {
    std::istringstream in(Line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string ReadText(const fs::path& Path) {
    if (!fs::is_regular_file(Path)) return {};
    const std::vector<std::uint8_t> bytes = ReadWholeFile(Path.string());
    return std::string(bytes.begin(), bytes.end());
}

// The value of <Name>...</Name> in an options file; empty when it is not there.
std::string OptionValue(const std::string& Options, const std::string& Name) {
    const std::string open = "<" + Name + ">";
    const std::size_t at = Options.find(open);
    if (at == std::string::npos) return {};
    const std::size_t from = at + open.size();
    const std::size_t to = Options.find("</" + Name + ">", from);
    return to == std::string::npos ? std::string() : Options.substr(from, to - from);
}

// The log says it was closed by a normal shutdown, with no error on the way.
void ExpectLogClosedWithoutErrors(const fs::path& Log) {
    const std::string text = ReadText(Log);
    EXPECT_NE(text.find("[ Errors : 0 ,"), std::string::npos) << text;
}

// ---------------------------------------------------------------------------------------------
// The desktop program on a virtual X screen

using Clock = std::chrono::steady_clock;

// Polls Ready every 20 ms until it holds or Limit has passed; whether it held.
bool WaitFor(std::chrono::milliseconds Limit, const std::function<bool()>& Ready) {
    const Clock::time_point end = Clock::now() + Limit;
    for (;;) {
        if (Ready()) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A child process with its own environment additions, its output in a file; asked to end (and
// killed when it does not) when it is still running at the end.
class TChild {
public:
    bool Start(const std::vector<std::string>& Args, const std::vector<std::string>& Env,
               const std::string& OutPath = "/dev/null") {
        std::vector<std::string> args = Args;
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = Env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            const bool replaced = std::any_of(
                Env.begin(), Env.end(), [&](const std::string& x) { return x.rfind(name + "=", 0) == 0; });
            if (!replaced) env.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) pid_ = -1;
        return pid_ > 0;
    }
    // The exit status once the child has ended within Limit; -1 when it has not (or died of a
    // signal).
    int Wait(std::chrono::milliseconds Limit) {
        int status = 0;
        const bool ended =
            WaitFor(Limit, [&] { return pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) == pid_; });
        if (!ended || pid_ <= 0) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Signal(int Number) const {
        if (pid_ > 0) ::kill(pid_, Number);
    }
    ~TChild() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        if (Wait(std::chrono::seconds(5)) == -1 && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

// Runs a short tool to its end (at most 10 s) and gives its output; nullopt when it failed.
std::optional<std::string> Tool(const testing::TempFolder& Folder, const std::vector<std::string>& Args,
                                const std::string& Display) {
    TChild child;
    const std::string out = Folder.Path("tool.txt");
    if (!child.Start(Args, {"DISPLAY=" + Display}, out)) return std::nullopt;
    if (child.Wait(std::chrono::seconds(10)) != 0) return std::nullopt;
    return ReadText(out);
}

// An X server on a free display number (the server picks it), 1024 x 768 at 24 bits.
class TVirtualScreen {
public:
    bool Start(const testing::TempFolder& Folder) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        const std::string number = std::to_string(fds[1]);
        const bool started = server_.Start({testing::FindProgramOnPath("Xvfb"), "-displayfd", number,
                                            "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
                                           {}, Folder.Path("xvfb.txt"));
        ::close(fds[1]);
        std::string digits;
        pollfd p{fds[0], POLLIN, 0};
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        while (started && Clock::now() < end && ::poll(&p, 1, 1000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            digits += c;
        }
        ::close(fds[0]);
        if (!started || digits.empty()) return false;
        display_ = ":" + digits;
        return true;
    }
    const std::string& Display() const { return display_; }

private:
    TChild server_;
    std::string display_;
};

TEST(FrameLoopRunXvfb, TheProgramStartsSwitchesToFullScreenAndBackAndQuits) {
    const std::string xdotool = testing::FindProgramOnPath("xdotool");
    if (testing::FindProgramOnPath("Xvfb").empty())
        GTEST_SKIP() << "Xvfb is not installed: the desktop program is not run";
    if (xdotool.empty())
        GTEST_SKIP() << "xdotool is not installed: no key can be sent to the desktop program";
    testing::TempFolder folder;
    TVirtualScreen screen;
    ASSERT_TRUE(screen.Start(folder)) << ReadText(folder.Path("xvfb.txt"));
    const std::string& display = screen.Display();
    const fs::path prefs = folder.Dir() / "prefs";
    TChild game;
    // The game's own log shows what went wrong; the sanitizers' leak check would count the X
    // libraries' allocations kept until the end.
    ASSERT_TRUE(game.Start(
        {(kBin / "Quenlow").string(), "--program-dir", kBin.string(), "--pref-dir", prefs.string()},
        {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
        folder.Path("game.txt")));
    const auto options = [&] { return OptionValue(ReadText(prefs / "options.cfg"), "FullScreenMode"); };

    // The loading has ended and the title runs.
    ASSERT_TRUE(WaitFor(std::chrono::seconds(60),
                        [&] {
                            std::istringstream log(ReadText(prefs / "Quenlow.log"));
                            for (std::string line; std::getline(log, line);)
                                if (line.rfind("(", 0) == 0 && Words(line).size() == 2 &&
                                    Words(line)[1] == "Run")
                                    return true;
                            return false;
                        }))
        << ReadText(prefs / "Quenlow.log") << ReadText(folder.Path("game.txt"));
    // The shown window with the game's caption. It is looked up again before each use: the display
    // library may make the window afresh when it sets up its renderer.
    std::string window;
    const auto findWindow = [&] {
        const std::optional<std::string> found =
            Tool(folder, {xdotool, "search", "--onlyvisible", "--name", "^Quenlow$"}, display);
        const std::vector<std::string> ids = Words(found.value_or(""));
        window = ids.size() == 1 ? ids[0] : std::string();
        return !window.empty();
    };
    const auto geometry = [&] {
        if (!findWindow()) return std::string();
        const std::optional<std::string> text = Tool(folder, {xdotool, "getwindowgeometry", window}, display);
        const std::vector<std::string> w = Words(text.value_or(""));
        // "Window <id> Position: <x>,<y> (screen: 0) Geometry: <w>x<h>"
        return w.size() >= 8 ? w[3] + " " + w[7] : std::string();
    };
    EXPECT_EQ(options(), "0");
    // Alt+Enter on the focused window switches the mode and saves it: full screen, then the window
    // again at its place (100, 100) with its 800 x 600 client area.
    for (const char* want : {"1", "0"}) {
        SCOPED_TRACE(want);
        // The focus goes to the window (a busy server may take a moment to show it).
        ASSERT_TRUE(WaitFor(std::chrono::seconds(10), [&] {
            return findWindow() && Tool(folder, {xdotool, "windowfocus", window}, display).has_value();
        })) << ReadText(folder.Path("tool.txt"));
        ASSERT_TRUE(Tool(folder, {xdotool, "key", "alt+Return"}, display));
        EXPECT_TRUE(WaitFor(std::chrono::seconds(30), [&] { return options() == want; })) << options();
    }
    EXPECT_TRUE(WaitFor(std::chrono::seconds(5), [&] { return geometry() == "100,100 800x600"; }))
        << geometry();
    // SIGTERM reaches the game as the window's close request (the display library turns it into
    // its quit event): the game shuts down as after the close button.
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 0) << ReadText(folder.Path("game.txt"));
    ExpectLogClosedWithoutErrors(prefs / "Quenlow.log");
}

#if defined(ZEL_GAME_HAS_HEADLESS)

// ---------------------------------------------------------------------------------------------
// Scripts for the headless runner

struct TProbeLine {
    int Ms = 0;
    int X = 0;
    int Y = 0;
    int Red = -1;
};

struct TStateLine {
    int Ms = 0;
    std::string State;
    std::string Prev;
    std::string Top;
    std::string Stack;
};

// One run of the runner on the packed installation, in a fresh per-user folder.
class THeadlessRun {
public:
    int Run(const std::string& Script, int MaxMs, int FrameMs) {
        const std::string script = folder_.Write("run.script", Script);
        const int status =
            testing::RunProgram((kBin / "quenlow-headless").string(),
                                {"--program-dir", kBin.string(), "--pref-dir", Prefs().string(), "--script",
                                 script, "--frames-out", folder_.Path("frames"), "--max-ms",
                                 std::to_string(MaxMs), "--frame-ms", std::to_string(FrameMs)},
                                folder_.Path("out.txt"), folder_.Path("err.txt"));
        std::istringstream out(ReadText(folder_.Path("out.txt")));
        for (std::string line; std::getline(out, line);) {
            const std::vector<std::string> w = Words(line);
            if (w.size() == 7 && w[0] == "probe") {
                Probes.push_back({std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3]), std::stoi(w[4])});
            } else if (w.size() == 6 && w[0] == "state") {
                States.push_back({std::stoi(w[1]), w[2], w[3], w[4], w[5]});
            }
        }
        return status;
    }
    fs::path Prefs() const { return folder_.Dir() / "prefs"; }
    std::string Errors() const { return ReadText(folder_.Path("err.txt")); }
    std::string Options() const { return ReadText(Prefs() / "options.cfg"); }

    std::vector<TProbeLine> Probes;
    std::vector<TStateLine> States;

private:
    testing::TempFolder folder_;
};

// The channel value a frame of value P shows E ms after ShowMrak: fading out over 700 ms, then
// in from 650 to 1350 ms. The veil of alpha 255 - a blends a channel as a * P div 256; at a
// alpha of 0 the frame stays as it is.
int AfterMrak(int P, int E) {
    int a = 255;
    if (0 < E && E < 700) {
        a = static_cast<int>(std::lround((700.0 - E) * 255.0 / 700.0));
    } else if (650 < E && E < 1350) {
        a = static_cast<int>(std::lround(255.0 - (1350.0 - E) * 255.0 / 700.0));
    }
    a = std::clamp(a, 0, 255);
    return a == 255 ? P : a * P / 256;
}

// The title with the name window over it (no profile yet), still from about 6.4 s on; the middle
// of the frame lies in the name window's white edit box.
constexpr int kStill = 7000;
constexpr const char* kPixel = "400 300";

TEST(FrameLoopRun, ShowMrakDarkensTheScreenAndBringsItBack) {
    const std::vector<int> after{350, 690, 700, 1340, 1350, 1500};
    std::string script = std::to_string(kStill) + " probe " + kPixel + "\n" + std::to_string(kStill) +
                         " exec ShowMrak\n" + std::to_string(kStill) + " state\n";
    for (const int e : after) script += std::to_string(kStill + e) + " probe " + kPixel + "\n";
    THeadlessRun run;
    // Passes of 10 ms: the probes fall on the fade's times exactly.
    ASSERT_EQ(run.Run(script, kStill + 2000, 10), 0) << run.Errors();
    ASSERT_EQ(run.Probes.size(), after.size() + 1);
    ASSERT_EQ(run.States.size(), 1u);
    const int p = run.Probes[0].Red;
    EXPECT_EQ(p, 255);
    const int start = run.States[0].Ms;  // the tick ShowMrak read
    for (std::size_t i = 0; i < after.size(); ++i) {
        const TProbeLine& probe = run.Probes[i + 1];
        SCOPED_TRACE(after[i]);
        EXPECT_EQ(probe.Ms - start, after[i]);
        EXPECT_NEAR(probe.Red, AfterMrak(p, probe.Ms - start), 1);
    }
    // Black just before 700 ms, about 17 just after (the fade-in starts at 650 ms), the frame's own
    // value from 1350 ms on.
    EXPECT_LE(run.Probes[2].Red, 4);
    EXPECT_NEAR(run.Probes[3].Red, 17, 1);
    EXPECT_EQ(run.Probes[5].Red, p);
    EXPECT_EQ(run.Probes[6].Red, p);
    ExpectLogClosedWithoutErrors(run.Prefs() / "Quenlow.log");
}

TEST(FrameLoopRun, AltEnterSwitchesToFullScreenAndBackAndSavesTheMode) {
    for (const int presses : {1, 2}) {
        SCOPED_TRACE(presses);
        std::string script;
        for (int i = 0; i < presses; ++i) script += std::to_string(kStill + i * 1000) + " key ALT+ENTER\n";
        script += std::to_string(kStill + presses * 1000) + " state\n";
        THeadlessRun run;
        ASSERT_EQ(run.Run(script, kStill + presses * 1000 + 500, 16), 0) << run.Errors();
        EXPECT_EQ(OptionValue(run.Options(), "FullScreenMode"), presses == 1 ? "1" : "0");
        // On the title no game menu opens after a switch.
        ASSERT_EQ(run.States.size(), 1u);
        EXPECT_EQ(run.States[0].State, "Title");
        EXPECT_EQ(run.States[0].Top, "top=WYourName");
        ExpectLogClosedWithoutErrors(run.Prefs() / "Quenlow.log");
    }
}

TEST(FrameLoopRun, FocusLossStopsTheLoopOnTheTitleAndItsReturnResumesIt) {
    // A fade is running when the focus goes: the frame stays as the last pass left it.
    const std::string script =
        "7000 probe 400 300\n"
        "7000 exec ShowMrak\n"
        "7000 state\n"
        "7200 focus lost\n"
        "7200 probe 400 300\n"
        "7405 probe 400 300\n"
        "7405 state\n"
        "8003 probe 400 300\n"
        "9000 focus gained\n"
        "9100 probe 400 300\n"
        "9100 state\n";
    THeadlessRun run;
    ASSERT_EQ(run.Run(script, 9500, 10), 0) << run.Errors();
    ASSERT_EQ(run.Probes.size(), 5u);
    ASSERT_EQ(run.States.size(), 3u);
    const int p = run.Probes[0].Red;
    const int start = run.States[0].Ms;
    const TProbeLine& lastFrame = run.Probes[1];
    EXPECT_NEAR(lastFrame.Red, AfterMrak(p, lastFrame.Ms - start), 1);
    // Without the loop no pass runs: the clock goes straight to each event's time, and the frame
    // keeps the value of the pass before the loss where a running fade would have darkened it.
    for (const std::size_t i : {2u, 3u}) {
        const TProbeLine& frozen = run.Probes[i];
        SCOPED_TRACE(frozen.Ms);
        EXPECT_EQ(frozen.Red, lastFrame.Red);
        EXPECT_LT(AfterMrak(p, frozen.Ms - start) + 1, lastFrame.Red);
    }
    EXPECT_EQ(run.Probes[2].Ms, 7405);
    EXPECT_EQ(run.Probes[3].Ms, 8003);
    EXPECT_EQ(run.States[1].Ms, 7405);
    // Back in focus the loop presents again: the fade (not shifted by the pause) is over.
    EXPECT_EQ(run.Probes[4].Red, p);
    EXPECT_GE(run.Probes[4].Ms, 9100);
    EXPECT_LT(run.Probes[4].Ms, 9110);
    // On the title no game menu opens: the same screen and windows throughout.
    for (const TStateLine& s : run.States) {
        SCOPED_TRACE(s.Ms);
        EXPECT_EQ(s.State, "Title");
        EXPECT_EQ(s.Top, "top=WYourName");
        EXPECT_EQ(s.Stack, "stack=WTitle,WYourName");
    }
    ExpectLogClosedWithoutErrors(run.Prefs() / "Quenlow.log");
}

#endif  // ZEL_GAME_HAS_HEADLESS

}  // namespace
}  // namespace zel

#endif  // ZEL_GAME_INSTALL_PACKED
