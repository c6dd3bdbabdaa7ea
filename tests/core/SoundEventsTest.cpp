/*
 * Reads an events document from disk and checks the file names, attribute values and preloads that
 * come from it. Loading the document fills Events; the lookups then search it by event name, and
 * the preload turns its events into MusicList entries. An event with a VerCount stands for several
 * numbered files, one of which is drawn with the global random generator. Missing events and
 * unusable numbers give default values instead of failures, the latter with an error line in the
 * log.
 */
#include <set>

#include "core/ZelRandom.h"
#include "tests/core/SoundTestFixture.h"

namespace zel {
namespace {

using soundtest::SoundFixture;

// One event for each case: a plain one, one with three variants and further attributes, one marked
// against preloading in mixed letter case, and one whose numbers are not numbers. Odd has to stay
// last, because the preload stops at it.
const char* const kSoundsXml =
    "<Sounds>\r\n"
    "\t<Click Volume=\"80\">Click.ogg</Click>\r\n"
    "\t<Coin VerCount=\"3\" ChangeMusicPercent=\"50\" ChangeMusicDuration=\"3000\" "
    "Pan=\"7\">Coin.ogg</Coin>\r\n"
    "\t<Big Load=\"fAlSe\">Big.ogg</Big>\r\n"
    "\t<Odd VerCount=\"many\" Volume=\"loud\">Odd.ogg</Odd>\r\n"
    "</Sounds>\r\n";

class SoundEvents : public SoundFixture {
protected:
    // Enough for tests that only look up names and attributes, since a lookup does not need the
    // sound files to exist.
    void WriteEvents() { WriteWholeFile(SoundsDir() + "Sounds.xml", kSoundsXml); }
    // The sound files that the events name, as real sounds of different lengths.
    void WriteEventSounds() {
        Sound("Click.ogg", 100);
        Sound("Coin1.ogg", 110);
        Sound("Coin2.ogg", 120);
        Sound("Coin3.ogg", 130);
        Sound("Big.ogg", 140);
    }
};

// Big stands before Odd in the document, so its absence comes from the Load mark and not from the
// preload breaking off.
TEST_F(SoundEvents, LoadAllPreloadsEveryVariantAndHonoursTheLoadMark) {
    WriteEvents();
    WriteEventSounds();
    sound->LoadSoundsEventsFromFile("Sounds.xml", SoundsDir(), true);
    ASSERT_NE(sound->Events, nullptr);
    // "Odd" has a VerCount that is not a number: the preload ends there.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Click.ogg", "Coin1.ogg", "Coin2.ogg", "Coin3.ogg"}));
    EXPECT_TRUE(HasLine(1, "TZelSound.LoadSoundsFormSoundsEvents"));
    const std::uint32_t lengths[] = {1600, 1760, 1920, 2080};
    for (std::size_t i = 0; i < 4; ++i) {
        const TOneMusic& m = sound->MusicList[i];
        EXPECT_NE(m.Handle, 0u);
        EXPECT_EQ(m.Length, lengths[i]) << m.Name;
        EXPECT_EQ(m.Size, 0) << "read from a file on disk";
        EXPECT_EQ(m.Kind, 0);
    }
    EXPECT_TRUE(HasLine(3, "TZelSound.LoadSoundsOrMusicFromDir (Coin2.ogg, " + SoundsDir() + ") - Done"));
}

// The fourth argument decides whether the Load mark counts: with false Big is loaded in spite of
// it, with true it is skipped.
TEST_F(SoundEvents, PreloadOfOneEventOrWithoutTheLoadMark) {
    WriteEvents();
    WriteEventSounds();
    sound->LoadSoundsEventsFromFile("Sounds.xml", SoundsDir(), false);
    EXPECT_TRUE(sound->MusicList.empty());
    sound->LoadSoundsFormSoundsEvents(false, nullptr, SoundsDir(), false, "Big");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Big.ogg"}));
    sound->LoadSoundsFormSoundsEvents(false, nullptr, SoundsDir(), true, "Big");
    // The folder loader adds an entry at every load, so a second load of Big would have shown up
    // as two.
    EXPECT_EQ(Names().size(), 1u) << "the mark keeps it out";
}

// Without a document the lookups still answer: an empty file name, and full volume 100. The
// preload reports an error and returns.
TEST_F(SoundEvents, MissingEventsFileAndMissingEvents) {
    sound->LoadSoundsEventsFromFile("Sounds.xml", SoundsDir(), true);
    EXPECT_EQ(sound->Events, nullptr);
    EXPECT_TRUE(
        HasLine(2, "TZelSound.LoadSoundsEventsFromFile (Sounds.xml, " + SoundsDir() + ") File not found"));
    EXPECT_EQ(sound->GetEventSoundName("Click"), "");
    EXPECT_EQ(sound->GetEventSoundVolume("Click", "Volume"), 100);
    sound->LoadSoundsFormSoundsEvents(false, nullptr, SoundsDir(), true, "");
    EXPECT_TRUE(HasLine(1, "TZelSound.LoadSoundsFormSoundsEvents"));
}

TEST_F(SoundEvents, VariantChosenByTheGlobalGenerator) {
    WriteEvents();
    sound->LoadSoundsEventsFromFile("Sounds.xml", SoundsDir(), false);
    // seed := seed * 134775813 + 1; the draw below 3 is the high half of seed * 3.
    const struct {
        std::uint32_t seed;
        const char* file;
    } cases[] = {{0u, "Coin1.ogg"}, {0x80000000u, "Coin2.ogg"}, {0xFFFFFFFFu, "Coin3.ogg"}};
    for (const auto& c : cases) {
        // Each draw moves the seed on, so it is set again right before the call it is meant for.
        SetRandSeed(c.seed);
        EXPECT_EQ(sound->GetEventSoundName("Coin"), c.file) << c.seed;
    }
    std::set<std::string> seen;
    // The draws go on from the last seed set above, so the sequence is the same in every run.
    for (int i = 0; i < 60; ++i) seen.insert(sound->GetEventSoundName("Coin", true, 5));
    EXPECT_EQ(seen, (std::set<std::string>{"Coin1.ogg", "Coin2.ogg", "Coin3.ogg"}));
}

TEST_F(SoundEvents, NamesAndAttributesOfEvents) {
    WriteEvents();
    sound->LoadSoundsEventsFromFile("Sounds.xml", SoundsDir(), false);
    EXPECT_EQ(sound->GetEventSoundName("Click"), "Click.ogg");
    EXPECT_EQ(sound->GetEventSoundName("click"), "") << "event names are compared exactly";
    EXPECT_EQ(sound->GetEventSoundName("Nothing"), "");
    EXPECT_EQ(sound->GetEventSoundName("Odd"), "");
    EXPECT_TRUE(HasLine(1, "TZelSound.GetEventSoundName (Odd)"));

    // An absent attribute reads as 100 for Volume and 0 for the others, and an unknown event gives
    // the same defaults. Odd's Volume "loud" also falls back to 100, but with an error line.
    const struct {
        const char* event;
        const char* attribute;
        std::int32_t value;
    } cases[] = {
        {"Click", "Volume", 80},
        {"Coin", "Volume", 100},
        {"Coin", "ChangeMusicPercent", 50},
        {"Coin", "ChangeMusicDuration", 3000},
        {"Coin", "Pan", 7},
        {"Click", "Pan", 0},
        {"Nothing", "Volume", 100},
        {"Nothing", "ChangeMusicPercent", 0},
        {"Odd", "Volume", 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sound->GetEventSoundVolume(c.event, c.attribute), c.value) << c.event << " " << c.attribute;
    EXPECT_TRUE(HasLine(1, "TZelSound.GetEventSoundVolume (Odd, Volume)"));
}

TEST_F(SoundEvents, ANewDocumentReplacesTheOld) {
    WriteEvents();
    sound->LoadSoundsEventsFromFile("Sounds.xml", SoundsDir(), false);
    // The root element has another name here and the events are still found.
    WriteWholeFile(SoundsDir() + "Other.xml", "<Other>\r\n\t<Click>Tick.wav</Click>\r\n</Other>\r\n");
    sound->LoadSoundsEventsFromFile("Other.xml", SoundsDir(), false);
    EXPECT_EQ(sound->GetEventSoundName("Click"), "Tick.wav");
    // Coin was in the first document only, so an answer here would mean that the two had been
    // merged.
    EXPECT_EQ(sound->GetEventSoundName("Coin"), "");
}

}  // namespace
}  // namespace zel
