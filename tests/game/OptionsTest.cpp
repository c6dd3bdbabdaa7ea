/*
 * Checks how TZelGameEngine reads and saves its options, game parameters and music patterns, and
 * how the options window changes them. The tests write real files into a temporary folder, call
 * the engine, then look at its fields, the global volumes, the captured log and the file read back
 * through a second holder. The volumes and the name of the playing music are globals shared
 * between tests, so the fixtures reset the sound state before and after. The window tests build on
 * the same fixture: they store options, load them, open the window and then drive its widgets by
 * clicks and slider moves, in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CryptStream.h"
#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelSettings.h"
#include "core/ZelSound.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelOptions.h"
#include "platform/ZelFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "tests/core/TestArchive.h"
#include "tests/ui/RecordingGraphic.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

// A std::string and not a bare literal, so that the + chains below, which join it to literals,
// compile.
const std::string CRLF = "\r\n";

using TValues = std::vector<std::pair<std::string, std::string>>;

// The options of an installation: a packed one in a window, volumes 80 and 70.
const TValues kTemplateDefaults = {
    {"Version", "3"},      {"FromFileFolder", "1"}, {"DebugMode", "0"},      {"TestingMode", "0"},
    {"MusicVolume", "80"}, {"SoundVolume", "70"},   {"FullScreenMode", "0"}, {"BitsPerPixel", "32"},
    {"Player_id", "1"},    {"Copy_n", "0"},
};

// Every property is declared INTEGER, so a default given here must be the text of a whole number.
std::string TemplateText(const TValues& Defaults) {
    std::string text = "<OptionsTemplate>" + CRLF;
    for (const auto& [name, value] : Defaults)
        text += "\t<Property Type=\"INTEGER\" Name=\"" + name + "\" Default=\"" + value + "\" />" + CRLF;
    return text + "</OptionsTemplate>" + CRLF;
}

// An options file of the holder's format: the one state "Options".
std::string OptionsText(const TValues& Values) {
    std::string text = "<Root CurrentState=\"0\">" + CRLF + "\t<State Name=\"Options\">" + CRLF;
    for (const auto& [name, value] : Values) text += "\t\t<" + name + ">" + value + "</" + name + ">" + CRLF;
    return text + "\t</State>" + CRLF + "</Root>" + CRLF;
}

// The template's values with some changed.
TValues With(std::map<std::string, std::string> Changes) {
    // The order of the template is kept and a name it lacks is ignored: With({{"Version", "2"}})
    // gives the ten defaults with just Version changed. A misspelt key would thus leave the
    // default in place without any failure.
    TValues values = kTemplateDefaults;
    for (auto& [name, value] : values)
        if (const auto found = Changes.find(name); found != Changes.end()) value = found->second;
    return values;
}

// An audio layer that hands out handles and records the channel volumes set.
class TVolumeAudio final : public IZelAudio {
public:
    // The calls that report success all say true, so the sound system never takes a failure path
    // here.
    bool Init() override { return true; }
    bool Start() override { return true; }
    bool Pause() override { return true; }
    TAudioHandle StreamCreateFile(const std::string&) override { return next_++; }
    TAudioHandle StreamCreateMemory(const void*, std::size_t) override { return next_++; }
    bool StreamFree(TAudioHandle) override { return true; }
    bool ChannelPlay(TAudioHandle, bool) override { return true; }
    bool ChannelStop(TAudioHandle) override { return true; }
    bool ChannelRewind(TAudioHandle) override { return true; }
    bool ChannelSetLoop(TAudioHandle, bool) override { return true; }
    bool ChannelSetVolume(TAudioHandle Handle, int Volume) override {
        // Entries stay in call order, so a test can compare the whole list, or take back() for the
        // latest volume set.
        Volumes.emplace_back(Handle, Volume);
        return true;
    }
    std::int64_t ChannelGetLength(TAudioHandle) override { return 1000; }
    std::int64_t ChannelGetPosition(TAudioHandle) override { return 0; }

    std::vector<std::pair<TAudioHandle, int>> Volumes;

private:
    // The first stream created gets 7, the next 8. The slider tests expect 7 for the playing
    // music, so the music must be the first stream the window fixture opens.
    TAudioHandle next_ = 7;
};

// Gives each test an engine whose per-user folder is a temporary one and whose options holder is
// already defined by the template. No options file exists yet: a test writes one or lets
// LoadOptions make it.
class Options : public ::testing::Test {
protected:
    Options() {
        // The volumes are globals and outlive a test; without this a value such as 33 from one
        // test would be seen by the next.
        ResetSoundState();
        // The template lives in a subfolder, apart from options.cfg, which is why a listing of the
        // folder also shows "template".
        std::filesystem::create_directories(folder.Dir() / "template");
        // The closing slash is part of the value: the log lines expected below repeat the folder
        // exactly as set here.
        engine.CurrentPrefDir = folder.Dir().string() + "/";
        engine.Options = Holder(kTemplateDefaults);
    }
    ~Options() override { ResetSoundState(); }

    // A holder defined by a template of these defaults, as start-up defines the options holder.
    std::unique_ptr<TZelPropertyHolder> Holder(const TValues& Defaults) const {
        // Each call writes the template file anew at the same path and reads it at once, so
        // holders with different defaults can be made one after the other.
        const std::string path = folder.Write("template/OptionsTemplate.xml", TemplateText(Defaults));
        auto holder = std::make_unique<TZelPropertyHolder>();
        EXPECT_TRUE(holder->SetByTemplateFromFile(path));
        return holder;
    }
    std::string OptionsFile() const { return folder.Path("options.cfg"); }
    void WriteOptions(const TValues& Values) const { folder.Write("options.cfg", OptionsText(Values)); }
    // A key as the options file holds it, read by a holder of its own.
    std::int32_t Stored(const std::string& Key) const {
        // The engine's own holder is not asked, since it could hold a value that was never
        // written. The expected values are therefore those of the file.
        const auto holder = Holder(kTemplateDefaults);
        holder->LoadFromFile(OptionsFile());
        // The -1 is the fallback for a key without a value; it differs from every value the tests
        // expect to find stored.
        return holder->GetInteger(Key, -1);
    }
    std::string Prefix() const { return engine.CurrentPrefDir; }

    // Members are destroyed in reverse order, so the engine goes first, while the folder and the
    // log capture are still there. Keep the engine last.
    testing::TCapturedLogIn<TZelUIRuntime> log;
    testing::TempFolder folder;
    TZelGameEngine engine{TGamePlatform{}, TGameFolders{}};
};

TEST_F(Options, MissingFileIsCreatedFromTheTemplate) {
    // An empty argument stands for CurrentPrefDir: the file appears in that folder.
    engine.LoadOptions("");

    EXPECT_TRUE(FileExists(OptionsFile()));
    const std::vector<std::string> warnings = log.Warnings();
    // The line is searched for among the warnings and not compared with the whole list, so other
    // warnings do not fail the test.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "LoadOptions - create options.cfg"),
              warnings.end());
    EXPECT_TRUE(log.Errors().empty());
    const std::vector<std::string> hints = log.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), "TZelGameEngine.LoadOptions (" + Prefix() + ") - Done"),
              hints.end());
    EXPECT_TRUE(engine.FromFileFolder);
    EXPECT_FALSE(engine.FullScreenMode);
    EXPECT_EQ(engine.BitsPerPixel, 32);
    EXPECT_EQ(engine.DebugMode, 0);
    EXPECT_EQ(GlobalMusicVolume, 80);
    EXPECT_EQ(GlobalSoundVolume, 70);
    // The file must hold the defaults as well as the engine, so a following start reads the same
    // values.
    for (const auto& [name, value] : kTemplateDefaults) EXPECT_EQ(IntToStr(Stored(name)), value) << name;
}

TEST_F(Options, StoredValuesReturnForTheSameVersionAndAnotherVersionResetsThem) {
    // The stored Version equals the template's 3, so the file's values win over the defaults: 40
    // and not 80 for the music.
    WriteOptions(With({{"Version", "3"}, {"MusicVolume", "40"}, {"DebugMode", "12"}, {"Player_id", "9"}}));
    engine.LoadOptions("");
    EXPECT_EQ(GlobalMusicVolume, 40);
    EXPECT_EQ(engine.DebugMode, 12);
    EXPECT_EQ(Stored("Player_id"), 9);

    // The same values under Version 2 do not match the template's 3. All of them are dropped,
    // Player_id 9 included, and the file is written again with the defaults.
    WriteOptions(With({{"Version", "2"}, {"MusicVolume", "40"}, {"DebugMode", "12"}, {"Player_id", "9"}}));
    engine.LoadOptions("");
    EXPECT_EQ(GlobalMusicVolume, 80);
    EXPECT_EQ(engine.DebugMode, 0);
    // The file itself holds the defaults now.
    for (const auto& [name, value] : kTemplateDefaults) EXPECT_EQ(IntToStr(Stored(name)), value) << name;
}

TEST_F(Options, OnlyOneMeansFullScreenAndTheArchive) {
    struct TCase {
        const char* FullScreenMode;
        const char* FromFileFolder;
        bool FullScreen;
        std::int32_t Bits;  // a window always reports 32
        bool FromArchive;
    };
    // The file holds 16 bits in every row, but just the first row is full screen and reports 16.
    // The values 2 and -1 show that the flags are compared with 1 and not merely tested for being
    // non-zero.
    const TCase cases[] = {
        {"1", "1", true, 16, true},
        {"2", "0", false, 32, false},
        {"0", "2", false, 32, false},
        {"-1", "-1", false, 32, false},
    };
    for (const TCase& c : cases) {
        WriteOptions(With({{"FullScreenMode", c.FullScreenMode},
                           {"FromFileFolder", c.FromFileFolder},
                           {"BitsPerPixel", "16"}}));
        engine.LoadOptions("");
        EXPECT_EQ(engine.FullScreenMode, c.FullScreen) << c.FullScreenMode;
        EXPECT_EQ(engine.BitsPerPixel, c.Bits) << c.FullScreenMode;
        EXPECT_EQ(engine.FromFileFolder, c.FromArchive) << c.FromFileFolder;
    }
}

TEST_F(Options, AGameStartedInAWindowSavesThirtyTwoBits) {
    WriteOptions(With({{"FullScreenMode", "0"}, {"BitsPerPixel", "16"}}));
    engine.LoadOptions("");
    // Loading in a window has already turned the 16 into 32 in the engine, and saving writes the
    // engine's value, so the 16 in the file is lost.
    engine.SaveOptions();
    EXPECT_EQ(Stored("BitsPerPixel"), 32);
}

TEST_F(Options, VolumesAreHeldBetweenZeroAndHundredWhenReadAndWhenSaved) {
    // One value lies below the range and one above it, so both ends are tried: -1 becomes 0 and
    // 250 becomes 100.
    WriteOptions(With({{"MusicVolume", "-1"}, {"SoundVolume", "250"}}));
    engine.LoadOptions("");
    EXPECT_EQ(GlobalMusicVolume, 0);
    EXPECT_EQ(GlobalSoundVolume, 100);

    // A template without the volume keys: they read as -1, with a warning.
    engine.Options = Holder({{"Version", "3"}});
    // The Version still matches the template, so what follows comes from the absent keys and not
    // from a reset to defaults.
    WriteOptions({{"Version", "3"}});
    engine.LoadOptions("");
    EXPECT_EQ(GlobalMusicVolume, 0);
    EXPECT_EQ(GlobalSoundVolume, 0);

    engine.Options = Holder(kTemplateDefaults);
    WriteOptions(kTemplateDefaults);
    engine.LoadOptions("");
    // The globals are set directly, past the limits that loading applies, so that saving has to
    // apply its own: 130 is stored as 100 and -5 as 0.
    GlobalMusicVolume = 130;
    GlobalSoundVolume = -5;
    engine.SaveOptions();
    EXPECT_EQ(Stored("MusicVolume"), 100);
    EXPECT_EQ(Stored("SoundVolume"), 0);
}

TEST_F(Options, SaveWritesTheWindowsValuesAndKeepsTheHoldersOwn) {
    // These two differ from the defaults 1 and 0. A save that rebuilt the file from the template
    // would show up as a lost 7 or 5.
    WriteOptions(With({{"Player_id", "7"}, {"Copy_n", "5"}}));
    engine.LoadOptions("");
    engine.DebugMode = settings::DeveloperModeCode;
    engine.TestingMode = 4;
    // The engine holds this and the full-screen flag as bool; the file holds them as 0 and 1.
    engine.FromFileFolder = false;
    engine.FullScreenMode = true;
    engine.BitsPerPixel = 16;
    GlobalMusicVolume = 15;
    GlobalSoundVolume = 25;
    engine.SaveOptions();

    EXPECT_EQ(Stored("DebugMode"), settings::DeveloperModeCode);
    EXPECT_EQ(Stored("TestingMode"), 4);
    EXPECT_EQ(Stored("FromFileFolder"), 0);
    EXPECT_EQ(Stored("FullScreenMode"), 1);
    EXPECT_EQ(Stored("BitsPerPixel"), 16);
    EXPECT_EQ(Stored("MusicVolume"), 15);
    EXPECT_EQ(Stored("SoundVolume"), 25);
    // The last three keys are not set through engine fields in this test; their values come
    // through the holder that LoadOptions filled.
    EXPECT_EQ(Stored("Version"), 3);
    EXPECT_EQ(Stored("Player_id"), 7);
    EXPECT_EQ(Stored("Copy_n"), 5);
    const std::vector<std::string> hints = log.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), "TZelGameEngine.SaveOptions - Done"), hints.end());
    // Written whole with CR LF line ends.
    EXPECT_NE(ReadWholeFileText(OptionsFile()).find("</Root>\r\n"), std::string::npos);
}

TEST_F(Options, AFileGoneSinceLoadingIsWrittenWithTheValuesHeld) {
    WriteOptions(With({{"Player_id", "7"}}));
    engine.LoadOptions("");
    // The 8 exists in the holder alone, the file still says 7. Once the file is deleted, an 8 read
    // back can have come from nowhere but the holder.
    engine.Options->SetInteger("Player_id", 8, -1);
    ASSERT_TRUE(DeleteFileIfExists(OptionsFile()));
    engine.SaveOptions();
    EXPECT_EQ(Stored("Player_id"), 8);
}

TEST_F(Options, ADamagedFileIsMadeAfreshFromTheDefaults) {
    // The text breaks off inside the State tag, so it is not well-formed XML and no value can be
    // taken from it.
    folder.Write("options.cfg", "<Root CurrentState=\"0\"><State Name=");
    engine.LoadOptions("");
    EXPECT_EQ(GlobalMusicVolume, 80);
    for (const auto& [name, value] : kTemplateDefaults) EXPECT_EQ(IntToStr(Stored(name)), value) << name;
}

TEST_F(Options, OneFileWhateverTheCaseOfItsName) {
    // Written with a capital O, while the other tests use "options.cfg".
    folder.Write("Options.cfg", OptionsText(With({{"MusicVolume", "33"}})));
    engine.LoadOptions("");
    EXPECT_EQ(GlobalMusicVolume, 33);
    GlobalMusicVolume = 44;
    engine.SaveOptions();
    engine.LoadOptions("");
    EXPECT_EQ(GlobalMusicVolume, 44);
    // Where the file system tells case apart, saving under the lower-case name would leave a
    // second file, and the list would have three names.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Options.cfg", "template"}));
}

TEST_F(Options, AnotherFolderIsReadWhenGiven) {
    std::filesystem::create_directories(folder.Dir() / "other");
    folder.Write("other/options.cfg", OptionsText(With({{"SoundVolume", "12"}})));
    // The argument takes the place of CurrentPrefDir for this call and, like it, ends in a slash.
    engine.LoadOptions(folder.Path("other") + "/");
    EXPECT_EQ(GlobalSoundVolume, 12);
    // The file is read where it was given; no copy is created in the usual per-user folder.
    EXPECT_FALSE(FileExists(OptionsFile()));
}

TEST_F(Options, WithoutAHolderTheFailureIsLogged) {
    // Both calls must come through a null holder without an exception and log one error line
    // apiece, the load's first.
    engine.Options.reset();
    engine.LoadOptions("");
    engine.SaveOptions();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TZelGameEngine.LoadOptions (" + Prefix() + ")",
                                                      "TZelGameEngine.SaveOptions )"}));
}

// ---- Game parameters

std::string Enciphered(const std::string& Text, std::string_view Key) {
    // Runs the text through CryptStream in memory. The key is a parameter so that a file can also
    // be made with a key the engine does not use.
    TMemoryStream source;
    source.Write(Text);
    TMemoryStream dest;
    CryptStream(source, dest, Key);
    return dest.RemainingText();
}

// The root's name is a parameter because the loader accepts "GamePlayParams" and a test needs
// another one to see it refused.
std::string ParamsText(const std::string& Root, const std::string& Body) {
    return "<" + Root + ">" + CRLF + Body + "</" + Root + ">" + CRLF;
}

std::string Tag(const std::string& Name, const std::string& Value) {
    return "\t<" + Name + ">" + Value + "</" + Name + ">" + CRLF;
}

// Every value differs from its default in kDefaults, 5000 against 7000 for instance, so a tag that
// was not read cannot pass unnoticed. The first line is spelled out because Tag() writes no
// attributes.
const std::string kFullParams = "\t<MusicInTitle StartPattern=\"Intro\">Title.ogg</MusicInTitle>" + CRLF +
                                Tag("PersTimeProcInUltimateMode", "0.025") + Tag("DetalizationMode", "3") +
                                Tag("PersDelay", "5000") + Tag("HintRestorationTime", "12000") +
                                Tag("AutomaticHintRestorationTime", "25000");

// The table of defaults: no title music, a step of 0.04, detail level 2, 7000, 10000 and 20000 ms.
const TGameParams kDefaults{"", "", 0.04, 2, 7000, 10000, 20000};

// Changes a copy, so a row of the table names just the fields that leave the defaults and
// kDefaults stays as it is.
TGameParams DefaultsWith(const std::function<void(TGameParams&)>& Change) {
    TGameParams params = kDefaults;
    Change(params);
    return params;
}

// Compares field by field, with the row's name in each message, so a failure tells both the case
// and the field. A field added to TGameParams needs a line here or its value goes unchecked.
void ExpectParams(const TGameParams& Actual, const TGameParams& Expected, const std::string& Case) {
    EXPECT_EQ(Actual.MusicInTitle, Expected.MusicInTitle) << Case;
    EXPECT_EQ(Actual.MusicInTitleStartPattern, Expected.MusicInTitleStartPattern) << Case;
    EXPECT_DOUBLE_EQ(Actual.PersTimeProcInUltimateMode, Expected.PersTimeProcInUltimateMode) << Case;
    EXPECT_EQ(Actual.DetalizationMode, Expected.DetalizationMode) << Case;
    EXPECT_EQ(Actual.PersDelay, Expected.PersDelay) << Case;
    EXPECT_EQ(Actual.HintRestorationTime, Expected.HintRestorationTime) << Case;
    EXPECT_EQ(Actual.AutomaticHintRestorationTime, Expected.AutomaticHintRestorationTime) << Case;
}

class GameParams : public ::testing::Test {
protected:
    // Reads Bytes as "GameParams.xml" (none: no file) over parameters that hold other values.
    TGameParams Read(const std::optional<std::string>& Bytes) {
        // The old values match neither the defaults nor the file, so a field the loader leaves
        // alone shows up as 9 or "old".
        engine.Params = TGameParams{"old", "old", 9.0, 9, 9, 9, 9};
        // Without bytes the path is merely named. The file is missing only if no earlier Read in
        // the same test wrote it, so the missing-file case has a test of its own.
        const std::string path =
            Bytes ? folder.Write("GameParams.xml", *Bytes) : folder.Path("GameParams.xml");
        engine.LoadGameParams(path);
        return engine.Params;
    }

    testing::TCapturedLogIn<TZelUIRuntime> log;
    testing::TempFolder folder;
    TZelGameEngine engine{TGamePlatform{}, TGameFolders{}};
};

TEST_F(GameParams, TheFileAndItsDefaults) {
    const std::string plain = ParamsText("GamePlayParams", kFullParams);
    const TGameParams full{"Title.ogg", "Intro", 0.025, 3, 5000, 12000, 25000};
    // Each row is a whole file and the complete parameters expected from it. A value that is
    // absent or refused takes its own default and does not disturb the others.
    const struct {
        const char* Name;
        std::string Bytes;
        TGameParams Expected;
    } cases[] = {
        {"plain", plain, full},
        {"enciphered", Enciphered(plain, settings::DataFileCipherKey), full},
        {"another key", Enciphered(plain, "K3y!Text"), kDefaults},
        {"wrong root", ParamsText("GameParams", kFullParams), kDefaults},
        {"no tags", ParamsText("GamePlayParams", ""), kDefaults},
        {"times of 0",
         ParamsText("GamePlayParams", Tag("PersDelay", "0") + Tag("HintRestorationTime", "0") +
                                          Tag("AutomaticHintRestorationTime", "0")),
         kDefaults},
        {"times not numbers",
         ParamsText("GamePlayParams", Tag("PersDelay", "abc") + Tag("HintRestorationTime", "") +
                                          Tag("AutomaticHintRestorationTime", "zz")),
         kDefaults},
        {"times read leniently",
         ParamsText("GamePlayParams", Tag("PersDelay", "6500ms") + Tag("HintRestorationTime", " 900")),
         DefaultsWith([](TGameParams& p) {
             // "6500ms" is read as far as its digits go and " 900" past its leading space, whereas
             // "abc" above gives the default. The third time has no tag here and stays at 20000.
             p.PersDelay = 6500;
             p.HintRestorationTime = 900;
         })},
        {"unreadable numbers",
         ParamsText("GamePlayParams",
                    Tag("PersTimeProcInUltimateMode", "0,5") + Tag("DetalizationMode", "x")),
         kDefaults},
        {"a zero step and detail level",
         ParamsText("GamePlayParams", Tag("PersTimeProcInUltimateMode", "0") + Tag("DetalizationMode", "0")),
         DefaultsWith([](TGameParams& p) {
             // Zero is a valid value for these two, unlike the three times, where 0 brings the
             // default back.
             p.PersTimeProcInUltimateMode = 0.0;
             p.DetalizationMode = 0;
         })},
        {"not XML", "PersDelay=5000", kDefaults},
    };
    // Read() puts the old values back before each file, so the rows do not depend on their order.
    for (const auto& c : cases) ExpectParams(Read(c.Bytes), c.Expected, c.Name);
    // The enciphered case is not plain text: it was deciphered.
    TMemoryStream enciphered;
    // If enciphering left the text unchanged, the "enciphered" row would pass as a second plain
    // one; this check rules that out.
    enciphered.Write(Enciphered(plain, settings::DataFileCipherKey));
    EXPECT_FALSE(IsPlainText(enciphered));
    // Read before the log file is opened: nothing is written.
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

// A missing file is an ordinary case: defaults, and neither an error nor a warning.
TEST_F(GameParams, AMissingFileGivesTheDefaults) {
    ExpectParams(Read(std::nullopt), kDefaults, "missing");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

// ---- Music patterns

TEST_F(Options, MusicPatternsFromTheLooseTree) {
    // "Program" and "GameFolder" lie side by side: the loose tree is found from the program
    // folder's parent.
    std::filesystem::create_directories(folder.Dir() / "Program");
    std::filesystem::create_directories(folder.Dir() / "GameFolder" / "Data" / "Music");
    engine.ProgramFolder = folder.Path("Program") + "/";
    engine.FromFileFolder = false;

    // The file does not exist yet, so this call must log an error and leave the list empty; the
    // same call succeeds once the file is written below.
    engine.LoadMusicPattern("MusicPattern.xml");
    EXPECT_TRUE(engine.MusicPatterns.empty());
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TZelGameEngine.LoadMusicPattern (MusicPattern.xml)"}));

    // The list sits two levels below the root, and the second entry has its attributes the other
    // way round. The third lacks an ID and is still kept, with an empty one.
    folder.Write("GameFolder/Data/Music/MusicPattern.xml",
                 "<Music>" + CRLF + "\t<Set>" + CRLF + "\t\t<MusicPattern>" + CRLF +
                     "\t\t\t<P Name=\"Calm\" ID=\"1\" />" + CRLF + "\t\t\t<P ID=\"2\" Name=\"Busy\" />" +
                     CRLF + "\t\t\t<P Name=\"NoId\" />" + CRLF + "\t\t</MusicPattern>" + CRLF + "\t</Set>" +
                     CRLF + "</Music>" + CRLF);
    engine.LoadMusicPattern("MusicPattern.xml");
    // An ASSERT, because the lines after it index the list and would read past its end if entries
    // were missing.
    ASSERT_EQ(engine.MusicPatterns.size(), 3u);
    EXPECT_EQ(engine.MusicPatterns[0].Name, "Calm");
    EXPECT_EQ(engine.MusicPatterns[0].ID, "1");
    EXPECT_EQ(engine.MusicPatterns[1].Name, "Busy");
    EXPECT_EQ(engine.MusicPatterns[1].ID, "2");
    EXPECT_EQ(engine.MusicPatterns[2].Name, "NoId");
    EXPECT_EQ(engine.MusicPatterns[2].ID, "");
}

TEST_F(Options, MusicPatternsFromTheArchive) {
    engine.FromFileFolder = true;
    // Without an archive, and without the entry: nothing, and nothing logged.
    engine.LoadMusicPattern("MusicPattern.xml");
    // "Other.xml" holds a usable pattern named "X" as a decoy: had the loader taken the first
    // entry instead of the named one, "X" would appear in the list.
    engine.Archive = std::make_unique<TFileFolder>(folder.Write(
        "game.zxc",
        testing::ArchiveOf({{"Other.xml", "<MusicPattern><P Name=\"X\" /></MusicPattern>"},
                            {"MUSICPATTERN.XML", "<MusicPattern>" + CRLF + "\t<P Name=\"Calm\" ID=\"7\" />" +
                                                     CRLF + "</MusicPattern>" + CRLF}})));
    engine.LoadMusicPattern("Missing.xml");
    EXPECT_TRUE(engine.MusicPatterns.empty());
    EXPECT_TRUE(log.Errors().empty());

    // The entry's name is found without regard to case; the root itself may be the list.
    engine.LoadMusicPattern("MusicPattern.xml");
    ASSERT_EQ(engine.MusicPatterns.size(), 1u);
    EXPECT_EQ(engine.MusicPatterns[0].Name, "Calm");
    EXPECT_EQ(engine.MusicPatterns[0].ID, "7");
}

// ---- The options window

class OptionsWindow : public Options {
protected:
    // The base constructor has run by now, so the engine already has its folder and options
    // holder. The interface gets its graphic and the engine, whose handlers its scripts call,
    // before the forms are loaded.
    OptionsWindow() {
        engine.Game = std::make_unique<TGame>();
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        engine.InterfaceEngine->SetGraphic(graphic);
        engine.InterfaceEngine->SetGameForm(&engine);
        engine.InterfaceEngine->LoadFromFile(std::string(ZEL_FIXTURES_DIR) + "/game/options.li");
        // Loading writes its own lines (a form has no parent name); the handlers' come after them.
        errorsBefore = Errors().size();
        engine.SoundSystem = std::make_unique<TZelSound>(audio);
        // Music playing now, at the stored volume.
        engine.SoundSystem->LoadMusicFromStream(&music, "Title.ogg", false);
        CurrentMusicName = "Title.ogg";
    }
    ~OptionsWindow() override {
        // The audio and music members belong to this class and are destroyed before the engine in
        // the base class. The sound system refers to them, so it has to go here, while they still
        // exist.
        engine.SoundSystem.reset();
        engine.InterfaceEngine->Clear();
    }

    TZelInterfaceEngine& Ui() { return *engine.InterfaceEngine; }
    // Runs a handler by its published name, with no click and no widget event behind it.
    void Call(const std::string& Handler) { Ui().ExecScriptMethod(Handler); }
    void Click(std::int32_t X, std::int32_t Y) {
        // The press carries ssLeft and the release 0, since the button is no longer held when it
        // comes up.
        Ui().MouseDown(nullptr, mbLeft, ssLeft, X, Y);
        Ui().MouseUp(nullptr, mbLeft, 0, X, Y);
    }
    // These points must lie within the widgets placed by options.li; if the layout there changes,
    // they have to follow.
    void ClickFullScreenBox() { Click(30, 30); }
    void ClickColorBox() { Click(30, 70); }
    void ClickOk() { Click(30, 260); }
    void ClickCancel() { Click(210, 260); }
    // The slider moved by the player: its change script runs the handler.
    void Slide(const std::string& Slider, std::int32_t Position) {
        // Setting the property just queues the change script; RunScripts then runs it. A failed
        // ASSERT leaves this helper alone, and the calling test goes on.
        ASSERT_TRUE(Ui().SetObjectProperty(Slider, "Position", IntToStr(Position)));
        Ui().RunScripts();
    }
    std::string Value(const std::string& Widget, const std::string& Property) {
        return Ui().GetObjectValue(Widget, Property).ToText();
    }
    std::string TopForm() {
        const TZelForm* top = Ui().TopModal();
        // An empty name means that no window is open, which is how the tests see that the window
        // has closed.
        return top ? top->Name() : std::string();
    }
    // Opens the window over options stored with these values.
    void OpenOver(const TValues& Stored) {
        // The order matters: the handler shows what the engine holds, so the file must be written
        // and loaded before the window opens.
        WriteOptions(Stored);
        engine.LoadOptions("");
        Call("WTitle_BOptions_MouseUp");
        // The sliders' change scripts that opening queued run as after the click that opened it.
        Ui().RunScripts();
        ASSERT_EQ(TopForm(), "WOptions");
    }

    // The error lines written since the window was loaded.
    std::vector<std::string> Errors() const {
        const std::vector<std::string> all = log.Errors();
        // The min keeps the start within the list should it hold fewer lines than the mark.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(errorsBefore, all.size())), all.end()};
    }

    std::size_t errorsBefore = 0;
    std::shared_ptr<testing::TWidgetGraphic> graphic = std::make_shared<testing::TWidgetGraphic>();
    TVolumeAudio audio;
    // Stays empty: the audio layer above hands out a handle without looking at the bytes.
    TMemoryStream music;
};

TEST_F(OptionsWindow, EveryHandlerIsPublishedUnderItsName) {
    // The interface's scripts reach the handlers by these names, so renaming a method without its
    // script would break a button; this list catches it.
    for (const char* name :
         {"WTitle_BOptions_MouseUp", "WGameMenu_BOptions_MouseUp", "WOptions_BOk_MouseUp",
          "WOptions_BCancel_MouseUp", "WOptions_CBFullScreen_MouseUp", "WOptions_CB32bitColor_MouseUp",
          "WOptions_CBHintsOff_MouseUp", "WOptions_SMusicVolume_Change", "WOptions_SSoundVolume_Change"})
        EXPECT_NE(TZelGameEngine::StaticClass().FindMethod(name), nullptr) << name;
}

TEST_F(OptionsWindow, OpeningShowsTheStoredChoices) {
    struct TCase {
        const char* Opener;
        const char* FullScreenMode;
        const char* Bits;
        const char* ColorEnabled;
        const char* ColorChecked;
        std::uint8_t PendingDepth;
    };
    // In the last row the file says 16 in a window. Loading makes that 32, so the colour box is
    // checked, and it is disabled because the depth can be chosen for full screen alone.
    const TCase cases[] = {
        {"WTitle_BOptions_MouseUp", "1", "16", "True", "False", 16},
        {"WGameMenu_BOptions_MouseUp", "1", "32", "True", "True", 32},
        {"WTitle_BOptions_MouseUp", "0", "16", "False", "True", 32},
    };
    for (const TCase& c : cases) {
        Ui().HideModalList();
        // Cleared first, so the "True" expected below must have been set by opening the window and
        // not left over from the row before.
        Ui().SetObjectProperty("WOptions_CBHintsOff", "Checked", "False");
        WriteOptions(With({{"FullScreenMode", c.FullScreenMode},
                           {"BitsPerPixel", c.Bits},
                           {"MusicVolume", "40"},
                           {"SoundVolume", "60"}}));
        engine.LoadOptions("");
        Call(c.Opener);
        const bool fullScreen = std::string(c.FullScreenMode) == "1";
        EXPECT_EQ(TopForm(), "WOptions") << c.Opener;
        EXPECT_EQ(engine.Game->Shell.PendingFullScreen, fullScreen);
        EXPECT_EQ(engine.Game->Shell.PendingColorDepth, c.PendingDepth);
        EXPECT_EQ(Value("WOptions_CBFullScreen", "Checked"), fullScreen ? "True" : "False");
        EXPECT_EQ(Value("WOptions_CB32bitColor", "Enabled"), c.ColorEnabled);
        EXPECT_EQ(Value("WOptions_CB32bitColor", "Checked"), c.ColorChecked);
        EXPECT_EQ(Value("WOptions_CBHintsOff", "Checked"), "True");
        EXPECT_EQ(Value("WOptions_SMusicVolume", "Position"), "40");
        EXPECT_EQ(Value("WOptions_SSoundVolume", "Position"), "60");
    }
}

TEST_F(OptionsWindow, TheBoxesRecordTheChoicesUntilOk) {
    // Starts in full screen because the colour box is enabled there; in a window it would be
    // disabled and its clicks could not be tried.
    OpenOver(With({{"FullScreenMode", "1"}, {"BitsPerPixel", "32"}}));
    ClickFullScreenBox();
    EXPECT_FALSE(engine.Game->Shell.PendingFullScreen);
    ClickFullScreenBox();
    EXPECT_TRUE(engine.Game->Shell.PendingFullScreen);
    ClickColorBox();
    EXPECT_EQ(engine.Game->Shell.PendingColorDepth, 16);
    ClickColorBox();
    EXPECT_EQ(engine.Game->Shell.PendingColorDepth, 32);
    // Nothing switched or saved yet.
    EXPECT_TRUE(engine.FullScreenMode);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(OptionsWindow, TheMusicSliderSetsTheVolumeAndThePlayingMusicAtOnce) {
    OpenOver(kTemplateDefaults);
    // Forgets the volumes set while the music was loaded and the window opened, so the list below
    // holds just what the slider caused.
    audio.Volumes.clear();
    Slide("WOptions_SMusicVolume", 35);
    EXPECT_EQ(GlobalMusicVolume, 35);
    // Exactly one call, for handle 7, the music loaded by the fixture.
    EXPECT_EQ(audio.Volumes, (std::vector<std::pair<TAudioHandle, int>>{{7, 35}}));
    // The slider reaches past 100; the volume does not.
    Slide("WOptions_SMusicVolume", 150);
    EXPECT_EQ(GlobalMusicVolume, 100);
    EXPECT_EQ(audio.Volumes.back(), (std::pair<TAudioHandle, int>{7, 100}));
}

TEST_F(OptionsWindow, TheSoundSliderSetsTheVolumeAndPlaysAClick) {
    OpenOver(kTemplateDefaults);
    Slide("WOptions_SSoundVolume", 20);
    EXPECT_EQ(GlobalSoundVolume, 20);
    const std::vector<std::string> warnings = log.Warnings();
    // No sound events are loaded here: the click is asked for and not found.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "TZelSound.AddSoundEffect(Click) not found sound"),
              warnings.end());
    Slide("WOptions_SSoundVolume", 140);
    EXPECT_EQ(GlobalSoundVolume, 100);
}

TEST_F(OptionsWindow, CancelPutsTheStoredVolumesBackAndLeavesTheFile) {
    OpenOver(With({{"MusicVolume", "60"}, {"SoundVolume", "50"}}));
    // The file's whole text is kept, so any write that changed it would be seen, not just a
    // changed volume.
    const std::string before = ReadWholeFileText(OptionsFile());
    Slide("WOptions_SMusicVolume", 10);
    Slide("WOptions_SSoundVolume", 20);
    ClickFullScreenBox();
    // Cleared after the slides, so that a volume set by Cancel itself would be the first entry.
    audio.Volumes.clear();

    ClickCancel();
    EXPECT_EQ(TopForm(), "");
    EXPECT_EQ(GlobalMusicVolume, 60);
    EXPECT_EQ(GlobalSoundVolume, 50);
    // The click on the box changed the pending choice alone; the engine's mode stays at the stored
    // 0.
    EXPECT_FALSE(engine.FullScreenMode);
    // The music playing keeps the slider's volume; music played later takes the stored one.
    EXPECT_TRUE(audio.Volumes.empty());
    EXPECT_EQ(ReadWholeFileText(OptionsFile()), before);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(OptionsWindow, OkSwitchesTheModeOnceWhenTheBoxChangedAndSaves) {
    struct TCase {
        const char* Name;
        int BoxClicks;
        bool BoxSetDirectly;  // the box changed without its handler: the box still decides
        int Switches;
        std::int32_t StoredFullScreen;
    };
    // The mode starts at 0, and what counts is whether the box differs from it on OK. Two clicks
    // bring the box back, so nothing is switched.
    const TCase cases[] = {
        {"unchanged", 0, false, 0, 0},
        {"changed", 1, false, 1, 1},
        {"changed and back", 2, false, 0, 0},
        {"box set without its handler", 0, true, 1, 1},
    };
    for (const TCase& c : cases) {
        OpenOver(With({{"FullScreenMode", "0"}, {"MusicVolume", "60"}}));
        for (int i = 0; i < c.BoxClicks; ++i) ClickFullScreenBox();
        // Sets the property without a click, so PendingFullScreen stays false while the box is
        // checked. One switch is still expected.
        if (c.BoxSetDirectly) Ui().SetObjectProperty("WOptions_CBFullScreen", "Checked", "True");
        Slide("WOptions_SMusicVolume", 45);
        int switches = 0;
        // The window's switch turns the mode over (and saves on its own).
        OptionsWindowOk(engine, [&] {
            // Stands in for the real mode switch and saves nothing. A stored 1 therefore shows
            // that OK saves after the switch, not before it.
            ++switches;
            engine.FullScreenMode = !engine.FullScreenMode;
        });
        EXPECT_EQ(switches, c.Switches) << c.Name;
        EXPECT_EQ(Stored("FullScreenMode"), c.StoredFullScreen) << c.Name;
        EXPECT_EQ(Stored("MusicVolume"), 45) << c.Name;
        Ui().HideModalList();
    }
}

TEST_F(OptionsWindow, TheOkButtonClosesTheWindowAndSaves) {
    OpenOver(With({{"SoundVolume", "60"}}));
    // The full-screen box is left alone, so this real OK click asks for no mode switch, which the
    // test could not replace here.
    Slide("WOptions_SSoundVolume", 30);
    ClickOk();
    EXPECT_EQ(TopForm(), "");
    EXPECT_EQ(Stored("SoundVolume"), 30);
}

TEST_F(OptionsWindow, WithoutTheGameObjectTheFailuresAreLogged) {
    // Each of the three calls below must notice the missing object, log one line and return. The
    // direct call to OptionsWindowOk logs under the name of the OK button's handler.
    engine.Game.reset();
    Call("WTitle_BOptions_MouseUp");
    Call("WOptions_CBFullScreen_MouseUp");
    OptionsWindowOk(engine, [] {});
    EXPECT_EQ(Errors(), (std::vector<std::string>{"TZelGameEngine.WTitle_BOptions_MouseUp",
                                                  "TZelGameEngine.WOptions_CBFullScreen_MouseUp",
                                                  "TZelGameEngine.WOptions_BOk_MouseUp"}));
    EXPECT_EQ(TopForm(), "");
}

}  // namespace
}  // namespace zel
