#include <algorithm>

#include "tests/core/SoundFrames.h"

namespace zel {
namespace {

using MusicChange = soundtest::SoundFrames;

// With the game's fade times, frame k of 16 ms after the request runs at request + 16k; the switch
// is at request + 1000, so frame 62 is the last before it and frame 63 the first after.
TEST_F(MusicChange, CrossFadeOverTheSecondBeforeAndTheSecondAfterTheSwitch) {
    GlobalMusicVolume = 80;
    GlobalSoundVolume = 80;
    Sound("New.ogg", 3000);
    sound->LoadSoundsOrMusicFromDir("New.ogg", SoundsDir());
    StartMusic("Old.ogg");
    const std::size_t mark = Mark();
    sound->ChangeMusic("New.ogg", 1000, 1000, 0, 0);

    const struct {
        int frame;
        const char* music;
        int volume;  // old: rnd(ms to the switch * 80 / 1000); new: rnd((1 - ms to the end / 1000) * 80)
    } samples[] = {
        {1, "Old.ogg", 79},    // 984 ms before: 78.72
        {25, "Old.ogg", 48},   // 600 ms before
        {50, "Old.ogg", 16},   // 200 ms before
        {62, "Old.ogg", 1},    // 8 ms before: 0.64
        {63, "New.ogg", 1},    // 8 ms after: 0.64
        {94, "New.ogg", 40},   // 504 ms after: 40.32
        {125, "New.ogg", 80},  // 1000 ms after
        {126, "New.ogg", 80},  // 1016 ms after: 81.28, held at the music volume
    };
    int frame = 0;
    for (const auto& s : samples) {
        while (frame < s.frame) {
            Frame();
            ++frame;
            EXPECT_EQ(CurrentMusicName, frame < 63 ? "Old.ogg" : "New.ogg") << frame;
        }
        EXPECT_EQ(LastVolume(s.music), s.volume) << "frame " << s.frame;
    }
    const std::vector<int> old = VolumesOf("Old.ogg", mark);
    const std::vector<int> rise = VolumesOf("New.ogg", mark);
    EXPECT_EQ(old.size(), 62u) << "one step each frame of the last second";
    EXPECT_TRUE(std::is_sorted(old.rbegin(), old.rend())) << "a steady fall";
    // PlayMusic's own volume, then one step each frame from the switch to the end of the fade.
    ASSERT_EQ(rise.size(), 1u + 64u);
    EXPECT_EQ(rise.front(), 80);
    EXPECT_TRUE(std::is_sorted(rise.begin() + 1, rise.end())) << "a steady rise";
    EXPECT_EQ(g_soundTransitions.ChangeStart, 0xFFFFFFFFu) << "idle after the fade-in";
    EXPECT_TRUE(g_soundTransitions.NewMusicStarted);

    EXPECT_EQ(PositionOf("Old.ogg"), 0) << "stopped and rewound at the switch";
    const std::int64_t position = PositionOf("New.ogg");
    Frame();
    EXPECT_EQ(PositionOf("Old.ogg"), 0);
    EXPECT_EQ(PositionOf("New.ogg"), position + 16 * 16) << "the new music plays on";
    EXPECT_EQ(VolumesOf("New.ogg", mark).size(), rise.size()) << "nothing more once idle";
}

TEST_F(MusicChange, FadeInIsHeldBetweenSilenceAndTheMusicVolume) {
    GlobalMusicVolume = 80;
    const struct {
        std::int32_t fadeIn;
        std::vector<std::pair<int, int>> samples;  // frame, volume of the new music
        int idleFrame;                             // the first frame after which no change is pending
    } cases[] = {
        // The game shell's fade-in of 0: 80.64 in the switch frame, which ends the change.
        {0, {{63, 80}}, 63},
        // Two seconds: the formula gives less than 0 for the first second after the switch.
        {2000, {{63, 0}, {94, 0}, {125, 0}, {156, 40}, {188, 80}}, 188},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fadeIn);
        StartMusic("Old.ogg");
        Sound("New.ogg", 3000);
        sound->LoadSoundsOrMusicFromDir("New.ogg", SoundsDir());
        sound->ChangeMusic("New.ogg", 1000, c.fadeIn, 0, 0);
        int frame = 0;
        for (const auto& [at, volume] : c.samples) {
            while (frame < at) {
                Frame();
                ++frame;
                EXPECT_EQ(g_soundTransitions.ChangeStart == 0xFFFFFFFFu, frame >= c.idleFrame) << frame;
            }
            EXPECT_EQ(LastVolume("New.ogg"), volume) << "frame " << at;
        }
        sound->MusicList.clear();
    }
}

TEST_F(MusicChange, ToTheMusicAlreadyPlayingRestartsIt) {
    StartMusic("Theme.ogg");
    for (int i = 0; i < 40; ++i) Frame();
    sound->ChangeMusic("Theme.ogg", 1000, 1000, 0, 0);
    for (int i = 0; i < 62; ++i) Frame();
    EXPECT_EQ(PositionOf("Theme.ogg"), (40 + 62) * 16 * 16) << "plays on until the switch";
    Frame();
    EXPECT_EQ(PositionOf("Theme.ogg"), 0) << "from its beginning at the switch";
    EXPECT_EQ(CurrentMusicName, "Theme.ogg");
    Frame();
    EXPECT_EQ(PositionOf("Theme.ogg"), 16 * 16);
}

TEST_F(MusicChange, ANewChangeReplacesThePendingOneAndDelayMovesTheSwitch) {
    StartMusic("Old.ogg");
    for (const char* name : {"A.ogg", "B.ogg"}) {
        Sound(name, 3000);
        sound->LoadSoundsOrMusicFromDir(name, SoundsDir());
    }
    sound->ChangeMusic("A.ogg", 1000, 1000, 0, 0);
    for (int i = 0; i < 31; ++i) Frame();
    sound->ChangeMusic("B.ogg", 1000, 500, 7, 250);
    EXPECT_EQ(g_soundTransitions.NextMusicName, "B.ogg");
    EXPECT_EQ(g_soundTransitions.ChangeStart, 1000496u + 1000u + 250u);
    EXPECT_EQ(g_soundTransitions.ChangeDuration, 500);
    EXPECT_FALSE(g_soundTransitions.NewMusicStarted);
    // The switch is the first frame after 1001746: 1001760, frame 110.
    for (int i = 31; i < 109; ++i) Frame();
    EXPECT_EQ(CurrentMusicName, "Old.ogg");
    Frame();
    EXPECT_EQ(CurrentMusicName, "B.ogg");
    EXPECT_EQ(PositionOf("Old.ogg"), 0);
    EXPECT_EQ(PositionOf("A.ogg"), 0) << "the replaced target never plays";
    EXPECT_EQ(LastVolume("A.ogg"), -1);
}

}  // namespace
}  // namespace zel
