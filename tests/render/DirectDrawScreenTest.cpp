// The presentation on a real SDL window: under SDL's dummy video driver (no display needed) and
// under an X virtual frame buffer when one is installed, whose screenshot must show the frame.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ZelDisplaySDL.h"
#include "platform/ZelFiles.h"
#include "platform/ZelWindowSDL.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/RunProgram.h"
#include "tests/platform/SanitizerSuppressions.h"

namespace zel {
namespace {

constexpr int kW = 800;
constexpr int kH = 600;

// A frame that every 32-bit layout shows exactly: each channel follows the position.
std::vector<std::uint8_t> Frame32() {
    std::vector<std::uint8_t> f(kW * kH * 3);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            std::uint8_t* p = &f[(y * kW + x) * 3];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
        }
    }
    return f;
}

// Counts the pixels of a 800 x 600 picture that differ from the frame, and names the first.
// With 16 bits per pixel on the way, only the bits that RGB565 keeps are compared (the 5 high
// bits of red and blue, the 6 of green): how the bits are spread back to 8 is the display's.
std::string Differences(const std::vector<std::uint8_t>& frame, const TDisplayFrame& shown, int bits = 32) {
    if (shown.Width != kW || shown.Height != kH) {
        return "size " + std::to_string(shown.Width) + " x " + std::to_string(shown.Height);
    }
    int bad = 0;
    std::string first;
    for (int i = 0; i < kW * kH; ++i) {
        const int drop[3] = {bits == 16 ? 3 : 0, bits == 16 ? 2 : 0, bits == 16 ? 3 : 0};
        bool same = true;
        for (int c = 0; c < 3; ++c)
            same = same && (frame[i * 3 + c] >> drop[c]) == (shown.Pixels[i * 3 + c] >> drop[c]);
        if (same) continue;
        if (bad++ == 0) {
            first = " first at (" + std::to_string(i % kW) + ", " + std::to_string(i / kW) +
                    "): " + std::to_string(shown.Pixels[i * 3]) + " " +
                    std::to_string(shown.Pixels[i * 3 + 1]) + " " + std::to_string(shown.Pixels[i * 3 + 2]);
        }
    }
    return bad == 0 ? "" : std::to_string(bad) + " pixels differ," + first;
}

TEST(DirectDrawDummy, PresentsAKnownFrameInThirtyTwoAndSixteenBits) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::CapturedLog log;
    TSDLWindow window;
    std::string error;
    ASSERT_TRUE(window.Create("Quenlow", kW, kH, error)) << error;
    // The frame is composed on "MemorySurface", as the frame loop does.
    TZelSurfaceEngine engine;
    engine.CreateSurface("MemorySurface", kW, kH, "", 0, true, 255);
    const std::vector<std::uint8_t> frame = Frame32();
    engine.FindSurface("MemorySurface")->Pixels = frame;
    TSDLDisplay display;
    TZelDirectDraw dd(engine, display);
    struct Case {
        int FullScreen;
        int Bits;
        const char* FormatName;
        int ShownBits;
    };
    // The dummy desktop has 32 bits per pixel and no 800 x 600 mode: full screen takes the
    // desktop's full screen, scaled.
    const Case cases[] = {
        {1, 32, "B8G8R8", 32},
        {1, 16, "B5G6R5", 16},
        {0, 16, "B8G8R8", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.FullScreen) + " " + std::to_string(c.Bits));
        window.SetStyle(c.FullScreen ? TWindowStyle::FullScreen : TWindowStyle::Windowed, 100, 100);
        window.Show();
        ASSERT_TRUE(dd.InitDirectDraw(&window, kW, kH, c.Bits, c.FullScreen, error)) << error;
        EXPECT_FALSE(display.RealMode());
        dd.AnalyzePixelFormat();
        EXPECT_EQ(dd.FormatName, c.FormatName);
        dd.DrawToDDrawBack("MemorySurface", 0, 0, nullptr);
        dd.DDrawBackToPrimary(c.FullScreen);
        EXPECT_EQ(Differences(frame, display.ReadBack(), c.ShownBits), "");
        dd.DDrawRelease();
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// An X virtual frame buffer on a display number it picks itself, ended with the test.
class Xvfb {
public:
    static bool Installed() { return Find("Xvfb").size() > 0; }
    static std::string Find(const std::string& program) { return testing::FindProgramOnPath(program); }

    bool Start(int depth) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        const std::string program = Find("Xvfb");
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = "1024x768x" + std::to_string(depth);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            std::freopen("/dev/null", "w", stderr);
            ::execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                    "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0) {
            char ch;
            if (::read(fds[0], &ch, 1) != 1 || ch == '\n') break;
            number += ch;
        }
        ::close(fds[0]);
        if (pid_ <= 0 || number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

std::uint32_t BigEndian32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
    return v;
}

// The part (left, top, 800 x 600) of a screenshot in X's window dump format.
TDisplayFrame ReadXwd(const std::string& data, int left, int top) {
    TDisplayFrame out;
    if (data.size() < 100) return out;
    const auto field = [&](int i) { return BigEndian32(data, static_cast<std::size_t>(i) * 4); };
    const std::uint32_t headerSize = field(0), byteOrder = field(7), bitsPerPixel = field(11);
    const std::uint32_t bytesPerLine = field(12), ncolors = field(19);
    const std::uint32_t width = field(4), height = field(5);
    const TDisplayFormat format{static_cast<int>(bitsPerPixel), field(14), field(15), field(16), 0};
    const std::size_t start = headerSize + static_cast<std::size_t>(ncolors) * 12;
    const int bytes = static_cast<int>(bitsPerPixel / 8);
    if ((bytes != 2 && bytes != 3 && bytes != 4) || left + kW > static_cast<int>(width) ||
        top + kH > static_cast<int>(height) ||
        data.size() < start + static_cast<std::size_t>(bytesPerLine) * height) {
        return out;
    }
    out.Width = kW;
    out.Height = kH;
    out.Pixels.resize(kW * kH * 3);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const std::size_t at = start + static_cast<std::size_t>(top + y) * bytesPerLine +
                                   static_cast<std::size_t>(left + x) * bytes;
            std::uint32_t v = 0;
            for (int b = 0; b < bytes; ++b) {
                const std::uint32_t byte = static_cast<std::uint8_t>(data[at + b]);
                v |= byteOrder == 0 ? byte << (8 * b) : byte << (8 * (bytes - 1 - b));
            }
            PixelToRGB(v, format, &out.Pixels[(y * kW + x) * 3]);
        }
    }
    return out;
}

class EventsIgnored : public IWindowEvents {};

// The frame presented in a window at (100, 100) of a virtual screen of the given depth; the
// picture is read from a screenshot, or from the renderer when asked to.
void ShowsFrameOnScreen(int depth, const char* formatName, int shownBits, bool fromRenderer) {
    const std::vector<std::uint8_t> frame = Frame32();
    if (!Xvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb server;
    ASSERT_TRUE(server.Start(depth));
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    // Our own code is leak-checked by the dummy-driver test; here X11 and its libraries run.
    testing::SystemLibraryAllocations scope;
    testing::CapturedLog log;
    TSDLWindow window;
    std::string error;
    ASSERT_TRUE(window.Create("Quenlow", kW, kH, error)) << error;
    window.SetStyle(TWindowStyle::Windowed, 100, 100);
    window.Show();
    EventsIgnored events;
    for (int i = 0; i < 10; ++i) window.Pass(events, 20);
    TZelSurfaceEngine engine;
    engine.CreateSurface("MemorySurface", kW, kH, "", 0, true, 255);
    engine.FindSurface("MemorySurface")->Pixels = frame;
    TSDLDisplay display;
    TZelDirectDraw dd(engine, display);
    ASSERT_TRUE(dd.InitDirectDraw(&window, kW, kH, 32, 0, error)) << error;
    dd.AnalyzePixelFormat();
    EXPECT_EQ(dd.FormatName, formatName);
    dd.DrawToDDrawBack("MemorySurface", 0, 0, nullptr);
    const std::string xwd = fromRenderer ? "" : Xvfb::Find("xwd");
    const std::string shot =
        (std::filesystem::temp_directory_path() / ("quenlow_xwd_" + std::to_string(::getpid()) + ".xwd"))
            .string();
    // Present and look until the window has settled on the screen (a busy machine may take a
    // while to map it), at most about two seconds.
    std::string differences;
    for (int attempt = 0; attempt < 40; ++attempt) {
        dd.UpdateWindowRect(&window, 0);
        dd.DDrawBackToPrimary(0);
        window.Pass(events, 50);
        if (xwd.empty()) {
            differences = Differences(frame, display.ReadBack(), shownBits);
        } else {
            const TWindowRect client = window.ClientRect();
            const std::string command =
                xwd + " -root -silent -display " + server.Display() + " -out " + shot + " 2>/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0);
            differences =
                Differences(frame, ReadXwd(ReadWholeFileText(shot), client.Left, client.Top), shownBits);
            std::filesystem::remove(shot);
        }
        if (differences.empty()) break;
    }
    EXPECT_EQ(differences, "");
    dd.DDrawRelease();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST(DirectDrawXvfb, WindowOnATwentyFourBitDesktop) { ShowsFrameOnScreen(24, "B8G8R8", 32, false); }

// On the 16-bit screen SDL's window has a 24-bit visual, and the server's own conversions between
// the two depths round the channels again; the renderer's picture is the one to check there.
TEST(DirectDrawXvfb, WindowOnASixteenBitDesktop) { ShowsFrameOnScreen(16, "B5G6R5", 16, true); }

}  // namespace
}  // namespace zel
