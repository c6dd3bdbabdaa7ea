/*
 * Loads sounds out of an in-memory archive and checks which copies, names and streams end up in
 * the music list. The fixture packs an events document and five other entries into one archive and
 * hands the sound system a raw pointer to it. Each test then drives one or more loaders and looks
 * at MusicList and the log. Decoded sound counts 16 bytes a millisecond, so expected lengths and
 * positions are milliseconds times 16. The first argument of HasLine is the level: 1 for errors, 2
 * for warnings, 3 for hints.
 */
#include "core/FileFolder.h"
#include "tests/core/SoundTestFixture.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using soundtest::SoundFixture;

const char* const kEvents =
    "<Sounds>\r\n"
    "\t<Click>Click.ogg</Click>\r\n"
    "\t<Coin VerCount=\"2\">Coin.ogg</Coin>\r\n"
    "\t<Big Load=\"FALSE\">Big.ogg</Big>\r\n"
    "</Sounds>\r\n";

class SoundArchive : public SoundFixture {
protected:
    // Entry names differ in letter case from the names the events give: the archive finds them all
    // the same.
    void SetUp() override {
        SoundFixture::SetUp();
        archive = std::make_unique<TFileFolder>(Archive({{"Sounds.xml", kEvents},
                                                         {"CLICK.OGG", SoundBytes(100)},
                                                         {"coin1.ogg", SoundBytes(110)},
                                                         {"Coin2.ogg", SoundBytes(120)},
                                                         {"Big.ogg", SoundBytes(130)},
                                                         {"Notes.txt", "text"}}));
        sound->Folder = archive.get();
    }

    // The sound system points into the archive through Folder and, after some loads, through the
    // Stream of its entries, so it has to go before the archive does.
    void TearDown() override {
        sound.reset();
        archive.reset();
        SoundFixture::TearDown();
    }

    std::unique_ptr<TFileFolder> archive;
};

TEST_F(SoundArchive, EventsWithLoadAllCopyEveryVariantOutOfTheArchive) {
    sound->LoadSoundsEventsFromFileFolder("sounds.XML", archive.get(), true);
    ASSERT_NE(sound->Events, nullptr);
    EXPECT_EQ(sound->GetEventSoundName("Click"), "Click.ogg");
    // The list carries the names built from the events, not those of the archive entries:
    // "coin1.ogg" is listed as "Coin1.ogg". Big.ogg is held back by its Load mark.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Click.ogg", "Coin1.ogg", "Coin2.ogg"}));
    const std::uint32_t lengths[] = {1600, 1760, 1920};
    for (std::size_t i = 0; i < 3; ++i) {
        const TOneMusic& m = sound->MusicList[i];
        EXPECT_NE(m.Handle, 0u);
        EXPECT_EQ(m.Length, lengths[i]) << m.Name;
        // Size is the byte count of the whole entry, while Length counts the decoded sound alone:
        // 100 ms is 1600.
        EXPECT_EQ(m.Size, static_cast<std::int32_t>(SoundBytes(100 + 10 * static_cast<int>(i)).size()));
        ASSERT_NE(m.Stream, nullptr);
        // The events document is entry 0 of the archive, so sound i sits at entry i + 1.
        EXPECT_NE(m.Stream, &archive->MemFiles[i + 1].Stream) << "a copy, not the archive's stream";
    }
}

TEST_F(SoundArchive, MissingEventsEntryAndMissingSoundEntry) {
    TFileFolder empty(Archive({{"Other.xml", "<a/>"}}));
    sound->LoadSoundsEventsFromFileFolder("Sounds.xml", &empty, true);
    EXPECT_EQ(sound->Events, nullptr);
    EXPECT_TRUE(HasLine(2, "TZelSound.LoadSoundsEventsFromFileFolder (Sounds.xml, ...) File not found"));
    sound->LoadSoundsOrMusicFromFolder("None.ogg", archive.get());
    EXPECT_TRUE(HasLine(2, "TZelSound.LoadSoundsOrMusicFromFolder (None.ogg, ...) File not found"));
    // This entry exists, so no missing file is involved. The empty list afterwards also shows that
    // None.ogg left no nameless or silent entry behind.
    sound->LoadSoundsOrMusicFromFolder("Notes.txt", archive.get());
    EXPECT_TRUE(sound->MusicList.empty()) << "not a sound file";
}

TEST_F(SoundArchive, TheSameNameTwiceFromEachLoader) {
    // The folder loader reads from disk, so the same name has to exist there as well as in the
    // archive.
    Sound("Big.ogg", 130);
    sound->LoadSoundsOrMusicFromFolder("Big.ogg", archive.get());
    sound->LoadSoundsOrMusicFromFolder("Big.ogg", archive.get());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Big.ogg"})) << "the archive loader adds a name once";
    sound->LoadSoundsOrMusicFromDir("Big.ogg", SoundsDir());
    sound->LoadSoundsOrMusicFromDir("Big.ogg", SoundsDir());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Big.ogg", "Big.ogg", "Big.ogg"}))
        << "the folder loader adds every time";
    EXPECT_NE(sound->MusicList[1].Handle, sound->MusicList[2].Handle);
}

TEST_F(SoundArchive, AllSoundEntriesPlayFromTheArchivesOwnStreams) {
    // Loaded by name beforehand, this entry keeps the first place, and the two sweeps below pass
    // over it. The others follow in archive order.
    sound->LoadSoundsOrMusicFromFolder("coin1.ogg", archive.get());
    sound->LoadAllSoundsAndMusicFromFileFilder(archive.get(), false, true);
    EXPECT_EQ(sound->MusicList.size(), 1u) << "Enabled False loads nothing";
    sound->LoadAllSoundsAndMusicFromFileFilder(archive.get(), true, true);
    sound->LoadAllSoundsAndMusicFromFileFilder(archive.get(), true, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"coin1.ogg", "CLICK.OGG", "Coin2.ogg", "Big.ogg"}))
        << "twice, each name once";
    // Unlike the copies made for events, these entries point straight at the archive's streams.
    // CLICK.OGG is archive entry 1, and Big.ogg is archive entry 4 although it is fourth in the
    // list, at index 3.
    EXPECT_EQ(sound->MusicList[1].Stream, &archive->MemFiles[1].Stream);
    EXPECT_EQ(sound->MusicList[3].Stream, &archive->MemFiles[4].Stream);
    EXPECT_EQ(sound->MusicList[3].Length, 2080u);
    sound->LoadAllSoundsAndMusicFromFileFilder(nullptr, true, false);
    // The null folder ends in an error line, which prints the two flags as -1 for true and 0 for
    // false.
    EXPECT_TRUE(HasLine(1, "TZelSound.LoadAllSoundsAndMusicFromFileFilder (..., -1, 0)"));
}

TEST_F(SoundArchive, SecondInstanceIsCopiedFromTheArchive) {
    sound->FromFileFolder = true;
    sound->LoadSoundsOrMusicFromFolder("Coin2.ogg", archive.get());
    sound->PlayMusic("Coin2.ogg", 100, 100, 0, false);
    // At 50 ms the 120 ms sound is still playing, so the next play needs an entry of its own.
    clock.Advance(50);
    sound->PlayMusic("Coin2.ogg", 100, 100, 0, false);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Coin2.ogg", "Coin2.ogg"}));
    EXPECT_EQ(sound->MusicList[1].Length, 1920u);
    EXPECT_EQ(sound->MusicList[1].ReleaseTime, clock.TickCount() + 5000);
    clock.Advance(10);
    // The second instance started 10 ms ago, hence 160; the first one has its own position.
    EXPECT_EQ(Position(1), 160u);
}

TEST_F(SoundArchive, WithoutACopyTheExistingEntryPlaysOn) {
    // A loose sound that the archive lacks, with sounds taken from the archive.
    Sound("Loose.wav", 1000);
    sound->LoadSoundsOrMusicFromDir("Loose.wav", SoundsDir());
    // The entry is already loaded and stays playable, but now neither the disk nor the archive can
    // supply a second instance.
    fs::remove(dir / "Sounds" / "Loose.wav");
    sound->FromFileFolder = true;
    sound->PlayMusic("Loose.wav", 100, 100, 0, false);
    clock.Advance(100);
    sound->PlayMusic("Loose.wav", 100, 100, 0, false);
    EXPECT_EQ(sound->MusicList.size(), 1u);
    clock.Advance(100);
    // 200 ms in one run give 3200. A restart at the second call would have given 1600.
    EXPECT_EQ(Position(0), 3200u) << "played on from where it was";
    EXPECT_TRUE(HasLine(3, "TZelSound.PlayMusic (Loose.wav, 100, 100) Time: 1000100 - Done"));
}

}  // namespace
}  // namespace zel
