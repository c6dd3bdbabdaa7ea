/*
 * Runs the sound system against a fake clock and checks loading from disk, playing, stopping,
 * pausing, the queueing interface and the per-frame housekeeping. Loaders add entries to
 * MusicList, PlayMusic starts one of them or makes a second instance of a busy sound, and
 * TickMusicTimer later rewinds finished sounds and frees expired instances. Nothing is rewound or
 * freed until a test calls it. Positions and lengths count 16 bytes a millisecond, and ticks start
 * at 1000000. The last test builds its own runtime, with an audio device that cannot open.
 */
#include <sys/stat.h>

#include <set>

#include "platform/ZelAudioSDL.h"
#include "tests/core/SoundTestFixture.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using soundtest::SoundFixture;

using SoundLoading = SoundFixture;
using SoundPlayback = SoundFixture;
using SoundInterface = SoundFixture;
using SoundHousekeeping = SoundFixture;

// The three failures differ in what they leave behind: a missing file gives a warning and no
// entry, a file that is not a sound gives the usual closing hint and no entry, and one that cannot
// be decoded gives an entry with handle 0.
TEST_F(SoundLoading, FromDirMissingNotASoundAndUndecodable) {
    sound->LoadSoundsOrMusicFromDir("None.ogg", SoundsDir());
    EXPECT_TRUE(
        HasLine(2, "TZelSound.LoadSoundsOrMusicFromDir (None.ogg, " + SoundsDir() + ") File not found"));
    WriteWholeFile(SoundsDir() + "Notes.txt", "text");
    sound->LoadSoundsOrMusicFromDir("Notes.txt", SoundsDir());
    EXPECT_TRUE(HasLine(3, "TZelSound.LoadSoundsOrMusicFromDir (Notes.txt, " + SoundsDir() + ") - Done"));
    EXPECT_TRUE(sound->MusicList.empty());
    WriteWholeFile(SoundsDir() + "Broken.ogg", "OggS but not really");
    sound->LoadSoundsOrMusicFromDir("Broken.ogg", SoundsDir());
    ASSERT_EQ(Names(), (std::vector<std::string>{"Broken.ogg"}));
    EXPECT_EQ(sound->MusicList[0].Handle, 0u);
    EXPECT_TRUE(
        HasLine(1, "LoadSoundsOrMusicFromDir (Broken.ogg, " + SoundsDir() + ")MusicList[idx].Handle=0"));
}

// Sound files are picked by their ending in either letter case. The text file is passed over, and
// so is the directory, although its name ends in ".ogg".
TEST_F(SoundLoading, AllOfAFolderTwiceGivesTwoEntriesEach) {
    Sound("a.wav", 10);
    Sound("B.OGG", 20);
    WriteWholeFile(SoundsDir() + "c.txt", "x");
    fs::create_directories(dir / "Sounds" / "d.ogg");
    // The loader must leave the process's working directory as it was, since relative paths
    // elsewhere depend on it.
    const fs::path before = fs::current_path();
    sound->LoadAllSoundsAndMusicFromDir(SoundsDir(), false, true);
    EXPECT_TRUE(sound->MusicList.empty()) << "Enabled False loads nothing";
    sound->LoadAllSoundsAndMusicFromDir(SoundsDir(), true, true);
    sound->LoadAllSoundsAndMusicFromDir(SoundsDir(), true, false);
    EXPECT_EQ(fs::current_path(), before);
    ASSERT_EQ(sound->MusicList.size(), 4u);
    const std::vector<std::string> list = Names();
    // The order in which a directory lists its files is not fixed, so the names are compared
    // without regard to order but with their counts.
    const std::multiset<std::string> names(list.begin(), list.end());
    EXPECT_EQ(names, (std::multiset<std::string>{"B.OGG", "B.OGG", "a.wav", "a.wav"}));
    for (const TOneMusic& m : sound->MusicList) {
        const std::uint32_t ms = m.Name == "a.wav" ? 10 : 20;
        EXPECT_EQ(m.Length, ms * 16) << m.Name;
        // Loading a whole folder keeps the file's bytes in a stream of the entry and records their
        // number. The loader for a single file leaves Size at 0.
        EXPECT_EQ(m.Size, static_cast<std::int32_t>(fs::file_size(dir / "Sounds" / m.Name))) << m.Name;
        ASSERT_NE(m.Stream, nullptr);
        EXPECT_EQ(m.Stream->Size(), m.Size);
    }
    sound->LoadAllSoundsAndMusicFromDir(SoundsDir() + "Nowhere/", true, true);
    EXPECT_TRUE(
        HasLine(2, "TZelSound.LoadAllSoundsFromDir (" + SoundsDir() + "Nowhere/) Directory not Exist"));
}

// Opening a FIFO for reading waits until somebody writes to it, and /dev/zero never ends, so
// reading either would hang the game. The link shows that the kind of file is judged by what the
// link leads to.
TEST_F(SoundLoading, FifosAndDevicesInTheFolderAreSkippedWithAWarning) {
    Sound("Click.ogg", 10);
    ASSERT_EQ(::mkfifo((SoundsDir() + "Pipe.ogg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "Sounds" / "Zero.wav");
    sound->LoadAllSoundsAndMusicFromDir(SoundsDir(), true, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Click.ogg"}));
    const std::string head = "GetFileListByMask(" + SoundsDir() + "\\,*.*) - ";
    // All warnings are compared at once, so Click.ogg must not have caused one.
    EXPECT_EQ(Logged(2), (std::vector<std::string>{head + "Pipe.ogg is not a regular file, skipped",
                                                   head + "Zero.wav is not a regular file, skipped"}));
    EXPECT_TRUE(Logged(1).empty());

    // Asked for by name, they are not there to be loaded.
    for (const std::string name : {"Pipe.ogg", "Zero.wav"}) {
        // The single-file loader treats them as missing rather than as skipped, so the warning
        // differs from the one for the folder.
        sound->LoadSoundsOrMusicFromDir(name, SoundsDir());
        EXPECT_TRUE(HasLine(
            2, "TZelSound.LoadSoundsOrMusicFromDir (" + name + ", " + SoundsDir() + ") File not found"));
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Click.ogg"}));
}

// Names are compared with letter case, and of several entries with the same name the first one
// wins. "Theme.ogg" sits at 0 and 2, "theme.ogg" at 1. Nothing goes on to a later entry when the
// first has no handle.
TEST_F(SoundLoading, EntriesAreFoundByTheirExactName) {
    sound->AddEmptyMusic("Theme.ogg");
    Sound("theme.ogg", 10);
    sound->LoadSoundsOrMusicFromDir("theme.ogg", SoundsDir());
    sound->AddEmptyMusic("Theme.ogg");
    EXPECT_EQ(sound->FindMusicByName("Theme.ogg"), 0);
    EXPECT_EQ(sound->FindMusicByName("theme.ogg"), 1);
    EXPECT_EQ(sound->FindMusicByName("THEME.OGG"), -1);
    EXPECT_EQ(sound->GetMusicByName("Theme.ogg"), 0u) << "the first entry holds only the name";
    EXPECT_EQ(sound->GetMusicByName("theme.ogg"), sound->MusicList[1].Handle);
    EXPECT_EQ(sound->GetMusicByName("none"), 0u);
}

// An unknown name still reaches the closing hint, unlike an entry with handle 0, and no entry is
// made for it.
TEST_F(SoundPlayback, UnknownNameWarnsBetweenTheTwoHints) {
    sound->PlayMusic("Nope.ogg", 80, 70, 0, false);
    EXPECT_TRUE(HasLine(3, "TZelSound.PlayMusic (Nope.ogg, 80, 70) Time: 1000000 - Start"));
    EXPECT_TRUE(HasLine(2, "TZelSound.PlayMusic (Nope.ogg, 80, 70, ) Music not found"));
    EXPECT_TRUE(HasLine(3, "TZelSound.PlayMusic (Nope.ogg, 80, 70) Time: 1000000 - Done"));
    EXPECT_TRUE(sound->MusicList.empty());
}

// A handle of 0 ends the call early with an error line, which is why the closing hint is missing.
TEST_F(SoundPlayback, EntryWithoutStreamLogsAndEndsWithoutTheClosingHint) {
    sound->AddEmptyMusic("Empty.ogg");
    sound->PlayMusic("Empty.ogg", 100, 100, 0, false);
    EXPECT_TRUE(HasLine(1, "PlayMusic (Empty.ogg)MusicList[idx].Handle=0"));
    EXPECT_FALSE(HasLine(3, "TZelSound.PlayMusic (Empty.ogg, 100, 100) Time: 1000000 - Done"));
}

TEST_F(SoundPlayback, SoundPlaysToItsEndAndIsRewoundByTheHousekeeping) {
    Sound("Tick.wav", 200);
    sound->LoadSoundsOrMusicFromDir("Tick.wav", SoundsDir());
    sound->PlayMusic("Tick.wav", 100, 100, 0, false);
    clock.Advance(50);
    EXPECT_EQ(Position(0), 800u);
    clock.Advance(500);
    // A finished channel stays at its end, 3200 for 200 ms, until the housekeeping rewinds it. The
    // entry counts as busy until then.
    EXPECT_EQ(Position(0), sound->MusicList[0].Length) << "finished: position equals length";
    sound->TickMusicTimer(clock.TickCount());
    EXPECT_EQ(Position(0), 0u);
    // Rewound, it plays on its own channel again.
    sound->PlayMusic("Tick.wav", 100, 100, 0, false);
    // At position 0 the entry is free again, so no second instance is made.
    EXPECT_EQ(sound->MusicList.size(), 1u);
    clock.Advance(100);
    EXPECT_EQ(Position(0), 1600u);
}

TEST_F(SoundPlayback, PlayingASoundAgainMakesASecondInstanceFreedAfterFiveSeconds) {
    Sound("Tick.wav", 1000);
    sound->LoadSoundsOrMusicFromDir("Tick.wav", SoundsDir());
    // A second instance is read from the file again, and SoundDir tells where to find it.
    sound->SoundDir = SoundsDir();
    sound->PlayMusic("Tick.wav", 100, 100, 0, false);
    clock.Advance(100);
    const std::uint32_t second = clock.TickCount();
    sound->PlayMusic("Tick.wav", 100, 100, 0, false);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Tick.wav", "Tick.wav"}));
    const TOneMusic& copy = sound->MusicList[1];
    EXPECT_EQ(copy.ReleaseTime, second + 5000);
    EXPECT_EQ(copy.Kind, 0);
    EXPECT_EQ(copy.Size, 0) << "the size of the entry it copies";
    EXPECT_EQ(copy.Length, 16000u);
    clock.Advance(50);
    // The first has run for 150 ms and the second for 50, each at its own position.
    EXPECT_EQ(Position(0), 2400u);
    EXPECT_EQ(Position(1), 800u) << "both sound at once";

    // The release time itself is still too early: the instance goes in the first frame whose tick
    // is greater.
    clock.SetTick(second + 5000);
    sound->TickMusicTimer(clock.TickCount());
    EXPECT_EQ(sound->MusicList.size(), 2u);
    clock.SetTick(second + 5001);
    sound->TickMusicTimer(clock.TickCount());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tick.wav"}));
    EXPECT_EQ(audio->ChannelGetPosition(copy.Handle), -1);
}

// No housekeeping runs between the two plays, so the first channel stands at 1600, its end, and
// not at 0. That is enough for it to count as busy.
TEST_F(SoundPlayback, EndedButNotRewoundAlsoGetsASecondInstance) {
    Sound("Tick.wav", 100);
    sound->LoadSoundsOrMusicFromDir("Tick.wav", SoundsDir());
    sound->SoundDir = SoundsDir();
    sound->PlayMusic("Tick.wav", 100, 100, 0, false);
    clock.Advance(500);
    sound->PlayMusic("Tick.wav", 100, 100, 0, false);
    EXPECT_EQ(sound->MusicList.size(), 2u);
    EXPECT_EQ(Position(0), 1600u);
}

TEST_F(SoundPlayback, SecondInstanceWithoutItsFileEndsWithTheCatchAllError) {
    Sound("Tick.wav", 1000);
    sound->LoadSoundsOrMusicFromDir("Tick.wav", SoundsDir());
    sound->PlayMusic("Tick.wav", 100, 90, 0, false);
    clock.Advance(100);
    // The loaded entry does not need its file any more, but a second instance does. Its failure
    // ends the call with the general error line and must not leave a half-made entry in the list.
    fs::remove(dir / "Sounds" / "Tick.wav");
    sound->SoundDir = SoundsDir();
    sound->PlayMusic("Tick.wav", 100, 90, 0, false);
    EXPECT_TRUE(HasLine(1, "TZelSound.PlayMusic (Tick.wav, 100, 90, )"));
    EXPECT_EQ(sound->MusicList.size(), 1u);
}

TEST_F(SoundPlayback, MusicLoopsAndBecomesTheCurrentMusic) {
    Sound("Theme.ogg", 1000);
    sound->LoadSoundsOrMusicFromDir("Theme.ogg", SoundsDir());
    sound->PlayMusic("Theme.ogg", 60, 100, 1, true);
    EXPECT_EQ(CurrentMusicName, "Theme.ogg");
    EXPECT_EQ(sound->MusicList[0].Kind, 1);
    clock.Advance(2250);
    // 2250 ms are 36000 bytes; two full rounds of 16000 leave 4000.
    EXPECT_EQ(Position(0), 4000u);
    // Music is never doubled: playing it again with Loop restarts it.
    sound->PlayMusic("Theme.ogg", 60, 100, 1, true);
    EXPECT_EQ(sound->MusicList.size(), 1u);
    EXPECT_EQ(Position(0), 0u);
}

// Kind 1 marks music. Its channel stays at 300 * 16 = 4800 after the end, where a sound would be
// back at 0.
TEST_F(SoundPlayback, FinishedMusicIsNotRewound) {
    Sound("Jingle.ogg", 300);
    sound->LoadSoundsOrMusicFromDir("Jingle.ogg", SoundsDir());
    sound->PlayMusic("Jingle.ogg", 60, 100, 1, false);
    clock.Advance(400);
    sound->TickMusicTimer(clock.TickCount());
    EXPECT_EQ(Position(0), 4800u) << "the housekeeping rewinds only sounds";
}

TEST_F(SoundPlayback, PauseHoldsEveryChannel) {
    Sound("Tick.wav", 1000);
    sound->LoadSoundsOrMusicFromDir("Tick.wav", SoundsDir());
    sound->PlayMusic("Tick.wav", 100, 100, 0, false);
    clock.Advance(100);
    sound->Pause();
    EXPECT_TRUE(sound->Paused);
    clock.Advance(300);
    // The 300 ms of the pause do not count, so the position is still that of the first 100 ms.
    EXPECT_EQ(Position(0), 1600u);
    sound->Resume();
    EXPECT_FALSE(sound->Paused);
    clock.Advance(100);
    // 100 ms before the pause and 100 after it: the channel goes on from where it was held.
    EXPECT_EQ(Position(0), 3200u);
}

// Entries are loaded in the order A, B, Theme, so these are indexes 0, 1 and 2. Playing each once
// gives Theme its standing as the looped current music, which the stop calls go by.
class SoundStopCases : public SoundFixture {
protected:
    // Two sounds and a piece of music.
    void SetUp() override {
        SoundFixture::SetUp();
        for (const char* name : {"A.wav", "B.wav", "Theme.ogg"}) {
            Sound(name, 1000);
            sound->LoadSoundsOrMusicFromDir(name, SoundsDir());
        }
        sound->PlayMusic("A.wav", 100, 100, 0, false);
        sound->PlayMusic("B.wav", 100, 100, 0, false);
        sound->PlayMusic("Theme.ogg", 100, 100, 1, true);
    }

    std::vector<std::string> Queued() const {
        std::vector<std::string> files;
        for (const TSoundEffect& e : sound->Effects) files.push_back(e.FileName);
        return files;
    }
};

// Without a name, false stops the music alone and true stops everything. With a name, just that
// entry is stopped, and the flag makes no difference. The queue follows the name alone: entries
// whose file equals it are dropped, so an empty name removes the entry with the empty file and
// leaves the others.
TEST_F(SoundStopCases, WhatEachCallStops) {
    const struct {
        bool all;
        const char* name;
        std::vector<std::uint32_t> positions;  // of A, B and Theme after the call
        std::vector<std::string> queued;
    } cases[] = {
        {false, "", {1600, 1600, 0}, {"A.wav", "Theme.ogg"}},
        {true, "", {0, 0, 0}, {"A.wav", "Theme.ogg"}},
        {false, "A.wav", {0, 1600, 1600}, {"", "Theme.ogg"}},
        {true, "Theme.ogg", {1600, 1600, 0}, {"A.wav", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.all ? "True, " : "False, ") + c.name);
        // Every channel playing for 100 ms from its start, and three plays queued.
        for (const TOneMusic& m : sound->MusicList) audio->ChannelPlay(m.Handle, true);
        sound->Effects.clear();
        // These entries are only there to be counted; no housekeeping runs that could play them.
        for (const char* file : {"A.wav", "", "Theme.ogg"}) sound->Effects.push_back(TSoundEffect{file});
        clock.Advance(100);
        sound->StopMusic(c.all, c.name);
        // After 100 ms a running channel is at 1600. A stopped one is back at 0, not held where it
        // was.
        EXPECT_EQ((std::vector<std::uint32_t>{Position(0), Position(1), Position(2)}), c.positions);
        clock.Advance(100);
        // A channel left running adds another 1600 and reaches 3200.
        EXPECT_EQ(Position(0), c.positions[0] == 0 ? 0u : 3200u) << "stopped channels stay stopped";
        EXPECT_EQ(Queued(), c.queued);
    }
}

TEST_F(SoundInterface, QueuesTheEventAtFullVolumeToStartNow) {
    WriteWholeFile(SoundsDir() + "Sounds.xml",
                   "<S>\r\n\t<Click Volume=\"80\" ChangeMusicPercent=\"20\">Click.ogg</Click>\r\n</S>\r\n");
    sound->LoadSoundsEventsFromFile("Sounds.xml", SoundsDir(), false);
    GlobalSoundVolume = 50;
    // This shared pointer keeps the interface object alive past the sound system, as the end of
    // the test needs.
    std::shared_ptr<IZelMusic> music = sound->Methods;
    // Moves the clock off its starting tick, so that the start tick below can be told from a
    // leftover initial value.
    clock.Advance(40);
    music->PlayMusic("Click");
    EXPECT_TRUE(HasLine(3, "TZelSoundInterfaceMethods.PlayMusic (Click)"));
    ASSERT_EQ(sound->Effects.size(), 1u);
    const TSoundEffect& e = sound->Effects[0];
    EXPECT_EQ(e.FileName, "Click.ogg");
    EXPECT_EQ(e.StartTick, 1000040u);
    EXPECT_FALSE(e.Loop);
    EXPECT_EQ(e.Volume, 40) << "the event's 80 scaled by the global 50";
    EXPECT_EQ(e.ChangeMusicPercent, 20);

    music->PlayMusic("");
    EXPECT_TRUE(HasLine(3, "TZelSoundInterfaceMethods.PlayMusic ()"));
    EXPECT_EQ(sound->Effects.size(), 1u) << "an empty name queues nothing";

    music->PlayMusic("Missing");
    EXPECT_TRUE(HasLine(2, "TZelSound.AddSoundEffect(Missing) not found sound"));
    // As with a direct request, an unknown event is queued with an empty file name besides the
    // warning.
    ASSERT_EQ(sound->Effects.size(), 2u);
    EXPECT_EQ(sound->Effects[1].FileName, "");

    // The interface object outlives its sound system here. The call must notice that and log an
    // error instead of reaching into what was destroyed.
    sound.reset();
    music->PlayMusic("Click");
    EXPECT_TRUE(HasLine(1, "TZelSoundInterfaceMethods.PlayMusic (Click)"))
        << "after the sound system is gone";
}

// Both a sound and a piece of music are listed, each followed by a space, while B is loaded but
// silent and stays out. When nothing plays the caption becomes empty; the former text does not
// come back.
TEST_F(SoundHousekeeping, DeveloperCaptionListsWhatSounds) {
    for (const char* name : {"A.wav", "B.wav", "C.wav"}) {
        Sound(name, 1000);
        sound->LoadSoundsOrMusicFromDir(name, SoundsDir());
    }
    sound->PlayMusic("A.wav", 100, 100, 0, false);
    sound->PlayMusic("C.wav", 100, 100, 1, false);
    clock.Advance(100);
    sound->TickMusicTimer(clock.TickCount());
    EXPECT_EQ(owner.Text, "Quenlow") << "only the developer mode touches the caption";
    owner.Developer = true;
    sound->TickMusicTimer(clock.TickCount());
    EXPECT_EQ(owner.Text, "A.wav C.wav ");
    sound->StopMusic(true, "");
    sound->TickMusicTimer(clock.TickCount());
    EXPECT_EQ(owner.Text, "");
}

// SDL takes the driver name from the environment when its audio starts, so the variable is set
// before the layer is created.
TEST(SoundSilent, FailedInitLeavesTheGameRunningWithoutSound) {
    // A layer whose device cannot open: every later call fails quietly.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    TFakeClock clock;
    const testing::TempFolder folder;
    const fs::path& dir = folder.Dir();
    {
        // Locals are destroyed in reverse order: the sound system first, then the audio layer it
        // refers to, and last the runtime, which is still there to log the final line.
        const TZelCoreRuntime runtime(
            TZelRuntimeSetup{.Clock = &clock, .InstallClock = true, .LogDir = dir.string()});
        TZelAudioSDL audio;
        TZelSound sound(audio);
        sound.Init(0, "Quenlow");
        WriteWholeFile((dir / "Tick.wav").string(),
                       audiotest::WavBytes(8000, 1, audiotest::Tone(8000, 1, 800, 440, 1000)));
        sound.LoadSoundsOrMusicFromDir("Tick.wav", dir.string() + "/");
        ASSERT_EQ(sound.MusicList.size(), 1u);
        // The file is a valid WAV, so the handle is 0 because of the device. The entry is added
        // all the same, and playing it takes the early way out for empty handles.
        EXPECT_EQ(sound.MusicList[0].Handle, 0u);
        sound.PlayMusic("Tick.wav", 100, 100, 0, false);
        sound.StopMusic(true, "");
        sound.TickMusicTimer(clock.TickCount());
        sound.Pause();
        sound.Resume();
    }
    // Read after the inner scope has closed, as the line about the destruction is written only
    // then.
    const std::string log = ReadWholeFileText((dir / "Log.txt").string());
    for (const char* line : {"TZelSound Created!", "BASS_Init", "PlayMusic (Tick.wav)MusicList[idx].Handle=0",
                             "TZelSound Destroyed!"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace zel
