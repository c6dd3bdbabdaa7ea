#include <algorithm>

#include "tests/core/SoundFrames.h"

namespace zel {
namespace {

class Duck : public soundtest::SoundFrames {
protected:
    // The music playing, and the ducking event "Boom".
    void Ready(std::int32_t music, std::int32_t soundVolume, int percent, int duration = 3000) {
        GlobalMusicVolume = music;
        GlobalSoundVolume = soundVolume;
        StartMusic("Theme.ogg");
        Sound("Boom.ogg", 200);
        sound->LoadSoundsOrMusicFromDir("Boom.ogg", SoundsDir());
        Events("\t<Boom ChangeMusicPercent=\"" + std::to_string(percent) + "\" ChangeMusicDuration=\"" +
               std::to_string(duration) + "\">Boom.ogg</Boom>\r\n");
    }
};

// The event is requested at 1000000 and played, starting the duck, by the frame at 1000016; frame j
// of the duck runs 16 j ms after that.
TEST_F(Duck, HalfForThreeSecondsWithBothVolumesAt80) {
    Ready(80, 80, 50);
    Request("Boom");
    Frame();
    EXPECT_EQ(g_soundTransitions.DuckStart, 1000016u);
    EXPECT_EQ(g_soundTransitions.DuckAmount, 40);
    EXPECT_EQ(g_soundTransitions.DuckDuration, 3000);
    EXPECT_EQ(VolumesOf("Boom.ogg"), std::vector<int>{64}) << "rnd(80 * 80 / 100): scaled twice";
    EXPECT_TRUE(HasLine(3, "TZelSound.PlayMusic (Boom.ogg, 64, 64) Time: 1000016 - Start"));

    const struct {
        int frame;
        int music;   // the channel of the current music
        int global;  // GlobalMusicVolume
    } samples[] = {
        {0, 40, 40},    // at once
        {1, 79, 40},    // back near 80: (1 - 0.016) * 40 + 40
        {32, 60, 40},   // falling: 59.52
        {62, 40, 40},   // 40.32
        {63, 40, 40},   // holding
        {125, 40, 40},  // still holding at 2000 ms
        {126, 41, 40},  // rising: 40.64
        {157, 60, 40},  // 60.48
        {187, 80, 40},  // 2992 ms: 79.68
        {188, 80, 80},  // 3008 ms: ended
    };
    int frame = 0;
    std::size_t holdMark = 0;
    for (const auto& s : samples) {
        while (frame < s.frame) {
            Frame();
            ++frame;
            EXPECT_EQ(MusicVolumeToSave(), 80) << "frame " << frame;
            if (frame == 62) holdMark = Mark();
            if (frame == 125) {
                EXPECT_TRUE(VolumesOf("Theme.ogg", holdMark).empty()) << "nothing set while holding";
            }
        }
        EXPECT_EQ(LastVolume("Theme.ogg"), s.music) << "frame " << s.frame;
        EXPECT_EQ(GlobalMusicVolume, s.global) << "frame " << s.frame;
    }
    EXPECT_EQ(g_soundTransitions.DuckStart, 0u);
    const std::size_t mark = Mark();
    Frame();
    EXPECT_TRUE(VolumesOf("Theme.ogg", mark).empty()) << "the duck is over";
    EXPECT_EQ(GlobalMusicVolume, 80);
}

TEST_F(Duck, AmountIsAShareOfTheSmallerVolumeAndAllIsGivenBack) {
    const struct {
        int percent;
        std::int32_t music, soundVolume;
        int amount;   // rnd(percent * min(music, sound) / 100)
        int lowered;  // the music channel at once, within 0..100
    } cases[] = {
        {50, 80, 40, 20, 60},  {25, 100, 60, 15, 85},
        {33, 50, 50, 16, 34},                          // 16.5: the half goes to the even 16
        {100, 70, 100, 70, 0}, {150, 60, 100, 90, 0},  // lowered below silence: the channel stays at 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        sound->MusicList.clear();
        Ready(c.music, c.soundVolume, c.percent);
        Request("Boom");
        Frame();
        EXPECT_EQ(g_soundTransitions.DuckAmount, c.amount);
        EXPECT_EQ(GlobalMusicVolume, c.music - c.amount);
        EXPECT_EQ(LastVolume("Theme.ogg"), c.lowered);
        for (int frame = 1; frame <= 188; ++frame) {
            Frame();
            ASSERT_EQ(MusicVolumeToSave(), c.music) << "frame " << frame;
            const int now = LastVolume("Theme.ogg");
            ASSERT_TRUE(now >= 0 && now <= 100) << now;
        }
        EXPECT_EQ(g_soundTransitions.DuckStart, 0u);
        EXPECT_EQ(GlobalMusicVolume, c.music);
        EXPECT_EQ(LastVolume("Theme.ogg"), c.music);
    }
}

TEST_F(Duck, ANewDuckingEventGivesTheVolumeBackFirst) {
    Ready(80, 80, 50);
    Request("Boom");
    Frame();
    for (int i = 0; i < 31; ++i) Frame();
    Request("Boom");  // at 1000512, played at 1000528
    Frame();
    EXPECT_EQ(g_soundTransitions.DuckStart, 1000528u);
    EXPECT_EQ(g_soundTransitions.DuckAmount, 40) << "50 % of 80, not of the lowered 40";
    EXPECT_EQ(GlobalMusicVolume, 40);
    EXPECT_EQ(LastVolume("Theme.ogg"), 40);
    EXPECT_EQ(MusicVolumeToSave(), 80);
    Frame();
    EXPECT_EQ(LastVolume("Theme.ogg"), 79) << "the new duck's first frame";
    for (int i = 0; i < 187; ++i) Frame();  // 3008 ms after the second duck began
    EXPECT_EQ(g_soundTransitions.DuckStart, 0u);
    EXPECT_EQ(GlobalMusicVolume, 80);
}

TEST_F(Duck, MusicVolumeChangedDuringADuckEndsWithin100) {
    Ready(80, 80, 50);
    Request("Boom");
    Frame();
    for (int i = 0; i < 100; ++i) Frame();
    GlobalMusicVolume = 100;  // the player moves the slider up while the music is lowered
    EXPECT_EQ(MusicVolumeToSave(), 100);
    for (int i = 0; i < 88; ++i) Frame();
    EXPECT_EQ(g_soundTransitions.DuckStart, 0u);
    EXPECT_EQ(GlobalMusicVolume, 100) << "100 + 40 is held at 100";
    EXPECT_EQ(LastVolume("Theme.ogg"), 100);
}

TEST_F(Duck, ALateLastFrameRisesNoHigherThanTheRestoredVolume) {
    Ready(80, 80, 50);
    Request("Boom");
    Frame();
    for (int i = 0; i < 187; ++i) Frame();
    EXPECT_EQ(GlobalMusicVolume, 40);
    const std::size_t mark = Mark();
    Frame(300);  // a slow frame: 3292 ms after the duck began
    const std::vector<int> last = VolumesOf("Theme.ogg", mark);
    ASSERT_FALSE(last.empty());
    EXPECT_LE(*std::max_element(last.begin(), last.end()), 80) << "40 + 1292 * 40 / 1000 is capped";
    EXPECT_EQ(last.back(), 80) << "the channel ends at the restored volume";
    EXPECT_EQ(GlobalMusicVolume, 80);
}

}  // namespace
}  // namespace zel
