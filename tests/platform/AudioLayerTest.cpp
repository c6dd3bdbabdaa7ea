/*
 * Tests the silent audio layer, which plays nothing audible and works out stream positions from a
 * clock the tests move by hand. The fixture initialises the layer, writes small sound files to a
 * temporary folder and opens them as streams; a test then advances the clock and compares byte
 * positions with exact values. Positions and lengths count 16-bit PCM bytes, so no real time
 * passes and no tolerance is needed. The last test leaves out initialisation and expects calls to
 * fail.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ZelAudioSilent.h"
#include "tests/core/TempFolder.h"
#include "tests/platform/AudioTestFiles.h"

namespace zel {
namespace {

using audiotest::Tone;
using audiotest::WavBytes;

// A temporary folder of the test's own sound files.
class AudioFiles {
public:
    std::string Path(const std::string& name) const { return folder_.Path(name); }

    // The samples are given as 16-bit values even when bits is 8; bits only sets how they are
    // stored in the file.
    std::string Wav(const std::string& name, int rate, int channels, const std::vector<std::int16_t>& samples,
                    int bits = 16) const {
        audiotest::WriteFile(Path(name), WavBytes(rate, channels, samples, bits));
        return Path(name);
    }

    // Ogg Vorbis or MP3 through the decoder library's own writer.
    std::string Encoded(const std::string& name, int rate, int channels,
                        const std::vector<std::int16_t>& samples, int format) const {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* f = sf_open(Path(name).c_str(), SFM_WRITE, &info);
        // EXPECT is used because ASSERT can't return from a function with a result. The test runs
        // on after a failure, so the handle is checked again before writing.
        EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
        if (f != nullptr) {
            // The count is in frames, not samples: 10,000 stereo samples are 5,000 frames. Passing
            // the sample count would read past the end of the vector.
            sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
            // Closing finishes the encoded file, so it has to happen before the path is handed out
            // for reading.
            sf_close(f);
        }
        return Path(name);
    }

private:
    testing::TempFolder folder_;
};

class AudioSilent : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may rely on an
    // initialised layer.
    void SetUp() override { ASSERT_TRUE(audio->Init()); }

    // A mono 8,000 Hz stream of one second: 8 frames and 16 bytes a millisecond.
    TAudioHandle OneSecond() {
        const TAudioHandle h =
            audio->StreamCreateFile(files.Wav("second.wav", 8000, 1, Tone(8000, 1, 8000, 440, 8000)));
        EXPECT_NE(h, 0u);
        return h;
    }

    // The clock must be declared before audio: members are built in this order and destroyed in
    // reverse, so the clock exists before the layer receives it and outlives it.
    TFakeClock clock{1000000};
    std::unique_ptr<IZelAudio> audio = CreateSilentAudio(clock);
    AudioFiles files;
};

struct DecodeCase {
    const char* name;
    const char* format;  // "wav", "wav8", "ogg" or "mp3"
    int rate;
    int channels;
    int frames;
    std::int64_t length;  // bytes of 16-bit PCM in the sound's own format
};

// The expected length is frames × channels × 2, whatever the encoding: 5,000 stereo frames give
// 20,000 bytes. The 8-bit file also counts two bytes a sample, so its 1,000 mono frames give
// 2,000.
TEST_F(AudioSilent, LengthIsTheDecodedPcmInTheSoundsOwnFormat) {
    const DecodeCase cases[] = {
        {"mono16.wav", "wav", 22050, 1, 11025, 22050}, {"stereo16.wav", "wav", 44100, 2, 4410, 17640},
        {"mono8.wav", "wav8", 11025, 1, 1000, 2000},   {"mono.ogg", "ogg", 44100, 1, 22050, 44100},
        {"stereo.ogg", "ogg", 22050, 2, 5000, 20000},  {"mono.mp3", "mp3", 44100, 1, 22050, 44100},
        {"stereo.mp3", "mp3", 22050, 2, 11025, 44100},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples = Tone(c.rate, c.channels, c.frames, 440, 12000);
        // A std::string makes the comparisons below compare text; comparing the const char
        // pointers would compare addresses.
        const std::string fmt = c.format;
        const std::string path =
            fmt == "ogg"
                ? files.Encoded(c.name, c.rate, c.channels, samples, SF_FORMAT_OGG | SF_FORMAT_VORBIS)
            : fmt == "mp3" ? files.Encoded(c.name, c.rate, c.channels, samples,
                                           SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)
                           : files.Wav(c.name, c.rate, c.channels, samples, fmt == "wav8" ? 8 : 16);
        const TAudioHandle fromFile = audio->StreamCreateFile(path);
        const std::string image = audiotest::ReadFile(path);
        const TAudioHandle fromMemory = audio->StreamCreateMemory(image.data(), image.size());
        // A zero handle ends the whole test, later cases included, since the checks below need
        // real streams.
        ASSERT_NE(fromFile, 0u);
        ASSERT_NE(fromMemory, 0u);
        EXPECT_NE(fromFile, fromMemory);
        EXPECT_EQ(audio->ChannelGetLength(fromFile), c.length);
        EXPECT_EQ(audio->ChannelGetLength(fromMemory), c.length);
        EXPECT_EQ(audio->ChannelGetPosition(fromFile), 0);
        // Played for longer than it lasts, it stands at its end.
        audio->ChannelPlay(fromMemory, false);
        // The division drops a part of a millisecond, and the extra 10 ms makes up for it: 5,000
        // frames at 22,050 Hz give 226 + 10 = 236 ms, past the true 226.8.
        clock.Advance(static_cast<std::uint32_t>(c.frames * 1000 / c.rate + 10));
        EXPECT_EQ(audio->ChannelGetPosition(fromMemory), c.length);
    }
}

TEST_F(AudioSilent, WhatIsNotASoundGivesHandleZero) {
    const std::string garbage = "RIFF....WAVEfmt this is no sound at all";
    // Thirty bytes are too few for the RIFF header and format chunk, which take 36, so no sample
    // data is reached.
    const std::string truncatedWav = WavBytes(8000, 1, Tone(8000, 1, 100, 440, 1000)).substr(0, 30);
    EXPECT_EQ(audio->StreamCreateMemory(garbage.data(), garbage.size()), 0u);
    EXPECT_EQ(audio->StreamCreateMemory(truncatedWav.data(), truncatedWav.size()), 0u);
    EXPECT_EQ(audio->StreamCreateMemory(nullptr, 0), 0u);
    EXPECT_EQ(audio->StreamCreateFile(files.Path("missing.wav")), 0u);
    audiotest::WriteFile(files.Path("text.ogg"), "not an ogg file");
    EXPECT_EQ(audio->StreamCreateFile(files.Path("text.ogg")), 0u);
}

TEST_F(AudioSilent, PositionFollowsTheClockAndStaysAtTheEnd) {
    const TAudioHandle h = OneSecond();
    ASSERT_EQ(audio->ChannelGetLength(h), 16000);
    clock.Advance(100);
    EXPECT_EQ(audio->ChannelGetPosition(h), 0) << "a stream that is not playing does not move";
    ASSERT_TRUE(audio->ChannelPlay(h, false));
    // 250 ms × 16 bytes is 4,000; the next 750 ms bring the stream exactly to its end at 16,000.
    clock.Advance(250);
    EXPECT_EQ(audio->ChannelGetPosition(h), 4000);
    clock.Advance(750);
    EXPECT_EQ(audio->ChannelGetPosition(h), 16000);
    clock.Advance(5000);
    EXPECT_EQ(audio->ChannelGetPosition(h), 16000) << "a finished stream stays at its length";
    // Play succeeds at the end but must not leave the stream running, or the clock step after the
    // rewind would move it to 1,600.
    ASSERT_TRUE(audio->ChannelPlay(h, false));
    clock.Advance(100);
    EXPECT_EQ(audio->ChannelGetPosition(h), 16000) << "playing on at the end stays silent";
    ASSERT_TRUE(audio->ChannelRewind(h));
    EXPECT_EQ(audio->ChannelGetPosition(h), 0);
    clock.Advance(100);
    EXPECT_EQ(audio->ChannelGetPosition(h), 0) << "rewinding a finished stream does not start it";
    ASSERT_TRUE(audio->ChannelPlay(h, false));
    clock.Advance(100);
    EXPECT_EQ(audio->ChannelGetPosition(h), 1600);
}

TEST_F(AudioSilent, StopKeepsThePositionAndRestartGoesBackToZero) {
    const TAudioHandle h = OneSecond();
    audio->ChannelPlay(h, true);
    clock.Advance(300);
    ASSERT_TRUE(audio->ChannelStop(h));
    EXPECT_EQ(audio->ChannelGetPosition(h), 4800);
    clock.Advance(500);
    EXPECT_EQ(audio->ChannelGetPosition(h), 4800);
    audio->ChannelPlay(h, false);
    clock.Advance(100);
    EXPECT_EQ(audio->ChannelGetPosition(h), 6400) << "without restart it goes on from where it was";
    // The restart is made while the stream is still playing, and the position is 0 at once, before
    // the clock moves.
    audio->ChannelPlay(h, true);
    EXPECT_EQ(audio->ChannelGetPosition(h), 0);
    clock.Advance(50);
    EXPECT_EQ(audio->ChannelGetPosition(h), 800);
}

TEST_F(AudioSilent, LoopWrapsAtTheEnd) {
    const TAudioHandle h = OneSecond();
    ASSERT_TRUE(audio->ChannelSetLoop(h, true));
    audio->ChannelPlay(h, false);
    // 1,250 ms is 20,000 bytes, one lap of 16,000 and 4,000 more. The next 2,000 ms are two whole
    // laps, so the position comes out the same.
    clock.Advance(1250);
    EXPECT_EQ(audio->ChannelGetPosition(h), 4000);
    clock.Advance(2000);
    EXPECT_EQ(audio->ChannelGetPosition(h), 4000);
    ASSERT_TRUE(audio->ChannelSetLoop(h, false));
    // With the loop off, 4,000 + 16,000 would pass the end, so the position is held at 16,000.
    clock.Advance(1000);
    EXPECT_EQ(audio->ChannelGetPosition(h), 16000);
}

TEST_F(AudioSilent, SmallClockStepsAddUpExactly) {
    // 22,050 frames a second do not divide into whole frames a millisecond.
    const TAudioHandle h =
        audio->StreamCreateFile(files.Wav("odd.wav", 22050, 1, Tone(22050, 1, 22050, 300, 5000)));
    audio->ChannelPlay(h, false);
    for (int i = 0; i < 10; ++i) {
        clock.Advance(16);
        // The result is dropped on purpose: asking at each step would expose rounding. A step of
        // 16 ms is 352.8 frames, so ten make 3,528, while cutting each to 352 would give 3,520.
        audio->ChannelGetPosition(h);
    }
    EXPECT_EQ(audio->ChannelGetPosition(h), 3528 * 2);
}

TEST_F(AudioSilent, PausedOutputHoldsEveryStream) {
    const TAudioHandle a = OneSecond();
    const TAudioHandle b = OneSecond();
    audio->ChannelPlay(a, false);
    audio->ChannelPlay(b, false);
    clock.Advance(100);
    ASSERT_TRUE(audio->Pause());
    // These 400 ms must not count for either stream: after Start both go on from 1,600 and reach
    // 3,200.
    clock.Advance(400);
    EXPECT_EQ(audio->ChannelGetPosition(a), 1600);
    EXPECT_EQ(audio->ChannelGetPosition(b), 1600);
    ASSERT_TRUE(audio->Start());
    clock.Advance(100);
    EXPECT_EQ(audio->ChannelGetPosition(a), 3200);
    EXPECT_EQ(audio->ChannelGetPosition(b), 3200);
}

TEST_F(AudioSilent, FreedAndUnknownHandlesFailQuietly) {
    const TAudioHandle h = OneSecond();
    ASSERT_TRUE(audio->StreamFree(h));
    // The freed handle comes first, so this also covers freeing twice. Length and position answer
    // -1, because 0 is a valid position.
    for (const TAudioHandle bad : {h, TAudioHandle{0}, TAudioHandle{12345}}) {
        EXPECT_FALSE(audio->StreamFree(bad));
        EXPECT_FALSE(audio->ChannelPlay(bad, true));
        EXPECT_FALSE(audio->ChannelStop(bad));
        EXPECT_FALSE(audio->ChannelRewind(bad));
        EXPECT_FALSE(audio->ChannelSetLoop(bad, true));
        EXPECT_FALSE(audio->ChannelSetVolume(bad, 50));
        EXPECT_EQ(audio->ChannelGetLength(bad), -1);
        EXPECT_EQ(audio->ChannelGetPosition(bad), -1);
    }
}

// A plain TEST, because the fixture's SetUp would call Init. The file and the image are both
// well-formed, which leaves the absent Init as the reason for the zero handles.
TEST(AudioSilentUninitialised, EveryCallFailsQuietly) {
    TFakeClock clock;
    auto audio = CreateSilentAudio(clock);
    AudioFiles files;
    const std::string wav = files.Wav("a.wav", 8000, 1, Tone(8000, 1, 800, 440, 1000));
    const std::string image = WavBytes(8000, 1, Tone(8000, 1, 800, 440, 1000));
    EXPECT_EQ(audio->StreamCreateFile(wav), 0u);
    EXPECT_EQ(audio->StreamCreateMemory(image.data(), image.size()), 0u);
    EXPECT_FALSE(audio->Start());
    EXPECT_FALSE(audio->Pause());
    EXPECT_EQ(audio->ChannelGetPosition(1), -1);
}

}  // namespace
}  // namespace zel
