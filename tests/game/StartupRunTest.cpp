// The game started as a player starts it, on each installation the build lays out: the log of a
// first run on an empty per-user folder, the handlers its interface file calls by name, and a
// second copy started while one runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/ZelParser.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/RunProgram.h"
#include "tests/core/StartedProgram.h"
#include "tests/core/TempFolder.h"
#include "ui/ZelEventScript.h"
#include "ui/ZelUIRuntime.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_GAME_HAS_HEADLESS)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::TempFolder;

struct TInstallation {
    const char* Label;
    fs::path Root;
    bool Packed;  // data from the archive; otherwise from the loose data tree beside bin/
};
const std::vector<TInstallation> kInstallations{{"packed", ZEL_GAME_INSTALL_PACKED, true},
                                                {"loose", ZEL_GAME_INSTALL_LOOSE, false}};

std::string Runner(const TInstallation& Install) {
    return (Install.Root / "bin" / "quenlow-headless").string();
}

// The installation as it is, or, for WithHints, a copy of it in Temp whose game parameters ask
// the log for every line (detail level 3 in place of the shipped 2): its files are links to the
// installation's own, "GameParams.xml" alone is changed. The program folder, ending in "/".
std::string ProgramFolder(const TInstallation& Install, const TempFolder& Temp, bool WithHints) {
    const fs::path bin = Install.Root / "bin";
    if (!WithHints) return bin.string() + "/";
    const fs::path copy = Temp.Dir() / "install";
    fs::create_directories(copy / "bin");
    for (const auto& entry : fs::directory_iterator(bin))
        if (entry.path().filename() != "GameParams.xml")
            fs::create_directory_symlink(entry.path(), copy / "bin" / entry.path().filename());
    if (fs::exists(Install.Root / "GameFolder"))
        fs::create_directory_symlink(Install.Root / "GameFolder", copy / "GameFolder");
    std::string params = ReadWholeFileText((bin / "GameParams.xml").string());
    const std::string shipped = "<DetalizationMode>2</DetalizationMode>";
    const std::size_t at = params.find(shipped);
    EXPECT_NE(at, std::string::npos) << "the shipped game parameters no longer log at level 2";
    if (at != std::string::npos) params.replace(at, shipped.size(), "<DetalizationMode>3</DetalizationMode>");
    WriteWholeFile((copy / "bin" / "GameParams.xml").string(), params);
    return (copy / "bin").string() + "/";
}

enum class TMessageKind { HintOrPlain, Warning, Error };
struct TLogMessage {
    TMessageKind Kind;
    std::string Text;
};

// The messages of a log file, without its header and footer. A line is "(hh:nn:ss:zzz) ", the
// repeat count ("*N") when the message came again, the kind's label after a "." (a blank on a
// repeat; nothing for hints and plain messages), a blank and the message.
std::vector<TLogMessage> ReadLog(const std::string& Path) {
    std::vector<TLogMessage> messages;
    std::istringstream in(FileExists(Path) ? ReadWholeFileText(Path) : std::string());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() < 16 || line[0] != '(' || line[13] != ')' || line[14] != ' ') continue;
        std::string_view rest = std::string_view(line).substr(15);
        if (!rest.empty() && rest[0] == '*')
            while (!rest.empty() && rest[0] != '.' && rest[0] != ' ') rest.remove_prefix(1);
        TLogMessage message{TMessageKind::HintOrPlain, ""};
        for (const auto& [kind, label] : {std::pair{TMessageKind::Error, std::string_view("ERROR !!! ")},
                                          std::pair{TMessageKind::Warning, std::string_view("Warning! ")}})
            if (rest.size() > label.size() && rest.substr(1, label.size()) == label) {
                message.Kind = kind;
                rest.remove_prefix(1 + label.size());
            }
        if (message.Kind == TMessageKind::HintOrPlain && !rest.empty()) rest.remove_prefix(1);
        message.Text = rest;
        messages.push_back(std::move(message));
    }
    return messages;
}

std::vector<std::string> TextsOf(const std::vector<TLogMessage>& Messages,
                                 std::optional<TMessageKind> Kind = std::nullopt) {
    std::vector<std::string> texts;
    for (const TLogMessage& m : Messages)
        if (!Kind || m.Kind == *Kind) texts.push_back(m.Text);
    return texts;
}

// Each expected line appears after the one before it.
void ExpectInOrder(const std::vector<std::string>& Lines, const std::vector<std::string>& Expected,
                   const std::string& Label) {
    auto at = Lines.begin();
    for (const std::string& line : Expected) {
        at = std::find(at, Lines.end(), line);
        ASSERT_NE(at, Lines.end()) << Label << ": missing or out of order: " << line;
        ++at;
    }
}

// The warnings a first run on an empty per-user folder rightly writes, in their order: the options
// file is made from the template's defaults (adding its one state to the empty holder warns twice),
// and there are no profiles yet.
std::vector<std::string> FirstRunWarnings(const std::string& PrefDir) {
    return {"TZelPropertyHolder.AddState (Options) Tag is nil",
            "TZelPropertyHolder.LoadCurrentState Incorrect CurrentState0", "LoadOptions - create options.cfg",
            "TZelPropertyHolder.LoadFromFile (" + PrefDir + "Players.dat) File not found"};
}

// The average frame rate at shutdown: "EverageFPS " and the rate with a leading blank, at least
// two integer digits and two fraction digits.
bool IsAverageRateLine(const std::string& Text) {
    const std::string head = "EverageFPS  ";
    if (Text.rfind(head, 0) != 0) return false;
    const std::string rate = Text.substr(head.size());
    const std::size_t dot = rate.find('.');
    return dot != std::string::npos && dot >= 2 && rate.size() == dot + 3 &&
           std::all_of(rate.begin(), rate.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// One run of three seconds of the game's clock on a fresh per-user folder.
struct TFirstRun {
    TempFolder Temp;
    std::string ProgramDir;
    std::string PrefDir = Temp.Path("user") + "/";
    int Status = -1;
    std::vector<TLogMessage> Log;

    TFirstRun(const TInstallation& Install, bool WithHints)
        : ProgramDir(ProgramFolder(Install, Temp, WithHints)) {
        Status = RunProgram(Runner(Install),
                            {"--program-dir", ProgramDir, "--pref-dir", PrefDir, "--max-ms", "3000"},
                            Temp.Path("out.txt"), Temp.Path("err.txt"));
        Log = ReadLog(PrefDir + "Quenlow.log");
    }
    std::string Errors() const {
        return FileExists(Temp.Path("err.txt")) ? ReadWholeFileText(Temp.Path("err.txt")) : "";
    }
};

TEST(StartupRunLog, EachInstallationStartsLoadsTheTitleAndShutsDownInTheLoggedOrder) {
    for (const TInstallation& install : kInstallations) {
        const TFirstRun run(install, true);
        ASSERT_EQ(run.Status, 0) << install.Label << ": " << run.Errors();
        const std::vector<std::string> texts = TextsOf(run.Log);
        std::vector<std::string> expected{
            // FormCreate, with the options and profiles read on the way
            "Start", "CurrentPrefDir=" + run.PrefDir, "TZelGameEngine.CreateResources - Start",
            "Options Init - Done", "GameFolder Create " + run.ProgramDir + "game.zxc",
            "LoadOptions - create options.cfg", "TZelGameEngine.CreateMainSurfaces - Done",
            "SurfaceEngine Init - Done", "Create Main Engine - Done", "LoadInterface - Done",
            "LoadFonts - Done", "TZelGameEngine.CreateResources - Done", "TZelGameEngine.FormCreate - Done",
            // RunGame: the installation's splash list; the first activation ends
            "TZelGameEngine.LoadSplash (AddSplash.xml) - Done", "TZelGameEngine.FormActivate - Done",
            // after the splash, the loading sequence: the English file applied, the sounds
            "LoadSceneTimerProc(1)", "LoadSceneTimerProc(9)", "LoadSceneTimerProc(10)", "Init Sounds - Done",
            "LoadSceneTimerProc(15)"};
        // The interface's pictures and the effects show their progress only from the archive.
        if (install.Packed)
            expected.insert(expected.end(),
                            {"LoadSceneTimerProc(30)", "LoadSceneTimerProc(40)", "LoadSceneTimerProc(50)"});
        // The rest of the loading, each line once: the types' progress of 80 and 90 (which the
        // data files' own 90 does not repeat), the data files still to come, the shadow, and the
        // title. The installations ship no "AddLogo.xml": the link buttons write nothing.
        const std::vector<std::string> loading{"LoadSceneTimerProc(60)",
                                               "LoadSceneTimerProc(65)",
                                               "LoadSceneTimerProc(70)",
                                               "LoadSceneTimerProc(80)",
                                               "LoadSceneTimerProc(90)",
                                               "TGame.LoadVipKostums - not there yet",
                                               "TGame.LoadMapPoints - not there yet",
                                               "LoadSceneTimerProc(100)",
                                               "Run"};
        expected.insert(expected.end(), {"TZelSurfaceEngine.AddEffectList(Title) - Done",
                                         "TZelGameEngine.CreateEffects - Done"});
        expected.insert(expected.end(), loading.begin(), loading.end());
        // the window closes at the end of the run: shutdown
        expected.push_back("TZelGameEngine.FormClose - Done");
        ExpectInOrder(texts, expected, install.Label);
        for (const std::string& line : loading)
            EXPECT_EQ(std::count(texts.begin(), texts.end(), line), 1) << install.Label << ": " << line;
        for (const std::string& line : texts)
            EXPECT_EQ(line.find("LoadAdditionalButtons"), std::string::npos) << install.Label << ": " << line;
        const auto rate = std::find_if(texts.begin(), texts.end(), IsAverageRateLine);
        ASSERT_NE(rate, texts.end()) << install.Label;
        EXPECT_GT(rate - texts.begin(),
                  std::find(texts.begin(), texts.end(), "TZelGameEngine.FormClose - Done") - texts.begin());
        ExpectInOrder(
            std::vector<std::string>(rate, texts.end()),
            {"TZelSurfaceEngine.DDrawRelease - Done", "TZelSurfaceEngine Destroyed!", "TZelSound Destroyed!"},
            install.Label);
        if (!install.Packed) {
            for (const char* archiveOnly :
                 {"LoadSceneTimerProc(30)", "LoadSceneTimerProc(40)", "LoadSceneTimerProc(50)"})
                EXPECT_EQ(std::count(texts.begin(), texts.end(), archiveOnly), 0) << archiveOnly;
        }
        // The effects come from the installation's own store.
        const std::string effectsFrom = install.Packed
                                            ? "TZelSurfaceEngine.LoadEffectFromFileFolder(efCoin.xml,"
                                            : "TZelSurfaceEngine.LoadEffectFromFile(efCoin.xml,";
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& Text) {
            return Text.rfind(effectsFrom, 0) == 0;
        })) << install.Label;
        EXPECT_TRUE(FileExists(run.PrefDir + "options.cfg")) << install.Label;
    }
}

TEST(StartupRunLog, AtTheShippedDetailLevelOnlyTheFirstRunWarningsAndThePlainMessagesAreWritten) {
    for (const TInstallation& install : kInstallations) {
        const TFirstRun run(install, false);
        ASSERT_EQ(run.Status, 0) << install.Label << ": " << run.Errors();
        EXPECT_EQ(TextsOf(run.Log, TMessageKind::Error), std::vector<std::string>{}) << install.Label;
        EXPECT_EQ(TextsOf(run.Log, TMessageKind::Warning), FirstRunWarnings(run.PrefDir)) << install.Label;
        const std::vector<std::string> plain = TextsOf(run.Log, TMessageKind::HintOrPlain);
        ASSERT_EQ(plain.size(), 2u) << install.Label;
        EXPECT_EQ(plain[0], "Run");
        EXPECT_TRUE(IsAverageRateLine(plain[1])) << plain[1];
        EXPECT_NE(ReadWholeFileText(run.PrefDir + "Quenlow.log").find("[Errors, Warnings]"),
                  std::string::npos)
            << install.Label;
    }
}

TEST(StartupRunMissingFiles, AFirstRunOfEitherInstallationFindsEveryFileItLoads) {
    for (const TInstallation& install : kInstallations) {
        const TFirstRun run(install, true);
        ASSERT_EQ(run.Status, 0) << install.Label << ": " << run.Errors();
        ASSERT_GT(run.Log.size(), 100u) << install.Label << ": the log holds too little to judge";
        EXPECT_EQ(TextsOf(run.Log, TMessageKind::Error), std::vector<std::string>{}) << install.Label;
        EXPECT_EQ(TextsOf(run.Log, TMessageKind::Warning), FirstRunWarnings(run.PrefDir)) << install.Label;
        // Nor does a hint name a file or surface that is not there.
        for (const std::string& text : TextsOf(run.Log, TMessageKind::HintOrPlain))
            for (const char* missing : {"not found", "not exist", "does not exists", "Incorrect file"})
                EXPECT_EQ(text.find(missing), std::string::npos) << install.Label << ": " << text;
    }
}

// ---------------------------------------------------------------------------------------------
// The tables read at start-up, as the runner dumps them

// The runner's dump of the start-up tables on Install, one line per entry.
std::vector<std::string> DumpTables(const TInstallation& Install) {
    TempFolder temp;
    const int status =
        RunProgram(Runner(Install),
                   {"--program-dir", (Install.Root / "bin").string(), "--pref-dir", temp.Path("user"),
                    "--max-ms", "8000", "--dump", "types,kostums,cups,prices,ultimate"},
                   temp.Path("out.txt"), temp.Path("err.txt"));
    EXPECT_EQ(status, 0) << Install.Label;
    std::vector<std::string> lines;
    std::istringstream out(FileExists(temp.Path("out.txt")) ? ReadWholeFileText(temp.Path("out.txt")) : "");
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

// The line that starts with Head holds each of Parts.
void ExpectLine(const std::vector<std::string>& Lines, const std::string& Head,
                const std::vector<std::string>& Parts) {
    const auto line = std::find_if(Lines.begin(), Lines.end(),
                                   [&](const std::string& Line) { return Line.rfind(Head, 0) == 0; });
    ASSERT_NE(line, Lines.end()) << "no line " << Head;
    for (const std::string& part : Parts)
        EXPECT_NE(line->find(part), std::string::npos) << *line << "\n  lacks " << part;
}

TEST(StartupRunTables, BothInstallationsReadTheSameTypesCatalogueCupsPricesAndUltimateRows) {
    const std::vector<std::string> loose = DumpTables(kInstallations[1]);
    ExpectLine(loose, "types ", {"types 10", "shadow=64x20"});
    ExpectLine(loose, "type 0 ", {"id=Marwen ", "walk=4/4/4/4 hearts=0 cap=0"});
    ExpectLine(loose, "type 5 ",
               {"id=G1 picture=G1.png 64x160 speed=150 anime=9/8/9 frames=4/4/4 walk=0/0/0/0 hearts=3 cap=3 "
                "patience=100",
                "emotion1=Emo1.png 45x45 45x45 32x32", "big1=EmoBig1.png 90x90 90x90 54x54"});
    ExpectLine(loose, "type 8 ", {"id=CharladyO bpic=Charlady picture=Charlady.png"});
    ExpectLine(loose, "kostums ", {"kostums 12"});
    ExpectLine(loose, "kostum 0 ", {"S_OutfitW1Top.png 60x46"});
    ExpectLine(loose, "cups ", {"cups 9"});
    ExpectLine(loose, "cup 0 ", {"SmallCupClothes.png 120x160"});
    ExpectLine(loose, "prices ", {"prices 3"});
    ExpectLine(loose, "price 0 ", {"zone=21 value=5"});
    ExpectLine(loose, "ultimate ", {"ultimate 12"});
    ExpectLine(loose, "row 0 ", {"wishes=1 2 3"});
    ASSERT_FALSE(loose.empty());
    EXPECT_EQ(loose.back().rfind("RESULT ", 0), 0u) << loose.back();
    EXPECT_NE(loose.back().find(" state=Title"), std::string::npos) << loose.back();
    EXPECT_EQ(DumpTables(kInstallations[0]), loose);
}

// ---------------------------------------------------------------------------------------------
// The splash screen

// The game state that the script's "2000 state" prints on Install, the script's input lines first.
std::string StateAt2000(const TInstallation& Install, const std::string& Input) {
    TempFolder temp;
    const std::string script = temp.Write("run.script", Input + "2000 state\n");
    const int status = RunProgram(Runner(Install),
                                  {"--program-dir", (Install.Root / "bin").string(), "--pref-dir",
                                   temp.Path("user"), "--script", script, "--max-ms", "2100"},
                                  temp.Path("out.txt"), temp.Path("err.txt"));
    EXPECT_EQ(status, 0) << Install.Label << ": " << ReadWholeFileText(temp.Path("err.txt"));
    std::istringstream out(ReadWholeFileText(temp.Path("out.txt")));
    for (std::string line; std::getline(out, line);) {
        std::istringstream words(line);
        std::string command, ms, state;
        words >> command >> ms >> state;
        if (command == "state") return state;
    }
    return "(no state line)";
}

// The installations' splash appears over 500 ms, shows for 1500 ms and disappears over 500 ms; a
// click jumps to its disappearing phase, and the loading and the title follow.
TEST(StartupRunSplash, AClickCutsTheSplashShortAndTheTitleFollowsWithoutItTheSplashStays) {
    for (const TInstallation& install : kInstallations) {
        EXPECT_EQ(StateAt2000(install, "200 down left 400 300\n"), "Title") << install.Label;
        EXPECT_EQ(StateAt2000(install, ""), "Splash") << install.Label;
    }
}

// ---------------------------------------------------------------------------------------------
// Damaged data files

// A run of the loose installation whose data files are copies, Change applied to them: its
// program folder, status, log and the runner's output, by default three seconds with the dump of
// the customer types and the catalogue.
struct TDamagedDataRun {
    TempFolder Temp;
    std::string ProgramDir = Temp.Path("install/bin") + "/";
    std::string DataFolder = ProgramDir + "../GameFolder/Data/XMLS/";
    int Status = -1;
    std::vector<TLogMessage> Log;
    std::vector<std::string> Dump;

    template <class TChange>
    explicit TDamagedDataRun(TChange&& Change, const std::vector<std::string>& Options = {
                                                   "--max-ms", "3000", "--dump", "types,kostums"}) {
        const fs::path loose = ZEL_GAME_INSTALL_LOOSE;
        const fs::path copy = Temp.Dir() / "install";
        // Every folder on the way to the data files is made, everything beside them linked.
        const auto linkAllBut = [](const fs::path& From, const fs::path& To, const std::string& Except) {
            fs::create_directories(To);
            for (const auto& entry : fs::directory_iterator(From))
                if (entry.path().filename() != Except)
                    fs::create_directory_symlink(entry.path(), To / entry.path().filename());
        };
        linkAllBut(loose / "bin", copy / "bin", "");
        linkAllBut(loose / "GameFolder", copy / "GameFolder", "Data");
        linkAllBut(loose / "GameFolder" / "Data", copy / "GameFolder" / "Data", "XMLS");
        fs::copy(loose / "GameFolder" / "Data" / "XMLS", copy / "GameFolder" / "Data" / "XMLS");
        Change(copy / "GameFolder" / "Data" / "XMLS");
        const std::string prefDir = Temp.Path("user") + "/";
        std::vector<std::string> args{"--program-dir", ProgramDir, "--pref-dir", prefDir};
        args.insert(args.end(), Options.begin(), Options.end());
        Status = RunProgram((loose / "bin" / "quenlow-headless").string(), args, Temp.Path("out.txt"),
                            Temp.Path("err.txt"));
        Log = ReadLog(prefDir + "Quenlow.log");
        std::istringstream out(ReadWholeFileText(Temp.Path("out.txt")));
        for (std::string line; std::getline(out, line);) Dump.push_back(line);
    }
    bool Dumped(const std::string& Head) const {
        return std::any_of(Dump.begin(), Dump.end(),
                           [&](const std::string& Line) { return Line.rfind(Head, 0) == 0; });
    }
    bool ReachedTitle() const {
        return std::any_of(Dump.begin(), Dump.end(), [](const std::string& Line) {
            return Line.rfind("RESULT ", 0) == 0 && Line.find("state=Title") != std::string::npos;
        });
    }
};

std::string FileText(const fs::path& Path) { return ReadWholeFileText(Path.string()); }

// The run reached the title with status 0 and the loading's end, and Lines were its error lines.
void ExpectTitleAfterErrors(const TDamagedDataRun& Run, const std::vector<std::string>& Lines) {
    EXPECT_EQ(Run.Status, 0);
    EXPECT_TRUE(Run.ReachedTitle());
    const std::vector<std::string> plain = TextsOf(Run.Log, TMessageKind::HintOrPlain);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "Run"), 1);
    EXPECT_EQ(TextsOf(Run.Log, TMessageKind::Error), Lines);
}

void ExpectTitleAfterOneError(const TDamagedDataRun& Run, const std::string& Line) {
    ExpectTitleAfterErrors(Run, {Line});
}

TEST(StartupRunDamagedData, NoTypesFileLeavesNoTypes) {
    const TDamagedDataRun run([](const fs::path& Data) { fs::remove(Data / "Pers.xml"); });
    ExpectTitleAfterOneError(run, "TGame.LoadPersons (Pers.xml, " + run.DataFolder + ")  File not found");
    EXPECT_TRUE(run.Dumped("types 0 "));
    EXPECT_FALSE(run.Dumped("type 0 "));
}

TEST(StartupRunDamagedData, ACatalogueThatIsNotXmlIsAnIncorrectFile) {
    const TDamagedDataRun run([](const fs::path& Data) {
        WriteWholeFile((Data / "Kostums.xml").string(), "Kostums: twelve costumes, in no markup at all\r\n");
    });
    // What did not parse has no root element: the reading of the table fails after it.
    ExpectTitleAfterErrors(run, {"TGame.LoadKostums (Kostums.xml, " + run.DataFolder + ") Incorrect file",
                                 "TGame.LoadKostums(Kostums.xml, " + run.DataFolder + ")"});
    EXPECT_TRUE(run.Dumped("kostums 0"));
    EXPECT_TRUE(run.Dumped("types 10 "));
}

// Whether the runner starts a level of its own choosing (--episode, --level, --start-only).
bool RunnerStartsLevels() {
    TempFolder temp;
    RunProgram(Runner(kInstallations[1]), {}, temp.Path("out.txt"), temp.Path("err.txt"));
    const std::string usage =
        ReadWholeFileText(temp.Path("out.txt")) + ReadWholeFileText(temp.Path("err.txt"));
    return usage.find("--episode") != std::string::npos && usage.find("--start-only") != std::string::npos;
}

TEST(StartupRunDamagedData, NoZonesFileLeavesTheShopsWishSlotsEmpty) {
    if (!RunnerStartsLevels())
        GTEST_SKIP() << "the runner cannot start a level yet (--episode, --level, --start-only) and the "
                        "zones' loader is still to come";
    const auto removeZones = [](const fs::path& Data) { fs::remove(Data / "Zones.xml"); };
    const TDamagedDataRun run(removeZones);
    ExpectTitleAfterOneError(run,
                             "TGame.LoadZonesInShop (Zones.xml, " + run.DataFolder + ")  File not found");
    // A level of the second episode reads no featured station for any of the shop's slots.
    const TDamagedDataRun level(removeZones, {"--episode", "2", "--level", "2", "--start-only", "--max-ms",
                                              "10000", "--dump", "episode"});
    EXPECT_EQ(level.Status, 0);
    EXPECT_TRUE(std::any_of(level.Dump.begin(), level.Dump.end(), [](const std::string& Line) {
        return Line.find("wishes=-,-,-") != std::string::npos;
    })) << "no line shows the three empty slots";
}

TEST(StartupRunDamagedData, ACutTypesFileKeepsTheTypesBeforeTheCut) {
    const TDamagedDataRun run([](const fs::path& Data) {
        std::string pers = FileText(Data / "Pers.xml");
        std::size_t at = 0;
        for (int i = 0; i < 3; ++i) at = pers.find("</Pers>", at) + 7;
        WriteWholeFile((Data / "Pers.xml").string(), pers.substr(0, at));
    });
    ExpectTitleAfterOneError(run, "TGame.LoadPersons (Pers.xml, " + run.DataFolder + ") Incorrect file");
    EXPECT_TRUE(run.Dumped("types 3"));
    for (const char* type : {"type 0 id=Marwen ", "type 1 id=M1 ", "type 2 id=Men "})
        EXPECT_TRUE(run.Dumped(type)) << type;
}

TEST(StartupRunDamagedData, NoCatalogueLeavesNoCostumes) {
    const TDamagedDataRun run([](const fs::path& Data) { fs::remove(Data / "Kostums.xml"); });
    ExpectTitleAfterOneError(run, "TGame.LoadKostums (Kostums.xml, " + run.DataFolder + ")  File not found");
    EXPECT_TRUE(run.Dumped("kostums 0"));
    EXPECT_TRUE(run.Dumped("types 10"));
}

TEST(StartupRunDamagedData, ABadSpeedEndsTheTypesButKeepsTheTableLong) {
    const TDamagedDataRun run([](const fs::path& Data) {
        std::string pers = FileText(Data / "Pers.xml");
        const std::size_t m1 = pers.find("ID=\"M1\"");
        const std::size_t speed = pers.find("Speed=\"150\"", m1);
        pers.replace(speed, 11, "Speed=\"fast\"");
        WriteWholeFile((Data / "Pers.xml").string(), pers);
    });
    ExpectTitleAfterOneError(run, "TGame.LoadPersons(Pers.xml, " + run.DataFolder + ")");
    EXPECT_TRUE(run.Dumped("types 10"));
    EXPECT_TRUE(run.Dumped("type 0 id=Marwen "));
    EXPECT_TRUE(run.Dumped("type 1 id=M1 "));
    EXPECT_TRUE(run.Dumped("type 2 id=- "));
}

// ---------------------------------------------------------------------------------------------
// The handlers the interface file calls

// Handlers the interface file already calls that the game's windows still to come will define,
// each with the window it belongs to. A handler that appears leaves this table.
const std::map<std::string, std::string> kHandlersToCome{
    {"WTitle_BHighScores_MouseUp", "the high-score tables"},
    {"WTitle_BPlayMovie_MouseUp", "the map of the ultimate mode"},
    {"WTitle_BStatistics_MouseUp", "the posters screen"},
    {"WTitle_BPrizes_MouseUp", "the prizes room"},
    {"WTitle_BUltimate_MouseUp", "the ultimate mode"},
    {"WTitle_BTrophies_MouseUp", "the trophies in the prizes room"},
    {"WTitle_BSkills_MouseUp", "the skills screen"},
    {"WGame_BMenu_MouseUp", "the game menu"},
    {"WBeforeLevel_RB1_MouseUp", "the before-level window's choice-game variants"},
    {"WBeforeLevel_RB2_MouseUp", "the before-level window's choice-game variants"},
    {"WBeforeLevel_RB3_MouseUp", "the before-level window's choice-game variants"},
    {"WBeforeLevel_RB4_MouseUp", "the before-level window's choice-game variants"},
    {"WBeforeLevel_RB5_MouseUp", "the before-level window's choice-game variants"},
    {"WBeforeLevel_RB6_MouseUp", "the before-level window's choice-game variants"},
    {"WBeforeLevel_RB7_MouseUp", "the before-level window's choice-game variants"},
    {"WBeforeLevel_RB8_MouseUp", "the before-level window's choice-game variants"},
    {"WBeforeLevel_RB9_MouseUp", "the before-level window's choice-game variants"},
    {"WBeforeUltimate_BPlay_MouseUp", "the ultimate mode's window before its day"},
};

// Every handler name that an event script of the interface file calls with ExecMethod, with the
// widget whose script calls it (the scripts read as the interface engine reads them).
std::multimap<std::string, std::string> ExecMethodCalls(const fs::path& File) {
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TZelParser doc;
    doc.LoadFromFile(File.string());
    std::multimap<std::string, std::string> calls;
    const TZelXMLTag* root = doc.FindTag("ZelInterface");
    EXPECT_NE(root, nullptr) << File;
    if (!root) return calls;
    for (const auto& object : root->Tags()) {
        std::string widget;
        for (const auto& property : object->Tags())
            if (const TZelParserAttribute* n = property->FindAttribute("n"); n && n->Value() == "Name")
                widget = property->Value();
        for (const auto& property : object->Tags()) {
            const TZelParserAttribute* n = property->FindAttribute("n");
            if (!n || n->Value().rfind("On", 0) != 0) continue;
            TZelXMLTag queue;
            QueueScript(queue, widget, property->Value());
            for (const auto& script : queue.Tags())
                for (const auto& command : script->Tags())
                    if (command->Name() == "ExecMethod") {
                        const TZelParserAttribute* method = command->FindAttribute("Method");
                        calls.emplace(method ? method->Value() : std::string(), widget + "." + n->Value());
                    }
        }
    }
    return calls;
}

TEST(StartupRunHandlers, EveryHandlerTheInterfaceFileCallsIsAPublishedMethodOrStillToCome) {
    const auto calls =
        ExecMethodCalls(fs::path(ZEL_GAME_INSTALL_LOOSE) / "GameFolder" / "Data" / "Scripts" / "Quenlow.li");
    ASSERT_GT(calls.size(), 20u) << "the interface file's scripts were not read";
    const TZelClassInfo& window = TZelGameEngine::StaticClass();
    std::set<std::string> called;
    for (const auto& [method, caller] : calls) {
        called.insert(method);
        const bool published = window.FindMethod(method) != nullptr;
        const auto toCome = kHandlersToCome.find(method);
        if (toCome == kHandlersToCome.end()) {
            EXPECT_TRUE(published) << caller << " calls \"" << method
                                   << "\", which the game window does not have";
        } else {
            EXPECT_FALSE(published) << method << " (" << toCome->second
                                    << ") is published now: it leaves the table of handlers still to come";
        }
    }
    // The table names only handlers that the file calls.
    for (const auto& [method, screen] : kHandlersToCome)
        EXPECT_TRUE(called.count(method)) << method << " (" << screen << ") is called by no script";
}

// ---------------------------------------------------------------------------------------------
// A second copy

// The files under Folder with their bytes.
std::map<std::string, std::string> FolderContents(const std::string& Folder) {
    std::map<std::string, std::string> contents;
    if (!fs::exists(Folder)) return contents;
    for (const auto& entry : fs::recursive_directory_iterator(Folder))
        contents[fs::relative(entry.path(), Folder).string()] =
            entry.is_regular_file() ? ReadWholeFileText(entry.path().string()) : std::string("(folder)");
    return contents;
}

TEST(StartupRunSecondCopy, EndsAtOnceWithStatusZeroAndLeavesTheRunningCopysFolderAsItWas) {
    for (const TInstallation& install : kInstallations) {
        TempFolder temp;
        const std::string prefDir = temp.Path("user") + "/";
        const std::string programDir = (install.Root / "bin").string() + "/";
        // The first copy runs far longer than the test; it prints its state once the title is up.
        const std::string firstScript = temp.Write("first.script", "8000 state\n");
        testing::TStartedProgram first(Runner(install), {"--program-dir", programDir, "--pref-dir", prefDir,
                                                         "--script", firstScript, "--max-ms", "100000000"});
        ASSERT_TRUE(first.Started()) << install.Label;
        std::string line;
        ASSERT_TRUE(first.ReadLine(line)) << install.Label << ": the first copy ended early";
        EXPECT_EQ(line.rfind("state 8000 Title", 0), 0u) << line;
        const auto before = FolderContents(prefDir);
        ASSERT_TRUE(before.count("Quenlow.log")) << install.Label;

        // The second copy would print its state at once if it ran the game.
        const std::string secondScript = temp.Write("second.script", "0 state\n");
        const int status = RunProgram(Runner(install),
                                      {"--program-dir", programDir, "--pref-dir", prefDir, "--script",
                                       secondScript, "--max-ms", "3000"},
                                      temp.Path("second.out"), temp.Path("second.err"));
        EXPECT_EQ(status, 0) << install.Label;
        EXPECT_EQ(ReadWholeFileText(temp.Path("second.out")), "") << install.Label;
        EXPECT_EQ(ReadWholeFileText(temp.Path("second.err")), "") << install.Label;
        EXPECT_EQ(FolderContents(prefDir), before) << install.Label;
        EXPECT_FALSE(FileExists(programDir + "Log.txt")) << install.Label;
        first.Kill();
    }
}

}  // namespace
}  // namespace zel

#endif
