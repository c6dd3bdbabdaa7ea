/*
 * Follows sound events from the request, through the queue, to the frame that plays them. A
 * request looks up the event's file and volume and adds an entry to Effects; nothing sounds until
 * the per-frame housekeeping finds a start tick in the past. Tests therefore write the events and
 * load the sounds first, then call Request, then step frames of 16 ms. The clock begins at tick
 * 1000000. Results are read from the queue, the log and the volumes recorded for a channel.
 */
#include <map>

#include "tests/core/SoundFrames.h"

namespace zel {
namespace {

using SoundEventsQueue = soundtest::SoundFrames;

// The comparison is strict: an entry due at 1000000 is left alone by the frame at 1000000 and goes
// at 1000016. Bell, due at 1000500, is passed over at 1000496 and plays at 1000512.
TEST_F(SoundEventsQueue, EachEventPlaysInTheFirstFrameLaterThanItsTick) {
    Events(
        "\t<Bell>Bell.ogg</Bell>\r\n"
        "\t<Click>Click.ogg</Click>\r\n"
        "\t<Horn>Horn.ogg</Horn>\r\n");
    const struct {
        const char* event;
        std::int32_t startTick;  // -1: now
        std::uint32_t playedAt;  // the frame that plays it
    } cases[] = {
        {"Bell", 1000500, 1000512},  // now + 500 waits for the frame after it
        {"Click", -1, 1000016},      // now: the next frame
        {"Horn", 999900, 1000000},   // already past: the frame of the request itself
    };
    for (const auto& c : cases) {
        Sound(std::string(c.event) + ".ogg", 1000);
        sound->LoadSoundsOrMusicFromDir(std::string(c.event) + ".ogg", SoundsDir());
        Request(c.event, c.startTick);
    }
    // Even Horn, whose tick is already past, waits in the queue: a request by itself plays
    // nothing.
    ASSERT_EQ(sound->Effects.size(), 3u);
    EXPECT_EQ(sound->Effects[1].StartTick, 1000000u) << "-1 is the tick of the request";

    std::map<std::string, std::uint32_t> played;
    // This frame takes Horn out and leaves Click and Bell, without moving the clock.
    sound->TickMusicTimer(clock.TickCount());  // a frame at the tick of the requests
    // The queue is inspected before each step, so round n sees the state after the frame at
    // 1000000 + 16 * n. Forty rounds reach 1000624, well beyond Bell's 1000512.
    for (int frame = 0; frame < 40; ++frame) {
        for (const auto& c : cases) {
            const std::string file = std::string(c.event) + ".ogg";
            bool queued = false;
            for (const TSoundEffect& e : sound->Effects) queued = queued || e.FileName == file;
            // The first frame in which the file is gone from the queue is taken as the one that
            // played it.
            if (!queued && played.count(file) == 0) played[file] = clock.TickCount();
        }
        Frame();
    }
    for (const auto& c : cases) {
        const std::string file = std::string(c.event) + ".ogg";
        EXPECT_EQ(played[file], c.playedAt) << c.event;
        EXPECT_TRUE(HasLine(3, "TZelSound.PlayMusic (" + file +
                                   ", 100, 100) Time: " + std::to_string(c.playedAt) + " - Start"))
            << c.event;
        // The clock stands at 1000640 here, so each 1000 ms sound is still under way and has not
        // been rewound to 0.
        EXPECT_GT(PositionOf(file), 0) << c.event << " sounds";
    }
}

TEST_F(SoundEventsQueue, EventVolumeIsScaledTwiceByTheSoundVolume) {
    Events(
        "\t<Full Volume=\"100\">Full.ogg</Full>\r\n"
        "\t<Soft Volume=\"80\">Soft.ogg</Soft>\r\n"
        "\t<Half Volume=\"50\">Half.ogg</Half>\r\n"
        "\t<Loud Volume=\"250\">Loud.ogg</Loud>\r\n");
    const struct {
        const char* event;
        std::int32_t music, soundVolume;
        int channel;   // rnd(rnd(Volume * sound / 100) * sound / 100), within 0..100
        int musicArg;  // rnd(rnd(Volume * sound / 100) * music / 100), within 0..100
    } cases[] = {
        {"Full", 100, 50, 25, 50},
        {"Soft", 60, 100, 80, 48},
        {"Half", 100, 50, 12, 25},  // 25 * 50 / 100 = 12.5: the half goes to the even 12
        {"Loud", 100, 100, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        const std::string file = std::string(c.event) + ".ogg";
        Sound(file, 200);
        sound->LoadSoundsOrMusicFromDir(file, SoundsDir());
        // Both globals must be set before the request: the first scaling happens when the event is
        // queued, the second when the frame plays it.
        GlobalMusicVolume = c.music;
        GlobalSoundVolume = c.soundVolume;
        Request(c.event);
        Frame();
        // The whole record for the channel is compared, so the volume must be set exactly once.
        EXPECT_EQ(VolumesOf(file), std::vector<int>{c.channel});
        EXPECT_TRUE(HasLine(3, "TZelSound.PlayMusic (" + file + ", " + std::to_string(c.musicArg) + ", " +
                                   std::to_string(c.channel) +
                                   ") Time: " + std::to_string(clock.TickCount()) + " - Start"));
    }
}

// Only the ending ".ogg", in either case, is cut from the requested name. "Click.wav" is looked up
// whole and therefore not found, while "Bogus.OGG" appears in the warning as "Bogus".
TEST_F(SoundEventsQueue, ExtensionOfTheEventNameIsStrippedAndUnknownEventsWarnTwice) {
    Events("\t<Click>Click.ogg</Click>\r\n");
    Sound("Click.ogg", 200);
    sound->LoadSoundsOrMusicFromDir("Click.ogg", SoundsDir());
    const struct {
        const char* name;
        const char* file;     // queued
        const char* warning;  // at the request, or none
    } cases[] = {
        {"Click.OGG", "Click.ogg", nullptr},
        {"Click.ogg", "Click.ogg", nullptr},
        {"Click", "Click.ogg", nullptr},
        {"Bogus.OGG", "", "TZelSound.AddSoundEffect(Bogus) not found sound"},
        {"Click.wav", "", "TZelSound.AddSoundEffect(Click.wav) not found sound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the previous case's entry keeps index 0 for this one, and leaves just the last
        // unknown event for the frame after the loop.
        sound->Effects.clear();
        Request(c.name);
        ASSERT_EQ(sound->Effects.size(), 1u) << "queued even when unknown";
        EXPECT_EQ(sound->Effects[0].FileName, c.file);
        if (c.warning != nullptr) {
            EXPECT_TRUE(HasLine(2, c.warning));
        }
    }
    Frame();
    EXPECT_TRUE(sound->Effects.empty());
    EXPECT_TRUE(HasLine(2, "TZelSound.PlayMusic (, 100, 100, ) Music not found"))
        << "an unknown event finds nothing to play when it falls due";
}

}  // namespace
}  // namespace zel
