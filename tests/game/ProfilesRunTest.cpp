// Player profiles end to end: the headless runner plays the packed installation on a per-user
// folder, with typed names and clicks where the interface file puts the widgets, and the test
// reads the printed states and the files the game leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/FileFolder.h"
#include "core/SFunctions.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "game/shell/ZelSaveReport.h"
#include "platform/ZelFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"
#include "tests/game/FileSizeLimit.h"
#include "ui/ZelUIRuntime.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_HAS_HEADLESS)

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

const fs::path kBin = fs::path(ZEL_GAME_INSTALL_PACKED) / "bin";

// "Zoë" and "Åsa": each with a letter beyond ASCII, typed as its UTF-16 code and stored as UTF-8.
const std::u16string kFirstName = u"Zo\u00EB";
const std::string kFirstNameUtf8 = "Zo\xC3\xAB";
const std::u16string kSecondName = u"\u00C5sa";
const std::string kSecondNameUtf8 = "\xC3\x85sa";

// The first-name window opens this long after loading ended.
constexpr int kFirstNameDelay = 2000;
// The state is printed this often while the title comes up.
constexpr int kStateStep = 50;

std::string ReadBytes(const fs::path& Path) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(Path.string());
    return std::string(bytes.begin(), bytes.end());
}

// ---- the interface file of the installation ----

struct TPoint {
    int X = 0;
    int Y = 0;
};

// The objects of "Quenlow.li" in the archive: name -> property -> text.
using TObjects = std::map<std::string, std::map<std::string, std::string>>;

// The objects of an interface or language document.
TObjects ObjectsOf(const TZelParser& doc) {
    TObjects objects;
    const TZelXMLTag* root = doc.GetTag(0);
    if (!root) return objects;
    for (const auto& object : root->Tags()) {
        std::map<std::string, std::string> properties;
        for (const auto& property : object->Tags())
            if (const TZelParserAttribute* name = property->FindAttribute("n"))
                properties[name->Value()] = property->Value();
        if (properties.count("Name")) objects[properties["Name"]] = properties;
    }
    return objects;
}

TObjects InterfaceObjects() {
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TFileFolder archive((kBin / "game.zxc").string());
    TZelParser doc;
    auto stream = archive.GetFile("Quenlow.li");
    EXPECT_TRUE(stream);
    if (!stream) return {};
    doc.LoadFromStream(*stream);
    return ObjectsOf(doc);
}

class TLayout {
public:
    TLayout() : objects_(InterfaceObjects()) {}

    // The centre of a widget on the screen: its form's place (centred on the screen, the size of
    // the title window, when it says so) plus the widget's own.
    TPoint Centre(const std::string& Widget) const {
        const auto& widget = Of(Widget);
        const auto& form = Of(widget.at("ParentName"));
        TPoint at = FormPlace(form);
        at.X += Number(widget, "Left") + Number(widget, "Width") / 2;
        at.Y += Number(widget, "Top") + Number(widget, "Height") / 2;
        return at;
    }
    // The centre of row Row of a grid whose rows are "RowsHeight" high.
    TPoint GridRow(const std::string& Grid, int Row) const {
        const auto& grid = Of(Grid);
        TPoint at = FormPlace(Of(grid.at("ParentName")));
        at.X += Number(grid, "Left") + Number(grid, "Width") / 2;
        at.Y += Number(grid, "Top") + Row * Number(grid, "RowsHeight") + Number(grid, "RowsHeight") / 2;
        return at;
    }

private:
    const std::map<std::string, std::string>& Of(const std::string& Name) const {
        const auto found = objects_.find(Name);
        if (found == objects_.end()) throw std::runtime_error("no object " + Name + " in the interface file");
        return found->second;
    }
    static int Number(const std::map<std::string, std::string>& Object, const std::string& Property) {
        const auto found = Object.find(Property);
        return found == Object.end() ? 0 : StrToIntVal(found->second);
    }
    TPoint FormPlace(const std::map<std::string, std::string>& Form) const {
        const auto& screen = Of("WTitle");
        TPoint at{Number(Form, "Left"), Number(Form, "Top")};
        if (Form.count("HAlign") && Form.at("HAlign") == "haCenter")
            at.X = (Number(screen, "Width") - Number(Form, "Width")) / 2;
        if (Form.count("VAlign") && Form.at("VAlign") == "vaCenter")
            at.Y = (Number(screen, "Height") - Number(Form, "Height")) / 2;
        return at;
    }

    TObjects objects_;
};

// The profile windows' texts read as the player sees them: every caption of the interface file
// and of the language files beside the program holds no character reference the reader leaves
// undecoded (it decodes the five named entities only).
TEST(ProfilesRunWindows, CaptionsHoldNoUndecodedCharacterReference) {
    std::map<std::string, TObjects> documents{{"Quenlow.li", InterfaceObjects()}};
    for (const auto& entry : fs::directory_iterator(kBin / "lng")) {
        if (entry.path().extension() != ".lng") continue;
        testing::TCapturedLogIn<TZelUIRuntime> log;
        TZelParser doc;
        doc.LoadFromFile(entry.path().string());
        documents[entry.path().filename().string()] = ObjectsOf(doc);
    }
    ASSERT_GE(documents.size(), 3u);
    ASSERT_TRUE(documents["Quenlow.li"].count("WNewPlayer_LText"));
    for (const auto& [file, objects] : documents)
        for (const auto& [name, properties] : objects) {
            const auto caption = properties.find("Caption");
            if (caption == properties.end()) continue;
            EXPECT_EQ(caption->second.find("&#"), std::string::npos)
                << file << " " << name << ": " << caption->second;
        }
}

// ---- the script and the run ----

class TScript {
public:
    TScript& Line(int At, const std::string& What) {
        text_ += std::to_string(At) + " " + What + "\n";
        return *this;
    }
    // A left click: the pointer moves there, presses and lets go.
    TScript& Click(int At, TPoint Where) {
        const std::string xy = std::to_string(Where.X) + " " + std::to_string(Where.Y);
        return Line(At, "move " + xy).Line(At + 20, "down left " + xy).Line(At + 60, "up left " + xy);
    }
    // Typed characters, one every 40 ms from At.
    TScript& Type(int At, const std::u16string& Text) {
        for (const char16_t c : Text) {
            Line(At, "char " + std::to_string(static_cast<int>(c)));
            At += 40;
        }
        return *this;
    }
    // The state every kStateStep ms from From to To.
    TScript& States(int From, int To) {
        for (int at = From; at <= To; at += kStateStep) Line(at, "state");
        return *this;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

struct TStateLine {
    int Ms = 0;
    std::string GameState;
    std::string Top;
    std::vector<std::string> Stack;
    bool Holds(const std::string& Form) const {
        for (const std::string& form : Stack)
            if (form == Form) return true;
        return false;
    }
};

struct TRun {
    int Status = -1;
    std::vector<TStateLine> States;
    std::string Out;
    std::string Err;
};

// "state <ms> <GameState> <PrevGameState> top=<form> stack=<f1>,<f2>,..."
std::optional<TStateLine> ParseState(const std::string& Text) {
    std::istringstream in(Text);
    std::string word, top, stack;
    TStateLine line;
    std::string previous;
    if (!(in >> word >> line.Ms >> line.GameState >> previous >> top >> stack) || word != "state") return {};
    if (top.rfind("top=", 0) != 0 || stack.rfind("stack=", 0) != 0) return {};
    line.Top = top.substr(4);
    std::istringstream forms(stack.substr(6));
    for (std::string form; std::getline(forms, form, ',');)
        if (form != "-") line.Stack.push_back(form);
    return line;
}

TRun RunGameIn(const std::string& PrefDir, const TScript& Script, int MaxMs) {
    TempFolder work;
    const std::string script = work.Write("run.txt", Script.Text());
    TRun run;
    run.Status =
        testing::RunProgram((kBin / "quenlow-headless").string(),
                            {"--program-dir", kBin.string(), "--pref-dir", PrefDir, "--script", script,
                             "--frames-out", work.Dir().string(), "--max-ms", std::to_string(MaxMs)},
                            work.Path("out.txt"), work.Path("err.txt"));
    run.Out = ReadWholeFileText(work.Path("out.txt"));
    run.Err = ReadWholeFileText(work.Path("err.txt"));
    std::istringstream lines(run.Out);
    for (std::string line; std::getline(lines, line);)
        if (const auto state = ParseState(line)) run.States.push_back(*state);
    return run;
}

TRun RunGame(const TempFolder& Prefs, const TScript& Script, int MaxMs) {
    return RunGameIn(Prefs.Dir().string(), Script, MaxMs);
}

// The texts of the "message <ms> <text>" lines, each with its time.
std::vector<std::pair<int, std::string>> Messages(const TRun& Run) {
    std::vector<std::pair<int, std::string>> messages;
    std::istringstream lines(Run.Out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("message ", 0) != 0) continue;
        const std::size_t blank = line.find(' ', 8);
        if (blank == std::string::npos) continue;
        messages.emplace_back(StrToIntVal(line.substr(8, blank - 8)), line.substr(blank + 1));
    }
    return messages;
}

// The state a command of time At printed: the first printed at or after At (a command runs after
// the frame that reaches its time, so its line shows that frame's time).
std::optional<TStateLine> StateAt(const TRun& Run, int At) {
    for (const TStateLine& line : Run.States)
        if (line.Ms >= At) return line;
    return {};
}

// The state printed last before At.
std::optional<TStateLine> StateBefore(const TRun& Run, int At) {
    std::optional<TStateLine> found;
    for (const TStateLine& line : Run.States)
        if (line.Ms < At) found = line;
    return found;
}

// The first printed state that matches; none when no line does.
template <class Test>
std::optional<TStateLine> FirstState(const TRun& Run, Test&& Matches) {
    for (const TStateLine& line : Run.States)
        if (Matches(line)) return line;
    return {};
}

bool OnTheTitle(const TStateLine& Line) { return Line.GameState == "Title" && Line.Top == "WTitle"; }

bool OnlyTheTitle(const TStateLine& Line) {
    return OnTheTitle(Line) && Line.Stack == std::vector<std::string>{"WTitle"};
}

// ---- the files the game leaves ----

struct TStoredProfile {
    std::string Name;
    std::map<std::string, std::string> Keys;
};

struct TStoredHolder {
    std::string CurrentState;
    std::vector<TStoredProfile> States;
};

TStoredHolder ReadHolderFile(const fs::path& Path) {
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TStoredHolder holder;
    TZelParser doc;
    doc.LoadFromFile(Path.string());
    const TZelXMLTag* root = doc.GetTag(0);
    if (!root) return holder;
    if (const TZelParserAttribute* current = root->FindAttribute("CurrentState"))
        holder.CurrentState = current->Value();
    for (const auto& state : root->Tags()) {
        TStoredProfile profile;
        if (const TZelParserAttribute* name = state->FindAttribute("Name")) profile.Name = name->Value();
        for (const auto& key : state->Tags()) profile.Keys[key->Name()] = key->Value();
        holder.States.push_back(profile);
    }
    return holder;
}

// The default of a key in the options template of the archive.
std::string OptionsDefault(const std::string& Key) {
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TFileFolder archive((kBin / "game.zxc").string());
    TZelParser doc;
    auto stream = archive.GetFile("OptionsTemplate.xml");
    if (!stream) return {};
    doc.LoadFromStream(*stream);
    const TZelXMLTag* root = doc.GetTag(0);
    for (std::int32_t i = 0; root && i < root->TagCount(); ++i) {
        const TZelXMLTag* property = root->GetTag(i);
        const TZelParserAttribute* name = property->FindAttribute("Name");
        const TZelParserAttribute* value = property->FindAttribute("Default");
        if (name && value && name->Value() == Key) return value->Value();
    }
    return {};
}

std::string OptionsPlayerId(const TempFolder& Prefs) {
    const TStoredHolder options = ReadHolderFile(Prefs.Dir() / "options.cfg");
    if (options.States.empty() || !options.States[0].Keys.count("Player_id")) return {};
    return options.States[0].Keys.at("Player_id");
}

// ---- the runs ----

// The title comes up while this window of the run's clock is sampled: the packed installation
// shows its splash and loads for a little over 4 s of the run's clock first.
constexpr int kSampleFrom = 3000;
constexpr int kSampleTo = 8000;

// The first run on an empty per-user folder, up to the title with its first profile: the
// first-name window, the name typed and OK.
TScript FirstRunScript(const TLayout& Layout) {
    TScript script;
    script.States(kSampleFrom, kSampleTo)
        .Type(8200, kFirstName)
        .Click(8600, Layout.Centre("WYourName_BOk"))
        .Line(9000, "state")
        .Line(9100, "quit");
    return script;
}

TRun FirstRun(const TempFolder& Prefs, const TLayout& Layout) {
    return RunGame(Prefs, FirstRunScript(Layout), 12000);
}

TEST(ProfilesRun, AFirstNameTypedOnAnEmptyFolderBecomesTheFirstProfile) {
    const TLayout layout;
    const TempFolder prefs;
    const TRun run = FirstRun(prefs, layout);
    ASSERT_EQ(run.Status, 0) << run.Err;

    // Loading ends with the title (the input gate opens then); with no profile, the first-name
    // window comes up over it 2000 ms later, and not before. The issue's "4000 ms" assumed a
    // quicker loading: here the title comes after the splash and the loading window, and
    // "WYourName" two seconds after that.
    const auto title = FirstState(run, [](const TStateLine& L) { return OnTheTitle(L); });
    const auto asked = FirstState(run, [](const TStateLine& L) { return L.Top == "WYourName"; });
    ASSERT_TRUE(title) << run.Out;
    ASSERT_TRUE(asked) << run.Out;
    EXPECT_EQ(asked->GameState, "Title");
    EXPECT_EQ(asked->Stack, (std::vector<std::string>{"WTitle", "WYourName"}));
    // Both seen at most one sample and a few frames after they happened.
    EXPECT_GE(asked->Ms - title->Ms, kFirstNameDelay - kStateStep - 40) << run.Out;
    EXPECT_LE(asked->Ms - title->Ms, kFirstNameDelay + kStateStep + 40) << run.Out;
    const auto before = StateBefore(run, asked->Ms);
    ASSERT_TRUE(before);
    EXPECT_TRUE(OnlyTheTitle(*before)) << run.Out;
    const auto last = StateAt(run, kSampleTo);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Top, "WYourName");

    // OK takes the typed name: the title alone again.
    const auto named = StateAt(run, 9000);
    ASSERT_TRUE(named) << run.Out;
    EXPECT_TRUE(OnlyTheTitle(*named)) << run.Out;

    // The profile in "Players.dat" under its UTF-8 name, current, with the next free id; the
    // options' next free id one further on.
    const TStoredHolder players = ReadHolderFile(prefs.Dir() / "Players.dat");
    ASSERT_EQ(players.States.size(), 1u) << ReadBytes(prefs.Dir() / "Players.dat");
    EXPECT_EQ(players.States[0].Name, kFirstNameUtf8);
    EXPECT_EQ(players.CurrentState, "0");
    const std::string firstId = OptionsDefault("Player_id");
    ASSERT_FALSE(firstId.empty());
    EXPECT_EQ(players.States[0].Keys.at("Player_id"), firstId);
    EXPECT_EQ(players.States[0].Keys.at("CurrentEpisod"), "1");
    EXPECT_EQ(players.States[0].Keys.at("CurrentLevel"), "0");
    EXPECT_EQ(OptionsPlayerId(prefs), IntToStr(StrToIntVal(firstId) + 1));
    EXPECT_FALSE(fs::exists(prefs.Dir() / "Players.dat.damaged"));
}

TEST(ProfilesRun, TheNextStartShowsTheTitleAndTheListMakesAndChoosesASecondProfile) {
    const TLayout layout;
    const TempFolder prefs;
    ASSERT_EQ(FirstRun(prefs, layout).Status, 0);
    const std::string firstId = OptionsDefault("Player_id");

    // The second start: the title, and no first-name window at any time.
    {
        TScript script;
        script.States(kSampleFrom, kSampleTo).Line(kSampleTo + 100, "quit");
        const TRun run = RunGame(prefs, script, 12000);
        ASSERT_EQ(run.Status, 0) << run.Err;
        ASSERT_TRUE(FirstState(run, [](const TStateLine& L) { return OnTheTitle(L); })) << run.Out;
        EXPECT_FALSE(FirstState(run, [](const TStateLine& L) { return L.Holds("WYourName"); })) << run.Out;
        const auto last = StateAt(run, kSampleTo);
        ASSERT_TRUE(last);
        EXPECT_TRUE(OnlyTheTitle(*last)) << run.Out;
    }

    // The third: Change player, New, a name, OK; the new profile's row chosen and Done.
    TScript script;
    script.Click(7000, layout.Centre("WTitle_BChangePlayer"))
        .Line(7300, "state")
        .Click(7400, layout.Centre("WChangePlayer_BNew"))
        .Line(7700, "state")
        .Type(7800, kSecondName)
        .Click(8100, layout.Centre("WNewPlayer_BOk"))
        .Line(8400, "state")
        .Click(8500, layout.GridRow("WChangePlayer_GPlayers", 1))
        .Click(8800, layout.Centre("WChangePlayer_BDone"))
        .Line(9100, "state")
        .Line(9200, "quit");
    const TRun run = RunGame(prefs, script, 12000);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto list = StateAt(run, 7300), adding = StateAt(run, 7700), added = StateAt(run, 8400),
               chosen = StateAt(run, 9100);
    ASSERT_TRUE(list && adding && added && chosen) << run.Out;
    EXPECT_EQ(list->Stack, (std::vector<std::string>{"WTitle", "WChangePlayer"})) << run.Out;
    EXPECT_EQ(adding->Stack, (std::vector<std::string>{"WTitle", "WChangePlayer", "WNewPlayer"})) << run.Out;
    EXPECT_EQ(added->Stack, (std::vector<std::string>{"WTitle", "WChangePlayer"})) << run.Out;
    EXPECT_TRUE(OnlyTheTitle(*chosen)) << run.Out;

    // Both profiles, in the order they were made, each with its own id; the second is current.
    const TStoredHolder players = ReadHolderFile(prefs.Dir() / "Players.dat");
    ASSERT_EQ(players.States.size(), 2u) << ReadBytes(prefs.Dir() / "Players.dat");
    EXPECT_EQ(players.States[0].Name, kFirstNameUtf8);
    EXPECT_EQ(players.States[1].Name, kSecondNameUtf8);
    EXPECT_EQ(players.CurrentState, "1");
    EXPECT_EQ(players.States[0].Keys.at("Player_id"), firstId);
    EXPECT_EQ(players.States[1].Keys.at("Player_id"), IntToStr(StrToIntVal(firstId) + 1));
    EXPECT_EQ(OptionsPlayerId(prefs), IntToStr(StrToIntVal(firstId) + 2));
}

TEST(ProfilesRun, ADamagedPlayersFileIsKeptAsideAndTheFirstNameAsked) {
    const TLayout layout;
    const TempFolder prefs;
    // A players file cut off in its first tag: nothing the holder can read as a profile.
    const std::string damaged = "<Root CurrentState=\"0\">\r\n\t<State Na";
    prefs.Write("Players.dat", damaged);
    const TRun run = FirstRun(prefs, layout);
    ASSERT_EQ(run.Status, 0) << run.Err;

    // As with no file: the first-name window, then the title with the new profile.
    EXPECT_TRUE(FirstState(run, [](const TStateLine& L) { return L.Top == "WYourName"; })) << run.Out;
    const auto named = StateAt(run, 9000);
    ASSERT_TRUE(named) << run.Out;
    EXPECT_TRUE(OnlyTheTitle(*named)) << run.Out;

    // The damaged bytes are kept as they were, beside the new file; the log says where.
    EXPECT_EQ(ReadBytes(prefs.Dir() / "Players.dat.damaged"), damaged);
    EXPECT_FALSE(fs::exists(prefs.Dir() / "Players.dat.damaged-2"));
    const TStoredHolder players = ReadHolderFile(prefs.Dir() / "Players.dat");
    ASSERT_EQ(players.States.size(), 1u);
    EXPECT_EQ(players.States[0].Name, kFirstNameUtf8);
    const std::string log = ReadWholeFileText((prefs.Dir() / "Quenlow.log").string());
    EXPECT_NE(
        log.find("no profile read; the file is kept as " + (prefs.Dir() / "Players.dat.damaged").string()),
        std::string::npos)
        << log;
}

// A per-user folder that cannot be made (its parent is a file): OK in the first-name window
// tells the player once that nothing could be saved, and the game goes on.
TEST(ProfilesRun, AFolderThatCannotBeWrittenIsToldAtTheNameWindowsOk) {
    const TLayout layout;
    const TempFolder base;
    base.Write("file", "not a folder");
    const std::string prefs = base.Path("file") + "/Quenlow";
    const TRun run = RunGameIn(prefs, FirstRunScript(layout), 12000);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto messages = Messages(run);
    ASSERT_EQ(messages.size(), 1u) << run.Out;
    EXPECT_GE(messages[0].first, 8600);
    EXPECT_LT(messages[0].first, 9000);
    EXPECT_EQ(messages[0].second, SaveFailedMessage(prefs + "/"));
    const auto named = StateAt(run, 9000);
    ASSERT_TRUE(named) << run.Out;
    EXPECT_TRUE(OnlyTheTitle(*named)) << run.Out;
    EXPECT_EQ(base.Names(), std::vector<std::string>{"file"});
}

// A damaged players file that cannot be copied aside (no room for the copy): it is left byte for
// byte as it was when the player makes a profile, and the player is told.
TEST(ProfilesRun, ADamagedPlayersFileWithoutRoomForItsCopyIsLeftAsItWas) {
    const TLayout layout;
    const TempFolder prefs;
    const std::string damaged =
        "<Root CurrentState=\"0\">\r\n<!--" + std::string(3000, '-') + "-->\r\n\t<State Na";
    prefs.Write("Players.dat", damaged);
    // The runner's own output is a file under the same limit: few lines are printed.
    TScript script;
    script.Line(8000, "state")
        .Type(8200, kFirstName)
        .Click(8600, layout.Centre("WYourName_BOk"))
        .Line(9000, "state")
        .Line(9100, "quit");
    TRun run;
    {
        const testing::TFileSizeLimit limit(2000);
        run = RunGame(prefs, script, 12000);
    }
    const auto asked = StateAt(run, 8000);
    ASSERT_TRUE(asked) << run.Out;
    EXPECT_EQ(asked->Top, "WYourName");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadBytes(prefs.Dir() / "Players.dat"), damaged);
    EXPECT_FALSE(fs::exists(prefs.Dir() / "Players.dat.damaged"));
    const auto messages = Messages(run);
    ASSERT_EQ(messages.size(), 1u) << run.Out;
    EXPECT_EQ(messages[0].second, DamagedNotKeptMessage(prefs.Dir().string() + "/"));
    const auto named = StateAt(run, 9000);
    ASSERT_TRUE(named) << run.Out;
    EXPECT_TRUE(OnlyTheTitle(*named)) << run.Out;
}

}  // namespace
}  // namespace zel

#endif
