// The per-user files under damage and failing writes: profile ids stay unique, a damaged file is
// kept aside before anything replaces it, and a save that fails is told to the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "core/ZelPropertyHolder.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelProfiles.h"
#include "game/shell/ZelSaveReport.h"
#include "platform/ZelFiles.h"
#include "platform/ZelGameSystem.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "tests/game/FileSizeLimit.h"
#include "ui/ZelEdit.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TCapturedLogIn;
using testing::TempFolder;
using testing::TFileSizeLimit;

// These are the game's own templates and not copies, so a key renamed or removed there shows up in
// these tests.
const std::string kScripts = std::string(ZEL_FIXTURES_DIR) + "/../../content/game/Data/Scripts/";
const std::string kWindows = std::string(ZEL_FIXTURES_DIR) + "/game/profiles/Profiles.li";
const std::string CRLF = "\r\n";

struct TProfile {
    std::string Name;
    std::int32_t Id = 0;
    std::int32_t TotalCoins = 0;
};

// A players file as the holder writes it.
std::string PlayersText(const std::vector<TProfile>& Profiles, int Current = 0) {
    std::string text = "<Root CurrentState=\"" + IntToStr(Current) + "\">" + CRLF;
    for (const TProfile& p : Profiles)
        text += "\t<State Name=\"" + p.Name + "\">" + CRLF + "\t\t<CurrentEpisod>2</CurrentEpisod>" + CRLF +
                "\t\t<TotalCoins>" + IntToStr(p.TotalCoins) + "</TotalCoins>" + CRLF + "\t\t<Player_id>" +
                IntToStr(p.Id) + "</Player_id>" + CRLF + "\t</State>" + CRLF;
    return text + "</Root>" + CRLF;
}

// An options file of the template's keys with the values given (the template's otherwise).
std::string OptionsText(const std::map<std::string, std::string>& Values) {
    const std::map<std::string, std::string> defaults{
        {"Version", "1"},      {"FromFileFolder", "1"}, {"DebugMode", "0"},      {"TestingMode", "0"},
        {"MusicVolume", "70"}, {"SoundVolume", "80"},   {"FullScreenMode", "0"}, {"BitsPerPixel", "32"},
        {"Player_id", "1"},    {"Copy_n", "0"},
    };
    std::string text = "<Root CurrentState=\"0\">" + CRLF + "\t<State Name=\"Options\">" + CRLF;
    // The keys are listed here because the map would sort them by name. What a cut file keeps
    // depends on this order: MusicVolume stands well before Player_id.
    for (const char* key : {"Version", "FromFileFolder", "DebugMode", "TestingMode", "MusicVolume",
                            "SoundVolume", "FullScreenMode", "BitsPerPixel", "Player_id", "Copy_n"}) {
        const auto given = Values.find(key);
        const std::string value = given != Values.end() ? given->second : defaults.at(key);
        text += "\t\t<" + std::string(key) + ">" + value + "</" + key + ">" + CRLF;
    }
    return text + "\t</State>" + CRLF + "</Root>" + CRLF;
}

// Name -> (id, coins) of every profile a players file holds, read by the parser alone.
std::map<std::string, std::pair<std::string, std::string>> StoredProfiles(const std::string& Path) {
    std::map<std::string, std::pair<std::string, std::string>> profiles;
    TZelParser doc;
    doc.LoadFromFile(Path);
    if (const TZelXMLTag* root = doc.GetTag(0))
        for (const auto& state : root->Tags()) {
            const TZelParserAttribute* name = state->FindAttribute("Name");
            if (state->Name() != "State" || !name) continue;
            const TZelXMLTag* id = state->FindTag("Player_id");
            const TZelXMLTag* coins = state->FindTag("TotalCoins");
            // Keyed by name, so two profiles of one name would count as one. An id or coins tag
            // lost to damage reads as empty text and not as an error.
            profiles[name->Value()] = {id ? id->Value() : "", coins ? coins->Value() : ""};
        }
    return profiles;
}

// The shell's part of a start on a per-user folder (the options, then the profiles) and the
// profile windows.
class ProfileSaves : public ::testing::Test {
protected:
    ProfileSaves() { engine.Platform.System = &system; }
    ~ProfileSaves() override {
        // The hook is not a member of the fixture and could outlast a test that stops early, so it
        // is emptied after every test.
        SetBeforeIdCounterSave({});
        if (engine.InterfaceEngine) engine.InterfaceEngine->Clear();
    }

    // A new run on the folder: fresh holders, the options loaded and saved, the profiles read.
    void Start() {
        engine.CurrentPrefDir = Prefs();
        // A new run must not inherit what the run before recorded about its files, or a test with
        // two starts would see the first one's state.
        engine.UserFiles = TUserFileState{};
        engine.Game = std::make_unique<TGame>();
        engine.Options = std::make_unique<TZelPropertyHolder>();
        // A failed ASSERT leaves only Start, not the test that called it; the test goes on with a
        // half-built engine.
        ASSERT_TRUE(engine.Options->SetByTemplateFromFile(kScripts + "OptionsTemplate.xml"));
        engine.Players = std::make_unique<TZelPropertyHolder>();
        ASSERT_TRUE(engine.Players->SetByTemplateFromFile(kScripts + "PlayersTemplate.xml"));
        {
            // The limit covers loading alone, where a damaged file is copied aside. SaveOptions
            // runs after it is lifted, so a file left unwritten then was refused by the engine and
            // not stopped by the limit.
            const TFileSizeLimit limit(optionsLimit);
            engine.LoadOptions("");
        }
        engine.SaveOptions();
        {
            const TFileSizeLimit limit(playersLimit);
            LoadPlayersFile(engine);
        }
        engine.LoadPlayer();
        if (engine.InterfaceEngine) engine.InterfaceEngine->Clear();
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        engine.InterfaceEngine->LoadFromFile(kWindows);
        engine.InterfaceEngine->SetGameForm(&engine);
        engine.InterfaceEngine->ShowModal("WTitle");
    }
    // A new profile as the player makes one: from the list when a profile is current, else in
    // the first-name window.
    void MakeProfile(const std::u16string& Name) {
        TZelInterfaceEngine& ui = *engine.InterfaceEngine;
        // A negative CurrentState means that no profile is current yet, as on a first start. The
        // two windows have edits and OK handlers of their own.
        const bool fromList = engine.Players->CurrentState >= 0;
        const std::string window = fromList ? "WNewPlayer" : "WYourName";
        const std::string edit = fromList ? "WNewPlayer_ENewPlayer" : "WYourName_EYourName";
        if (fromList) {
            ui.ShowModal("WChangePlayer");
            ExecFormMethod(&engine, "WTitle_BChangePlayer_MouseUp");
        }
        ui.ShowModal(window);
        // Setting the caption stands for typing the name. The cast to a reference throws if the
        // windows' file gives that name to another kind of control.
        dynamic_cast<TZelEdit&>(*ui.GetObjectByName(edit)).SetCaption(Name);
        ExecFormMethod(&engine, window + "_BOk_MouseUp");
    }
    // Ends in a slash, as an override must too, since the file names are appended directly. It is
    // worked out on each call, so an override set by a test counts from its next Start.
    std::string Prefs() const { return prefsOverride.empty() ? folder.Dir().string() + "/" : prefsOverride; }
    std::string PlayersFile() const { return Prefs() + "Players.dat"; }
    std::string OptionsFile() const { return Prefs() + "options.cfg"; }
    // The log lines from here on are the ones looked at.
    void Mark() {
        // Remembers the counts and clears nothing: the lines before the mark stay in the log but
        // are passed over.
        warningMark = log.Warnings().size();
        errorMark = log.Errors().size();
    }
    std::vector<std::string> WarningsWith(const std::string& Part) const {
        std::vector<std::string> found;
        const std::vector<std::string> warnings = log.Warnings();
        // An empty Part is found in any line, so WarningsWith("") gives all the warnings since the
        // mark.
        for (std::size_t i = warningMark; i < warnings.size(); ++i)
            if (warnings[i].find(Part) != std::string::npos) found.push_back(warnings[i]);
        return found;
    }
    // Errors from the mark on, without the interface engine's lines about the windows' file.
    std::vector<std::string> Errors() const {
        std::vector<std::string> found;
        const std::vector<std::string> errors = log.Errors();
        for (std::size_t i = errorMark; i < errors.size(); ++i)
            if (!errors[i].starts_with("[TZelInterfaceEngine.")) found.push_back(errors[i]);
        return found;
    }
    // Keeps repeats and order, so comparing with a list of one text shows both that the player was
    // told and that it happened once.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& [caption, text] : system.Messages) texts.push_back(text);
        return texts;
    }

    TCapturedLogIn<TZelUIRuntime> log;
    TempFolder folder;
    std::string prefsOverride;
    // Infinity means no limit. A test sets a small number of bytes before Start to make the copy
    // of a damaged file fail.
    rlim_t optionsLimit = RLIM_INFINITY;
    rlim_t playersLimit = RLIM_INFINITY;
    std::size_t warningMark = 0;
    std::size_t errorMark = 0;
    // The engine is given a plain pointer to this object, so it is declared first: members are
    // destroyed in reverse order, and the engine goes before its system does.
    THeadlessGameSystem system;
    TZelGameEngine engine{TGamePlatform{}, TGameFolders{}};
};

// ---- unique ids ----

const std::vector<TProfile> kTwoProfiles{{"Ann", 1, 100}, {"Bea", 2, 200}};

TEST_F(ProfileSaves, ANewProfileGetsAnIdNoProfileHoldsWhateverTheOptionsFile) {
    struct TCase {
        const char* What;
        std::function<void(const TempFolder&)> Prepare;
    };
    // Half of this file ends inside the MusicVolume line, so the "cut" case loses the counter,
    // which comes after it.
    const std::string good = OptionsText({{"Player_id", "3"}, {"MusicVolume", "33"}});
    const std::vector<TCase> cases{
        {"missing", [](const TempFolder&) {}},
        {"garbage", [](const TempFolder& F) { F.Write("options.cfg", "no options in here"); }},
        {"cut", [&](const TempFolder& F) { F.Write("options.cfg", good.substr(0, good.size() / 2)); }},
        {"empty", [](const TempFolder& F) { F.Write("options.cfg", ""); }},
        {"a folder", [](const TempFolder& F) { fs::create_directory(F.Dir() / "options.cfg"); }},
        {"another version",
         [](const TempFolder& F) {
             F.Write("options.cfg", OptionsText({{"Version", "2"}, {"Player_id", "3"}}));
         }},
        {"a counter behind the profiles",
         [](const TempFolder& F) {
             // The counter says 2, which Bea already holds; taken as it stands it would give one
             // id twice.
             F.Write("options.cfg", OptionsText({{"Player_id", "2"}}));
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Clears away the copies and rewritten files of the case before, which would otherwise be
        // found by the next start.
        for (const std::string& name : folder.Names()) fs::remove_all(folder.Dir() / name);
        folder.Write("Players.dat", PlayersText(kTwoProfiles));
        c.Prepare(folder);
        Start();
        MakeProfile(u"Cleo");
        const auto stored = StoredProfiles(PlayersFile());
        ASSERT_EQ(stored.size(), 3u);
        // Above both ids the file holds, and the counter never held more than 3.
        EXPECT_EQ(stored.at("Cleo").first, "3");
        // The counter ends one past the id given out, whatever it was at the start: 3 is taken, so
        // 4 is next.
        EXPECT_EQ(engine.Options->GetInteger("Player_id", -1), 4);
    }
}

TEST_F(ProfileSaves, ACrashBetweenTheProfilesSaveAndTheCountersStillGivesAFreshIdNextTime) {
    folder.Write("Players.dat", PlayersText(kTwoProfiles));
    folder.Write("options.cfg", OptionsText({{"Player_id", "3"}}));
    Start();
    // The run ends between the two saves: the profile is in its file, the counter is not.
    SetBeforeIdCounterSave([] { throw std::runtime_error("killed"); });
    // Nothing here catches the exception, so the test relies on the call of the window's handler
    // to stop it; the making of the profile ends between its two saves.
    MakeProfile(u"Cleo");
    SetBeforeIdCounterSave({});
    ASSERT_EQ(StoredProfiles(PlayersFile()).at("Cleo").first, "3");
    // The stored counter still offers 3, the id Cleo already has on disk; the next start has to
    // learn that from the profiles.
    ASSERT_NE(ReadWholeFileText(OptionsFile()).find("<Player_id>3</Player_id>"), std::string::npos);

    Start();
    MakeProfile(u"Dana");
    const auto stored = StoredProfiles(PlayersFile());
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored.at("Dana").first, "4");
    std::set<std::string> ids;
    for (const auto& [name, values] : stored) ids.insert(values.first);
    EXPECT_EQ(ids.size(), 4u);
}

TEST_F(ProfileSaves, TwoProfilesOfOneIdBothStayAndTheLaterGetsAFreshOne) {
    // Ann and Bea share 4, the highest id. Bea, the later one, gets 4 + 1 = 5 and Dana after her
    // 6; the unused ids 1 and 3 are not filled.
    folder.Write("Players.dat", PlayersText({{"Ann", 4, 100}, {"Bea", 4, 200}, {"Cleo", 2, 300}}, 1));
    Start();
    EXPECT_EQ(WarningsWith("had the id"),
              std::vector<std::string>{
                  PlayersFile() +
                  " - the profile \"Bea\" had the id 4 of an earlier profile; it now has the id 5"});
    // Bea is current: the record has her new id, and the next save writes it.
    EXPECT_EQ(engine.Game->Progress.Player.Player_id, 5);
    engine.SavePlayer();
    auto stored = StoredProfiles(PlayersFile());
    EXPECT_EQ(stored.at("Ann"), (std::pair<std::string, std::string>{"4", "100"}));
    EXPECT_EQ(stored.at("Bea"), (std::pair<std::string, std::string>{"5", "200"}));
    EXPECT_EQ(stored.at("Cleo"), (std::pair<std::string, std::string>{"2", "300"}));
    MakeProfile(u"Dana");
    EXPECT_EQ(StoredProfiles(PlayersFile()).at("Dana").first, "6");
    // A file of distinct ids says nothing.
    Start();
    // The mark has not moved, so the one line is from the first start and the second start added
    // none.
    EXPECT_EQ(WarningsWith("had the id").size(), 1u);
}

// ---- damaged files ----

struct TDamage {
    const char* What;
    std::function<std::string(std::string)> Apply;
};

// Damage of the kinds a crash, a bad disk or a bad copy leaves; each keeps the first profile's
// part of the file.
std::vector<TDamage> Damages() {
    return {
        {"cut at a half", [](std::string T) { return T.substr(0, T.size() / 2); }},
        {"cut at three quarters", [](std::string T) { return T.substr(0, T.size() * 3 / 4); }},
        {"NUL bytes",
         [](std::string T) {
             // Overwrites four bytes and keeps the length: in a text of 500 bytes, those at 300 to
             // 303 become NUL.
             for (std::size_t i = T.size() * 3 / 5; i < T.size() * 3 / 5 + 4; ++i) T[i] = '\0';
             return T;
         }},
        {"bit flips",
         [](std::string T) {
             // The "<" of the first opening tag from three fifths on becomes "=", and a letter
             // of the first closing tag changes.
             std::size_t open = T.find('<', T.size() * 3 / 5);
             while (open != std::string::npos && T[open + 1] == '/') open = T.find('<', open + 1);
             // The two signs are 0x3C and 0x3D, so flipping the lowest bit turns one into the
             // other.
             T[open] = static_cast<char>(T[open] ^ 0x01);
             // Adding 3 steps over the two opening signs and the first letter of the name. In a
             // players file the u of CurrentEpisod (0x75) becomes q (0x71), in an options file the
             // e of Version becomes a, so the closing tag no longer matches its opening one.
             const std::size_t close = T.find("</") + 3;
             T[close] = static_cast<char>(T[close] ^ 0x04);
             return T;
         }},
    };
}

TEST_F(ProfileSaves, ADamagedPlayersFileIsKeptAndEveryProfileReadIsSavedAgain) {
    const std::string good = PlayersText({{"Ann", 1, 100}, {"Bea", 2, 200}, {"Cleo", 3, 300}});
    for (const TDamage& d : Damages()) {
        SCOPED_TRACE(d.What);
        for (const std::string& name : folder.Names()) fs::remove_all(folder.Dir() / name);
        const std::string damaged = d.Apply(good);
        ASSERT_NE(damaged, good);
        folder.Write("Players.dat", damaged);
        Mark();
        Start();
        // Kept beside, byte for byte, before anything was written, and the log says so.
        EXPECT_EQ(ReadWholeFileText(PlayersFile() + ".damaged"), damaged);
        const std::vector<std::string> kept = WarningsWith(PlayersFile() + " - damaged, read in part (");
        ASSERT_EQ(kept.size(), 1u) << damaged;
        EXPECT_NE(kept[0].find("; the file is kept as " + PlayersFile() + ".damaged"), std::string::npos)
            << kept[0];
        // The first profile was read; every profile read is still there after the next save,
        // with its values.
        std::map<std::string, std::string> read;
        // The expected values come from the kept copy, read by the plain parser, and only for
        // profiles that the game took in as well; how many those are depends on the kind of
        // damage.
        for (const auto& [name, values] : StoredProfiles(PlayersFile() + ".damaged"))
            if (engine.Players->FindStateByName(name) >= 0) read[name] = values.second;
        ASSERT_EQ(read.count("Ann"), 1u) << damaged;
        // Making a profile writes the players file anew, which is the moment when a profile read
        // but not held on to would be lost.
        MakeProfile(u"Dana");
        const auto stored = StoredProfiles(PlayersFile());
        for (const auto& [name, coins] : read) {
            ASSERT_EQ(stored.count(name), 1u) << name;
            EXPECT_EQ(stored.at(name).second, coins) << name;
        }
        EXPECT_EQ(stored.at("Ann").second, "100");
        EXPECT_EQ(stored.count("Dana"), 1u);
        // A copy was made, so the log alone reports the damage; the message to the player belongs
        // to the case without a copy.
        EXPECT_TRUE(system.Messages.empty());
    }
}

TEST_F(ProfileSaves, ADamagedOptionsFileIsKeptBesideWithItsWarning) {
    const std::string good = OptionsText({{"MusicVolume", "33"}, {"Player_id", "9"}});
    for (const TDamage& d : Damages()) {
        SCOPED_TRACE(d.What);
        for (const std::string& name : folder.Names()) fs::remove_all(folder.Dir() / name);
        const std::string damaged = d.Apply(good);
        folder.Write("options.cfg", damaged);
        Mark();
        Start();
        EXPECT_EQ(ReadWholeFileText(OptionsFile() + ".damaged"), damaged);
        const std::vector<std::string> kept = WarningsWith(OptionsFile() + " - damaged");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(kept[0].find("; the file is kept as " + OptionsFile() + ".damaged"), std::string::npos)
            << kept[0];
        // The options are written whole again; the copy stays.
        TZelParser rewritten;
        rewritten.LoadFromFile(OptionsFile());
        EXPECT_TRUE(rewritten.LoadedWhole()) << ReadWholeFileText(OptionsFile());
        // Leaves out the warning of the first start. The second one reads the file just rewritten
        // and must neither warn nor make another copy.
        Mark();
        Start();
        EXPECT_TRUE(WarningsWith(" - damaged").empty());
        EXPECT_FALSE(fs::exists(OptionsFile() + ".damaged-2"));
    }
}

TEST_F(ProfileSaves, AWholeOptionsFileIsNotCopied) {
    folder.Write("options.cfg", OptionsText({{"MusicVolume", "33"}}));
    Start();
    EXPECT_EQ(GlobalMusicVolume, 33);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"options.cfg"});
    EXPECT_TRUE(WarningsWith("damaged").empty());
}

TEST_F(ProfileSaves, ADamagedPlayersFileWithoutACopyIsNeverWrittenAndThePlayerIsToldOnce) {
    // The heading, Ann and Bea take 281 bytes, and the cut at 300 falls inside Cleo's opening tag,
    // which is why the error speaks of 2 profiles.
    const std::string damaged =
        PlayersText({{"Ann", 1, 100}, {"Bea", 2, 200}, {"Cleo", 3, 300}}).substr(0, 300);
    folder.Write("Players.dat", damaged);
    // No room for the copy.
    playersLimit = 64;
    // The 300 bytes do not fit into 64. The limit holds only while the players file is loaded, so
    // the later saves have room and must be refused because of what the load recorded.
    Start();
    EXPECT_FALSE(fs::exists(PlayersFile() + ".damaged"));
    ASSERT_EQ(Errors().size(), 1u) << ::testing::PrintToString(Errors());
    // Finding the text at position 0 means that the line begins with it; what follows the bracket
    // is left open.
    EXPECT_EQ(Errors()[0].rfind(
                  PlayersFile() + " - damaged, read in part (2 profiles); no copy could be made (", 0),
              0u)
        << Errors()[0];
    // The game runs on with what was read; nothing replaces the file.
    EXPECT_EQ(engine.Game->Progress.Player.TotalCoins, 100);
    MakeProfile(u"Dana");
    // A second save after the one that made the profile: both are refused, yet the player gets a
    // single message.
    engine.SavePlayer();
    EXPECT_EQ(ReadWholeFileText(PlayersFile()), damaged);
    EXPECT_EQ(engine.Players->FindStateByIndex(engine.Players->CurrentState), "Dana");
    EXPECT_EQ(Texts(), std::vector<std::string>{DamagedNotKeptMessage(Prefs())});
}

TEST_F(ProfileSaves, ADamagedOptionsFileWithoutACopyIsNeverWritten) {
    const std::string good = OptionsText({{"MusicVolume", "33"}, {"Player_id", "9"}});
    // Three quarters of the 381 bytes is 285, inside the BitsPerPixel line: MusicVolume comes
    // before the cut, while Player_id and Copy_n are gone.
    const std::string damaged = good.substr(0, good.size() * 3 / 4);
    folder.Write("options.cfg", damaged);
    optionsLimit = 64;
    Start();
    // Start has already tried to save once; this is another attempt, again without a limit on the
    // size.
    engine.SaveOptions();
    EXPECT_EQ(ReadWholeFileText(OptionsFile()), damaged);
    EXPECT_FALSE(fs::exists(OptionsFile() + ".damaged"));
    EXPECT_FALSE(engine.UserFiles.OptionsSaved);
    const std::vector<std::string> errors = Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].rfind(OptionsFile() +
                                  " - damaged, the options after the damage take their defaults; no copy "
                                  "could be made (",
                              0),
              0u)
        << errors[0];
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        OptionsFile() + " - not written: the damaged file could not be copied aside"),
              errors.end());
    // What was read before the damage is used.
    EXPECT_EQ(GlobalMusicVolume, 33);
}

// ---- failed saves ----

TEST_F(ProfileSaves, AFailedSaveIsToldOnceAndLoggedNeverTakenForDone) {
    struct TCase {
        const char* What;
        std::function<void()> Prepare;
        rlim_t Limit;
    };
    const std::vector<TCase> cases{
        {"a per-user folder that cannot be made",
         [this] {
             // A plain file stands where the parent folder should be, so the per-user folder below
             // it cannot be created, whatever rights the test runs with.
             folder.Write("file", "x");
             prefsOverride = folder.Path("file") + "/Quenlow/";
         },
         RLIM_INFINITY},
        {"a folder where the file should be", [this] { fs::create_directory(folder.Dir() / "Players.dat"); },
         RLIM_INFINITY},
        {"a full disk", [] {}, 16},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        for (const std::string& name : folder.Names()) fs::remove_all(folder.Dir() / name);
        prefsOverride.clear();
        system.Messages.clear();
        Mark();
        // Must come after the override is cleared and before Start, since the first case sets the
        // override that Start reads.
        c.Prepare();
        Start();
        {
            // Start has run without this limit, so in the last case it is the saves of the new
            // profile that meet the 16 bytes.
            const TFileSizeLimit limit(c.Limit);
            MakeProfile(u"Dana");
            engine.SavePlayer();
        }
        EXPECT_EQ(Texts(), std::vector<std::string>{SaveFailedMessage(Prefs())});
        const std::vector<std::string> errors = Errors();
        EXPECT_NE(
            std::find(errors.begin(), errors.end(), "TZelPropertyHolder.SaveToFile (" + PlayersFile() + ")"),
            errors.end());
        // Holds in all three cases: a folder of that name does not count as a file, and a save
        // stopped by the limit leaves no partial file under the real name.
        EXPECT_FALSE(FileExists(PlayersFile()));
        // The game runs on with the new profile for this run.
        EXPECT_EQ(engine.Game->Progress.Player.Name, "Dana");
    }
}

TEST_F(ProfileSaves, OptionsThatCannotBeSavedClaimNoSave) {
    folder.Write("file", "x");
    prefsOverride = folder.Path("file") + "/Quenlow/";
    Start();
    // The hint is the log's claim of a finished save, so it must be missing along with the flag.
    const std::vector<std::string> hints = log.Hints();
    EXPECT_EQ(std::find(hints.begin(), hints.end(), "TZelGameEngine.SaveOptions - Done"), hints.end());
    EXPECT_FALSE(engine.UserFiles.OptionsSaved);
    const std::vector<std::string> errors = log.Errors();
    EXPECT_NE(
        std::find(errors.begin(), errors.end(), "TZelPropertyHolder.SaveToFile (" + OptionsFile() + ")"),
        errors.end());
}

// ---- a normal action writes no warning ----

TEST_F(ProfileSaves, MakingAProfileWritesNoWarning) {
    Start();
    // Set after Start, so that only what the making of the profiles logs is counted.
    Mark();
    // The first in the first-name window, the next two from the list.
    MakeProfile(u"Ann");
    MakeProfile(u"Bea");
    MakeProfile(u"Cleo");
    EXPECT_EQ(engine.Players->FindStateByIndex(engine.Players->CurrentState), "Cleo");
    EXPECT_EQ(StoredProfiles(PlayersFile()).size(), 3u);
    EXPECT_EQ(WarningsWith(""), std::vector<std::string>{});
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zel
