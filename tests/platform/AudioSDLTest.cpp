#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ZelAudioSDL.h"
#include "tests/platform/AudioTestFiles.h"

namespace zel {
namespace {

using audiotest::Tone;
using audiotest::WavBytes;

// Chooses the output driver for the layers made while it lives.
class DriverScope {
public:
    explicit DriverScope(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    ~DriverScope() { ::unsetenv("SDL_AUDIODRIVER"); }
};

// Runs the mixer buffer by buffer, as the output would, until the stream has played to its end
// (within a bound); returns every frame mixed, interleaved stereo.
std::vector<std::int16_t> MixToTheEnd(TZelAudioSDL& audio, TAudioHandle h, int bufferFrames = 1024) {
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(bufferFrames) * 2);
    for (int n = 0; n < 10000 && audio.ChannelGetPosition(h) != audio.ChannelGetLength(h); ++n) {
        audio.Mix(buffer.data(), bufferFrames);
        out.insert(out.end(), buffer.begin(), buffer.end());
    }
    return out;
}

void MixFor(TZelAudioSDL& audio, int frames) {
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(frames) * 2);
    audio.Mix(buffer.data(), frames);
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

// The one run of the real output thread: the device opens and plays under the dummy driver.
TEST(AudioSDL, OpensAndPlaysUnderTheDummyDriver) {
    DriverScope driver("dummy");
    TZelAudioSDL audio;
    ASSERT_TRUE(audio.Init());
    const std::string image = WavBytes(22050, 1, Tone(22050, 1, 2205, 440, 8000));
    const TAudioHandle h = audio.StreamCreateMemory(image.data(), image.size());
    ASSERT_NE(h, 0u);
    EXPECT_EQ(audio.ChannelGetLength(h), 4410);
    EXPECT_TRUE(audio.ChannelPlay(h, false));
    EXPECT_TRUE(audio.Pause());
    EXPECT_TRUE(audio.Start());
    EXPECT_TRUE(audio.ChannelStop(h));
    const std::int64_t stopped = audio.ChannelGetPosition(h);
    EXPECT_GE(stopped, 0);
    EXPECT_LE(stopped, 4410);
}

TEST(AudioSDLMixer, EndLoopAndStop) {
    TZelAudioSDL audio(TAudioOutput::Manual);
    ASSERT_TRUE(audio.Init());
    // 0.1 s at 22,050 Hz mono: 2,205 frames, 4,410 bytes.
    const std::string image = WavBytes(22050, 1, Tone(22050, 1, 2205, 440, 8000));
    const TAudioHandle h = audio.StreamCreateMemory(image.data(), image.size());
    ASSERT_NE(h, 0u);
    EXPECT_EQ(audio.ChannelGetLength(h), 4410);
    ASSERT_TRUE(audio.ChannelPlay(h, false));
    // 2,205 frames at half the output rate last 4,410 output frames: five buffers of 1,024.
    EXPECT_EQ(MixToTheEnd(audio, h).size(), 5u * 1024 * 2);
    MixFor(audio, 1024);
    EXPECT_EQ(audio.ChannelGetPosition(h), 4410) << "a finished stream stays at its length";
    ASSERT_TRUE(audio.ChannelRewind(h));
    EXPECT_EQ(audio.ChannelGetPosition(h), 0);
    ASSERT_TRUE(audio.ChannelSetLoop(h, true));
    ASSERT_TRUE(audio.ChannelPlay(h, true));
    MixFor(audio, 4410 + 1000);  // past the end by 1,000 output frames, 500 of the stream
    EXPECT_EQ(audio.ChannelGetPosition(h), 1000) << "a looping stream wraps instead of ending";
    ASSERT_TRUE(audio.ChannelStop(h));
    MixFor(audio, 1024);
    EXPECT_EQ(audio.ChannelGetPosition(h), 1000);
    ASSERT_TRUE(audio.Pause());
    ASSERT_TRUE(audio.ChannelPlay(h, false));
    MixFor(audio, 1024);
    EXPECT_EQ(audio.ChannelGetPosition(h), 1000) << "a paused output mixes nothing";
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

class AudioSDLMix : public ::testing::Test {
protected:
    // Plays the file image to its end at the volume and returns what the mixer gave.
    std::vector<std::int16_t> Play(const std::string& image, int volume) {
        TZelAudioSDL audio(TAudioOutput::Manual);
        EXPECT_TRUE(audio.Init());
        const TAudioHandle h = audio.StreamCreateMemory(image.data(), image.size());
        EXPECT_NE(h, 0u);
        EXPECT_TRUE(audio.ChannelSetVolume(h, volume));
        EXPECT_TRUE(audio.ChannelPlay(h, true));
        return MixToTheEnd(audio, h);
    }
};

TEST_F(AudioSDLMix, ToneAtTheOutputRateComesOutScaledByTheVolume) {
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

TEST_F(AudioSDLMix, MonoToneAtAnotherRateSoundsAtItsPitchOnBothSides) {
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
