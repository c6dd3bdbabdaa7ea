#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/ZelAudioSDL.h"
#include "tests/platform/AudioTestFiles.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using audiotest::Tone;
using audiotest::WavBytes;

// Chooses the output driver for the layers made while it lives.
class DriverScope {
public:
    explicit DriverScope(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    ~DriverScope() { ::unsetenv("SDL_AUDIODRIVER"); }
};

// Waits, within a bound, until the stream has played to its end.
bool PlaysToTheEnd(IZelAudio& audio, TAudioHandle h) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (audio.ChannelGetPosition(h) == audio.ChannelGetLength(h)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(AudioSDL, UnknownDriverLeavesTheLayerSilent) {
    DriverScope driver("no-such-driver");
    TZelAudioSDL audio;
    EXPECT_FALSE(audio.Init());
    const std::string image = WavBytes(8000, 1, Tone(8000, 1, 800, 440, 1000));
    const TAudioHandle h = audio.StreamCreateMemory(image.data(), image.size());
    EXPECT_EQ(h, 0u);
    EXPECT_FALSE(audio.ChannelPlay(h, true));
    EXPECT_EQ(audio.ChannelGetPosition(h), -1);
    EXPECT_EQ(audio.ChannelGetLength(h), -1);
    EXPECT_FALSE(audio.Start());
    EXPECT_FALSE(audio.Pause());
}

TEST(AudioSDL, PlaysUnderTheDummyDriver) {
    DriverScope driver("dummy");
    TZelAudioSDL audio;
    ASSERT_TRUE(audio.Init());
    // 0.1 s at 22,050 Hz mono.
    const std::string image = WavBytes(22050, 1, Tone(22050, 1, 2205, 440, 8000));
    const TAudioHandle h = audio.StreamCreateMemory(image.data(), image.size());
    ASSERT_NE(h, 0u);
    EXPECT_EQ(audio.ChannelGetLength(h), 4410);
    ASSERT_TRUE(audio.ChannelPlay(h, false));
    ASSERT_TRUE(PlaysToTheEnd(audio, h));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(audio.ChannelGetPosition(h), 4410) << "a finished stream stays at its length";
    ASSERT_TRUE(audio.ChannelRewind(h));
    EXPECT_EQ(audio.ChannelGetPosition(h), 0);
    ASSERT_TRUE(audio.ChannelSetLoop(h, true));
    ASSERT_TRUE(audio.ChannelPlay(h, true));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const std::int64_t looped = audio.ChannelGetPosition(h);
    EXPECT_GE(looped, 0);
    EXPECT_LT(looped, 4410) << "a looping stream wraps instead of ending";
    ASSERT_TRUE(audio.ChannelStop(h));
    const std::int64_t stopped = audio.ChannelGetPosition(h);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(audio.ChannelGetPosition(h), stopped);
}

// The 16-bit stereo frames that the disk driver wrote.
std::vector<std::int16_t> ReadOutput(const std::string& path) {
    const std::string bytes = audiotest::ReadFile(path);
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

// Where the whole of expected (interleaved stereo) stands in output, frame-aligned; -1 when nowhere.
std::ptrdiff_t Find(const std::vector<std::int16_t>& output, const std::vector<std::int16_t>& expected) {
    if (expected.size() > output.size()) return -1;
    for (std::size_t at = 0; at + expected.size() <= output.size(); at += 2)
        if (std::equal(expected.begin(), expected.end(), output.begin() + static_cast<std::ptrdiff_t>(at)))
            return static_cast<std::ptrdiff_t>(at);
    return -1;
}

// Power of one frequency in a run of samples taken every stride-th value from first (Goertzel).
double PowerAt(const std::vector<std::int16_t>& s, std::size_t first, std::size_t count, std::size_t stride,
               double hz, double rate) {
    const double w = 2.0 * std::acos(-1.0) * hz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s0 = s[first + i * stride] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

class AudioSDLDisk : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir);
        ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("SDL_DISKAUDIOFILE");
        fs::remove_all(dir);
    }

    // Plays the file image to its end at the volume, closes the output and returns what it wrote.
    std::vector<std::int16_t> Play(const std::string& image, int volume) {
        DriverScope driver("disk");
        std::vector<std::int16_t> written;
        {
            TZelAudioSDL audio;
            EXPECT_TRUE(audio.Init());
            const TAudioHandle h = audio.StreamCreateMemory(image.data(), image.size());
            EXPECT_NE(h, 0u);
            EXPECT_TRUE(audio.ChannelSetVolume(h, volume));
            EXPECT_TRUE(audio.ChannelPlay(h, true));
            EXPECT_TRUE(PlaysToTheEnd(audio, h));
            // One more buffer, so that the last mixed one has been written.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return ReadOutput(output);
    }

    fs::path dir = fs::temp_directory_path() / ("quenlow_disk_" + std::to_string(::getpid()));
    std::string output = (dir / "out.raw").string();
};

TEST_F(AudioSDLDisk, ToneAtTheOutputRateComesOutScaledByTheVolume) {
    // Left and right differ, so that a swap of sides would show.
    const auto tone = Tone(44100, 2, 4410, 1000, 20000);
    struct Case {
        int volume;
        int numerator;  // the output is the sample × numerator / 100, toward zero
    };
    for (const Case c : {Case{100, 100}, Case{50, 50}, Case{250, 100}, Case{-5, 0}}) {
        SCOPED_TRACE(c.volume);
        std::vector<std::int16_t> expected;
        for (const std::int16_t v : tone)
            expected.push_back(static_cast<std::int16_t>(v * c.numerator / 100));
        const auto out = Play(WavBytes(44100, 2, tone), c.volume);
        ASSERT_GT(out.size(), expected.size());
        if (c.numerator == 0)
            EXPECT_EQ(std::count(out.begin(), out.end(), 0), static_cast<std::ptrdiff_t>(out.size()));
        else
            EXPECT_GE(Find(out, expected), 0) << "the mixed tone is not in the output";
    }
}

TEST_F(AudioSDLDisk, MonoToneAtAnotherRateSoundsAtItsPitchOnBothSides) {
    // 0.5 s of 500 Hz at 22,050 Hz mono, resampled to 44,100 Hz stereo.
    const auto out = Play(WavBytes(22050, 1, Tone(22050, 1, 11025, 500, 16000)), 100);
    // The loudest stretch of 0.25 s is inside the tone.
    std::size_t first = 0;
    while (first < out.size() && out[first] == 0) ++first;
    first &= ~std::size_t{1};
    const std::size_t frames = 11025;
    ASSERT_GT(out.size(), first + frames * 2);
    for (std::size_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const double tone = PowerAt(out, first + side, frames, 2, 500, 44100);
        const double octave = PowerAt(out, first + side, frames, 2, 1000, 44100);
        const double half = PowerAt(out, first + side, frames, 2, 250, 44100);
        EXPECT_GT(tone, 1000 * octave);
        EXPECT_GT(tone, 1000 * half);
    }
    for (std::size_t i = first; i < first + frames * 2; i += 2) ASSERT_EQ(out[i], out[i + 1]) << "at " << i;
}

}  // namespace
}  // namespace zel
