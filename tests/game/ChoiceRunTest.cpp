// The choice windows through the whole program: the greedy bot serves the second boutique's first
// day, the glasses station opens the browse window that the dump shows and the bot's OK closes,
// the footwear station opens the podium; copies with a damaged catalogue or interface file run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ZelParser.h"
#include "platform/ZelFiles.h"
#include "tests/core/TempFolder.h"
#include "tests/game/ChoiceFixture.h"
#include "tests/game/HeadlessRun.h"
#include "tests/game/LooseCopy.h"

#if defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_GAME_HAS_HEADLESS)

namespace zel {
namespace {

namespace fs = std::filesystem;

// Runs the headless game on an installation folder with a fixed seed and the greedy bot, then
// checks the text the run leaves: dump lines, trace lines, the log and the closing result line.
// RunDay starts the runs; Station and PathFrom work out the expected figures from the episode file
// and the zone's picture, so they follow the content. The damage tests first build a TDamagedCopy
// and run on its root, and kLoose itself is only read.
const fs::path kLoose = ZEL_GAME_INSTALL_LOOSE;

// Seeds whose first window serves, on the second boutique's first day, the glasses station (12)
// and the footwear station (13).
constexpr const char* kGlassesSeed = "6";
constexpr const char* kFootwearSeed = "4";

// Extra goes after the fixed arguments and decides where the run stops and what it dumps. The
// temporary folder goes out of scope on return, so callers work from the returned object and not
// from out.txt or err.txt.
testing::THeadlessRun RunDay(const fs::path& Root, const std::string& Seed,
                             const std::vector<std::string>& Extra) {
    testing::TempFolder temp;
    std::vector<std::string> args{"--seed", Seed,         "--episode", "2",      "--level",
                                  "0",      "--autoplay", "greedy",    "--trace"};
    args.insert(args.end(), Extra.begin(), Extra.end());
    return testing::RunInstallation(Root, temp.Path("user"), args, temp.Path("out.txt"),
                                    temp.Path("err.txt"));
}

// The second boutique's zone of that ID as its episode file gives it, with its picture's size.
struct TStation {
    TPoint Picture{};
    TSize Size{};
    std::int32_t Money = 0;
};
// An ID that no zone carries gives a station of zeros, which PathFrom would turn into (-400,-300).
TStation Station(const std::string& ID) {
    TZelParser doc;
    doc.LoadFromFile((kLoose / "GameFolder" / "Data" / "XMLS_Levels" / "Scene2.xml").string());
    TStation station;
    for (const auto& zone : doc.FirstElement()->FindTag("Zones")->Tags()) {
        if (zone->FindAttribute("ID")->Value() != ID) continue;
        const std::string pos = zone->FindAttribute("PosPicture")->Value();
        // std::stoi stops at the first character that is no digit, so "250,340" gives 250 for X,
        // and the text after the comma gives 340 for Y.
        station.Picture = {std::stoi(pos), std::stoi(pos.substr(pos.find(',') + 1))};
        station.Money = std::stoi(zone->FindAttribute("Money")->Value());
        const std::string picture = zone->FindAttribute("Picture")->Value();
        // The zone names only the picture's file, not its subfolder, so the whole tree is
        // searched; without a match the size stays 0 by 0.
        for (const auto& entry :
             fs::recursive_directory_iterator(kLoose / "GameFolder" / "Data" / "Pictures"))
            if (entry.path().filename() == picture) station.Size = testing::PngSize(entry.path());
    }
    return station;
}

// The path starts at the middle of the zone's picture, moved by (-400,-300): a middle of (250,340)
// gives (-150,40). The halves are whole-number divisions, so an odd width loses its half pixel.
std::string PathFrom(const TStation& Zone) {
    return " Path  (" + std::to_string(Zone.Picture.X + Zone.Size.Width / 2 - 400) + "," +
           std::to_string(Zone.Picture.Y + Zone.Size.Height / 2 - 300) +
           ") -- \"0.3\" (0,0); Ending Stop (0,0);";
}

// The value of Key in the line, "-" when it has none.
std::string Field(const std::string& Line, const std::string& Key) {
    // The space before and the equals sign after make this match whole keys only, so "pers" isn't
    // found inside a longer key. A key at the very start of the line isn't found either.
    const std::size_t at = Line.find(" " + Key + "=");
    if (at == std::string::npos) return "-";
    // The 2 skips the space and the equals sign. In "select zone-id=12" the match is at 6 and the
    // key has 7 characters, so the value starts at 15. For the last value on a line find gives
    // npos, and substr then stops at the line's end.
    const std::size_t from = at + Key.size() + 2;
    return Line.substr(from, Line.find(' ', from) - from);
}

TEST(ChoiceRun, TheGlassesStationOpensTheBrowseWindowOnAWrongGlass) {
    const testing::THeadlessRun run =
        RunDay(kLoose, kGlassesSeed, {"--until-state", "Select", "--dump", "select"});
    ASSERT_EQ(run.Status, 0);
    const std::string select = run.Line("select ");
    EXPECT_EQ(Field(select, "window"), "WSelectHat") << select;
    EXPECT_EQ(Field(select, "zone-id"), "12");
    const std::vector<std::string> items = run.Starting("item 0.");
    ASSERT_EQ(items.size(), 5u);
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(Field(items[i], "item"), std::to_string(i)) << items[i];
    const std::string part = run.Line("part 0 ");
    // A line without both keys fails here too, because Field then gives "-" twice.
    EXPECT_NE(Field(part, "shown"), Field(part, "wanted")) << part;
    EXPECT_TRUE(run.Has("score 0"));
    // PathFrom's text begins with a space of its own, so the expected line has two spaces after
    // "path".
    EXPECT_TRUE(run.Has("path " + PathFrom(Station("12"))));
    EXPECT_TRUE(run.Has("frame WSelectHat_TFBaks1 visible=True"));
    EXPECT_TRUE(run.Has("frame WSelectHat_TFBaks2 visible=True"));
    EXPECT_TRUE(run.Has("frame WSelectHat_TFBaks4 visible=False"));
    EXPECT_TRUE(run.Has("bar visible=True"));
    EXPECT_NE(run.Result().find(" state=Select "), std::string::npos) << run.Result();
}

TEST(ChoiceRun, TheBotsOkBillsTheCustomerAndWalksItIntoTheStation) {
    // A time limit replaces the stop at the Select state, so the run goes on past the opening and
    // the bot's OK gets into the trace.
    const testing::THeadlessRun run =
        RunDay(kLoose, kGlassesSeed, {"--max-ms", "20000", "--dump", "select,profile"});
    ASSERT_EQ(run.Status, 0);
    std::vector<std::string> trace = run.Starting("trace ");
    const auto ok = std::find_if(trace.begin(), trace.end(), [](const std::string& Line) {
        return Line.find(" select-ok ") != std::string::npos;
    });
    // Must stop the test here, since ok is dereferenced from the next line on.
    ASSERT_NE(ok, trace.end());
    const std::string pers = Field(*ok, "pers");
    EXPECT_EQ(Field(*ok, "handler"), "WSelectHat_BOk_MouseUp");
    EXPECT_EQ(Field(*ok, "row"), "0");
    EXPECT_EQ(Field(*ok, "hearts"), "3->2");
    EXPECT_EQ(Field(*ok, "bill"), "+" + std::to_string(Station("12").Money));
    // The walk into the station with the service's arrival, traced just before the OK's own line.
    const auto walk = std::find_if(trace.begin(), ok, [&](const std::string& Line) {
        return Line.find(" walk-start pers=" + pers + " ") != std::string::npos &&
               Field(Line, "action") == "6";
    });
    EXPECT_NE(walk, ok);
    EXPECT_TRUE(run.Has("bar visible=False"));
    EXPECT_TRUE(run.Has("shop-type-counts 0,1,0"));
    EXPECT_NE(run.Result().find(" state=GamePlay "), std::string::npos) << run.Result();
    // The one choice made is counted under score0, in line with the heart lost above.
    EXPECT_NE(run.Result().find(" choices=1 score10=0 score5=0 score3=0 score0=1"), std::string::npos)
        << run.Result();
}

TEST(ChoiceRun, TheFootwearStationOpensThePodiumWithoutItsOk) {
    const testing::THeadlessRun run =
        RunDay(kLoose, kFootwearSeed, {"--until-state", "Select", "--dump", "select,form:WSelectOutfits2"});
    ASSERT_EQ(run.Status, 0);
    EXPECT_EQ(Field(run.Line("select "), "window"), "WSelectOutfits2");
    EXPECT_EQ(Field(run.Line("select "), "zone-id"), "13");
    EXPECT_TRUE(run.Has("path " + PathFrom(Station("13"))));
    // The fixed text checks the helpers themselves: the line above would compare against a wrong
    // path if Station read the zone wrongly.
    EXPECT_EQ(PathFrom(Station("13")), " Path  (-150,40) -- \"0.3\" (0,0); Ending Stop (0,0);");
    EXPECT_NE(run.Line("WSelectOutfits2_BOk ").find("visible=False"), std::string::npos);
}

// A copy of the loose installation with one data folder's file changed by Edit.
struct TDamagedCopy {
    // The member temp is ready before this body runs, although it is declared last. The object
    // must stay in scope for as long as a run uses Root().
    TDamagedCopy(const std::string& Folder, const std::string& File,
                 const std::function<void(std::string&)>& Edit) {
        testing::CopyLooseInstallation(kLoose, temp.Dir() / "game", Folder);
        const fs::path path = temp.Dir() / "game" / "GameFolder" / "Data" / Folder / File;
        std::string text = ReadWholeFileText(path.string());
        Edit(text);
        WriteWholeFile(path.string(), text);
    }
    fs::path Root() const { return temp.Dir() / "game"; }
    testing::TempFolder temp;
};

// The search resumes behind the inserted text, so a To that contains From, such as "a" to "aa",
// still ends. From must not be empty. A text without From stays as it is, and the run would then
// use undamaged data.
void ReplaceAll(std::string& Text, const std::string& From, const std::string& To) {
    for (std::size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size()))
        Text.replace(at, From.size(), To);
}

TEST(ChoiceRun, WithoutAGlassesCostumeTheWindowOpensEmptyAndScoresNothing) {
    // Each item of type 5 becomes type 9, which leaves the glasses station no item to offer.
    const TDamagedCopy copy("XMLS", "Kostums.xml",
                            [](std::string& Text) { ReplaceAll(Text, "Type=\"5\"", "Type=\"9\""); });
    const testing::THeadlessRun run =
        RunDay(copy.Root(), kGlassesSeed, {"--until-state", "Select", "--dump", "select"});
    ASSERT_EQ(run.Status, 0);
    EXPECT_EQ(Field(run.Line("select "), "window"), "WSelectHat");
    EXPECT_TRUE(run.Starting("item ").empty());
    EXPECT_TRUE(run.Has("score 0"));
}

TEST(ChoiceRun, AShortGlassesPositionListLogsTheStageAndPlayGoesOn) {
    // One place is left where the glasses had five, while the picture list keeps its length.
    const TDamagedCopy copy("XMLS", "Kostums.xml", [](std::string& Text) {
        ReplaceAll(Text, "Pos=\"(52,20) (52,20) (52,20) (52,20) (52,20)\"", "Pos=\"(52,20)\"");
    });
    const testing::THeadlessRun run =
        RunDay(copy.Root(), kGlassesSeed, {"--max-ms", "16000", "--dump", "select"});
    ASSERT_EQ(run.Status, 0);
    EXPECT_NE(run.Log.find(", Shop2_Glass.png) ex=3"), std::string::npos);
    EXPECT_NE(run.Log.find("TGame.ShowSelect ("), std::string::npos);
    // Without any trace line the loop below would pass having checked nothing.
    EXPECT_TRUE(run.Starting("trace ").size() > 0);
    for (const std::string& line : run.Starting("trace "))
        EXPECT_EQ(line.find(" select-open "), std::string::npos) << line;
    EXPECT_TRUE(run.Has("bar visible=False"));
    EXPECT_NE(run.Result().find(" state=GamePlay "), std::string::npos) << run.Result();
}

TEST(ChoiceRun, WithoutTheBrowseWindowTheOpeningShowsNothingAndRunsOn) {
    // The pattern takes in the tags around the name, so widgets such as WSelectHat_BOk keep
    // theirs.
    const TDamagedCopy copy("Scripts", "Quenlow.li", [](std::string& Text) {
        ReplaceAll(Text, "<p n=\"Name\">WSelectHat</p>", "<p n=\"Name\">WSelectHatGone</p>");
    });
    const testing::THeadlessRun run =
        RunDay(copy.Root(), kGlassesSeed, {"--max-ms", "16000", "--dump", "select"});
    ASSERT_EQ(run.Status, 0);
    EXPECT_EQ(Field(run.Line("select "), "window"), "-");
    EXPECT_TRUE(run.Has("bar visible=False")) << "no bar without a window";
    // The state changes to Select even without a window and is still Select when the time is up,
    // unlike the short position list, where play is back in GamePlay.
    EXPECT_NE(run.Result().find(" state=Select "), std::string::npos) << run.Result();
}

}  // namespace
}  // namespace zel

#endif
