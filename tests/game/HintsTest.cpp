// The tutorial's hints on the game window's host over the shipped interface file (with a fixture
// adding the choice windows' bubbles), and the tutorial step a level starts with.
#include "game/play/GameHints.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/MemoryStream.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameConstants.h"
#include "game/play/GameEpisode.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/AsciiCase.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"
#include "render/ZelFontEngine.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/RunProgram.h"
#include "tests/core/TempFolder.h"
#include "tests/game/ShopFixture.h"
#include "tests/render/FakeGraphic.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::TCapturedLogIn;

// The step table holds for every mode; only the story's first levels have a tutorial.
TEST(TutorialStart, TheStoryLevelsWithATutorialAndNoneElsewhere) {
    struct TRow {
        std::int32_t Episode, Level;
        bool Ultimate;
        std::int32_t Step;
    };
    const std::vector<TRow> rows{
        {1, 0, false, 0},           {1, 1, false, 100},         {1, 2, false, 200},
        {1, 3, false, 300},         {1, 4, false, kNoTutorial}, {1, -1, false, kNoTutorial},
        {2, 1, false, 700},         {2, 0, false, kNoTutorial}, {2, 2, false, kNoTutorial},
        {3, 1, false, kNoTutorial}, {0, 0, false, kNoTutorial}, {1, 0, true, kNoTutorial},
        {1, 3, true, kNoTutorial},  {2, 1, true, kNoTutorial},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(TutorialStartStep(row.Episode, row.Level, row.Ultimate), row.Step)
            << "episode " << row.Episode << " level " << row.Level << (row.Ultimate ? " ultimate" : "");
    EXPECT_EQ(kNoTutorial, 100000);
}

#if defined(ZEL_GAME_INSTALL_LOOSE)

const fs::path kLooseData = fs::path(ZEL_GAME_INSTALL_LOOSE) / "GameFolder" / "Data";

// The loose installation's file of that name, found without regard to case; empty when none.
fs::path FindLoose(const std::string& Name) {
    for (const auto& entry : fs::recursive_directory_iterator(kLooseData))
        if (entry.is_regular_file() && SameText(entry.path().filename().string(), Name)) return entry.path();
    return {};
}

// The game window with its game object and the shipped interface, on a fake clock.
class THintsOnTheHost {
public:
    THintsOnTheHost() : engine(TGamePlatform{}, TGameFolders{}) {
        SetClock(&clock);
        engine.Game = std::make_unique<TGame>();
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        engine.InterfaceEngine->SetGameForm(&engine);
    }
    ~THintsOnTheHost() {
        engine.InterfaceEngine->Clear();
        SetClock(nullptr);
    }
    void LoadInterface() {
        engine.InterfaceEngine->LoadFromFile(FindLoose("Quenlow.li").string());
        engine.InterfaceEngine->LoadFromFile(std::string(ZEL_FIXTURES_DIR) + "/game/choice-bubbles.li");
    }
    void Show(std::int32_t Number, std::int32_t ZoneID = -1, std::int32_t PersonIndex = -1) {
        ShowHints(engine.Play(), Number, 0, 0, ZoneID, PersonIndex);
    }
    std::string Get(const std::string& Widget, const std::string& Property) {
        return engine.Host.Widgets().Get(Widget, Property).ToText();
    }
    std::string Caption(const std::string& Label) { return Get(Label, "Caption"); }

    TCapturedLogIn<TZelUIRuntime> log;
    TFakeClock clock{900000};
    TZelGameEngine engine;
};

class THintsWithoutPictures : public THintsOnTheHost {
public:
    THintsWithoutPictures() {
        engine.InterfaceEngine->SetGraphic(std::make_shared<testing::TNullGraphic>());
        LoadInterface();
    }
};

struct THintCase {
    std::int32_t Number;
    // The widget that shows the caption (none for the rows without one) and the label it comes from.
    std::string Shown, Source;
    // The properties written, "Widget.Property" to its text.
    std::map<std::string, std::string> Written;
    std::string TopModal;
    bool TimersStopped = false;
};

std::map<std::string, std::string> Bubble(const char* Width, const char* Left, const char* Top) {
    return {{"WGame_LDialog1.Width", Width},
            {"WGame_LDialog1.Left", Left},
            {"WGame_LDialog1.Top", Top},
            {"WGame_LDialog1.Visible", "True"},
            {"WGame_LDialogPicture1.Visible", "False"}};
}

std::map<std::string, std::string> Pointed(std::map<std::string, std::string> Props, const char* Picture,
                                           const char* Left, const char* Top) {
    Props["WGame_LDialogPicture1.Visible"] = "True";
    Props["WGame_LDialogPicture1.Left"] = Left;
    Props["WGame_LDialogPicture1.Top"] = Top;
    for (const char* property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
        Props[std::string("WGame_LDialogPicture1.") + property] = Picture;
    return Props;
}

std::map<std::string, std::string> InWindow(const std::string& Label, const char* Top) {
    return {{Label + ".Picture", "Window.png"},
            {Label + ".MouseOverPicture", "Window.png"},
            {Label + ".MouseDownPicture", "Window.png"},
            {Label + ".Width", "250"},
            {Label + ".Left", "300"},
            {Label + ".Top", Top},
            {Label + ".Visible", "True"},
            {"WGame_LDialog1.Visible", "False"},
            {"WGame_LDialogPicture1.Visible", "False"}};
}

std::map<std::string, std::string> Advice(const char* Arrow = nullptr, const char* Left = nullptr,
                                          const char* Top = nullptr) {
    std::map<std::string, std::string> props{{"WGrannyAdvice.Top", "436"},
                                             {"WGame_LDialog1.Visible", "False"},
                                             {"WGame_LDialogPicture1.Visible", "False"}};
    if (Arrow) {
        props[std::string(Arrow) + ".Visible"] = "True";
        props[std::string(Arrow) + ".Left"] = Left;
        props[std::string(Arrow) + ".Top"] = Top;
    }
    return props;
}

const std::map<std::string, std::string> kHidden{{"WGame_LDialog1.Visible", "False"},
                                                 {"WGame_LDialogPicture1.Visible", "False"}};

const std::vector<THintCase>& HintCases() {
    static const std::vector<THintCase> cases{
        {2, "WGame_LDialog1", "WResource_LHint2", Bubble("250", "220", "100"), ""},
        {3, "WSelectOutfits_LDialog1", "WResource_LHint3", InWindow("WSelectOutfits_LDialog1", "250"), ""},
        {4, "WGame_LDialog1", "WResource_LHint4", Bubble("250", "220", "100"), ""},
        {7, "WGame_LDialog1", "WResource_LHint7",
         Pointed(Bubble("250", "405", "65"), "W_TR.png", "575", "25"), ""},
        {8, "WGame_LDialog1", "WResource_LHint8", Pointed(Bubble("250", "60", "100"), "W_TL.png", "60", "60"),
         ""},
        {9, "WGame_LDialog1", "WResource_LHint9", Bubble("250", "150", "160"), ""},
        {10, "WSelectOutfits_LDialog1", "WResource_LHint10", InWindow("WSelectOutfits_LDialog1", "250"), ""},
        {11, "WGame_LDialog1", "WResource_LHint11", Bubble("250", "150", "160"), ""},
        {12, "WGame_LDialog1", "WResource_LHint13", Bubble("250", "150", "160"), ""},
        // No zone given: the bubble at 200, its pointer 263 further.
        {13, "WGame_LDialog1", "WResource_LHint26",
         Pointed(Bubble("250", "200", "100"), "W_RT.png", "463", "150"), ""},
        {14, "WGame_LDialog1", "WResource_LHint12", Bubble("300", "100", "420"), ""},
        {18, "WGrannyAdvice_LAdviceText", "WResource_TFAdvices_LVIPScreen2",
         Advice("WGrannyAdvice_TFArrows6", "-20", "-500"), ""},
        {23, "WGrannyAdvice_LAdviceText", "WResource_TFAdvices_LPrizes1", Advice(), "WGrannyAdvice"},
        {25, "WGrannyAdvice_LAdviceText", "WResource_TFAdvices_LAddGloves1",
         Advice("WGrannyAdvice_TFArrows6", "-48", "-436"), "WGrannyAdvice", true},
        {26, "WGrannyAdvice_LAdviceText", "WResource_TFAdvices_LAddGlassAndBag1",
         Advice("WGrannyAdvice_TFArrows6", "-68", "-436"), "WGrannyAdvice", true},
        {27, "WGrannyAdvice_LAdviceText", "WResource_TFAdvices_LAddAccessories1",
         Advice("WGrannyAdvice_TFArrows7", "-48", "-436"), "WGrannyAdvice", true},
        {28, "WGrannyAdvice_LAdviceText", "WResource_TFAdvices_LAwards1", Advice(), "WGrannyAdvice"},
        {29, "WGame_LDialog1", "WResource_LHint17", Bubble("300", "250", "250"), ""},
        {30, "WGame_LDialog1", "WResource_LHint18",
         [] {
             auto props = Bubble("250", "110", "275");
             props["WGrannyAdvice.Top"] = "1000";
             return props;
         }(),
         ""},
        {31, "WGame_LDialog1", "WResource_LHint19", Bubble("250", "200", "160"), ""},
        {32, "WGame_LDialog1", "WResource_LHint21", Bubble("250", "300", "260"), ""},
        {33, "WGame_LDialog1", "WResource_LHint22", Bubble("250", "200", "190"), ""},
        {39, "WMarwenAdvice_ELText", "WResource_LDialogEnd_Marwen1", kHidden, "WMarwenAdvice"},
        {40, "WMarwenAdvice_ELText", "WResource_LDialogEnd_Marwen2", kHidden, "WMarwenAdvice"},
        {41, "WMarwenAdvice_ELText", "WResource_LDialogEnd_Marwen3", kHidden, "WMarwenAdvice"},
        {44, "WSelectOutfits2_LDialog1", "WResource_LHint23", InWindow("WSelectOutfits2_LDialog1", "250"),
         ""},
        {45, "WSelectFootWears_LDialog1", "WResource_LHint24", InWindow("WSelectFootWears_LDialog1", "250"),
         ""},
        {46, "WSelectHat_LDialog1", "WResource_LHint25", InWindow("WSelectHat_LDialog1", "100"), ""},
        {210, "WGrannyAdvice_LAdviceText", "WResource_LHint13", Advice(), "WGrannyAdvice"},
        {-1, "", "", kHidden, ""},
        {0, "", "", kHidden, ""},
        {260, "", "", kHidden, ""},
    };
    return cases;
}

// Every row writes its properties and its label's caption, opens what it opens, stops what it
// stops, and leaves the rest of the file's values as they were; each call stamps the hint time
// and writes its two lines.
TEST(Hints, EveryRowWritesItsPropertiesAndItsCaption) {
    ASSERT_EQ(HintCases().size(), 32u);
    for (const THintCase& c : HintCases()) {
        SCOPED_TRACE("hint " + std::to_string(c.Number));
        THintsWithoutPictures host;
        const TCapturedLogIn<TZelUIRuntime>& log = host.log;
        // The bubble and its pointer as an earlier hint left them.
        host.engine.Host.Widgets().Set("WGame_LDialog1", "Visible", "True");
        host.engine.Host.Widgets().Set("WGame_LDialogPicture1", "Visible", "True");
        host.engine.CurrentTick = 40000 + static_cast<TTick>(c.Number + 1);
        host.Show(c.Number);
        EXPECT_EQ(host.engine.Game->Tutorial.HintTime, 40000 + static_cast<TTick>(c.Number + 1));
        for (const auto& [key, value] : c.Written) {
            const std::size_t dot = key.find('.');
            EXPECT_EQ(host.Get(key.substr(0, dot), key.substr(dot + 1)), value) << key;
        }
        if (!c.Shown.empty()) {
            const std::string text = host.Caption(c.Source);
            EXPECT_FALSE(text.empty()) << c.Source << " has no text";
            EXPECT_EQ(host.Caption(c.Shown), text);
        }
        // The advice text is blank but for the advice rows; the windows stay shut but for their rows.
        if (c.Shown != "WGrannyAdvice_LAdviceText") {
            EXPECT_EQ(host.Caption("WGrannyAdvice_LAdviceText"), "");
        }
        if (c.Written.count("WGrannyAdvice.Top") == 0) {
            EXPECT_EQ(host.Get("WGrannyAdvice", "Top"), "436");
        }
        EXPECT_EQ(host.engine.Host.Widgets().TopModal(), c.TopModal);
        EXPECT_EQ(host.engine.Game->Timers.Paused != 0, c.TimersStopped);
        if (!c.Written.count("WGame_LDialog1.Left")) {
            EXPECT_EQ(host.Get("WGame_LDialog1", "Left"), "220");
        }
        if (!c.Written.count("WGame_LDialogPicture1.Left")) {
            EXPECT_EQ(host.Get("WGame_LDialogPicture1", "Left"), "575");
        }
        const std::string n = std::to_string(c.Number);
        EXPECT_EQ(log.Hints(), (std::vector<std::string>{"TGame.ShowHints(" + n + ") start",
                                                         "TGame.ShowHints(" + n + ") done"}));
        EXPECT_TRUE(log.Errors().empty());
    }
}

// Our own texts reach the bubble, and with the German overlay applied the German ones.
TEST(Hints, TheCaptionIsTheLanguagesText) {
    THintsWithoutPictures host;
    host.Show(2);
    EXPECT_EQ(host.Caption("WGame_LDialog1"),
              "A customer! Drag her to a free seat or straight to the station she wants.");
    host.engine.InterfaceEngine->LoadModificator(
        (fs::path(ZEL_GAME_INSTALL_LOOSE) / "bin" / "lng" / "DEU_10.lng").string());
    host.Show(2);
    EXPECT_EQ(host.Caption("WGame_LDialog1"),
              "Eine Kundin! Zieh sie auf einen freien Platz oder gleich zu der Station, die sie m\xC3\xB6"
              "chte.");
}

// Hint 13 points at the zone's picture: 263 left of it, even off the screen; a zone ID that no
// zone has keeps the bubble at 200. The zones are the second boutique's, read from its shipped
// episode file.
TEST(Hints, HintThirteenPointsAtTheZone) {
    THintsWithoutPictures host;
    {
        testing::TShopFixture reader;
        reader.Host.DataFiles["Scene2.xml"] = ReadWholeFileText(FindLoose("Scene2.xml").string());
        LoadEpisod(reader.Play(), "Scene2.xml", kLevelsFolder);
        host.engine.Game->Scene.Zones = reader.Game.Scene.Zones;
    }
    const std::int32_t zone = host.engine.Game->GetZoneByID(13);
    ASSERT_GE(zone, 0) << "the second boutique has its zone 13";
    ASSERT_EQ(host.engine.Game->Scene.Zones[static_cast<std::size_t>(zone)].PosPicture.X, 200);
    host.Show(13, 13);
    EXPECT_EQ(host.Get("WGame_LDialog1", "Left"), "-63");
    EXPECT_EQ(host.Get("WGame_LDialogPicture1", "Left"), "200");
    EXPECT_EQ(host.Get("WGame_LDialogPicture1", "Top"), "150");
    EXPECT_EQ(host.Get("WGame_LDialogPicture1", "Picture"), "W_RT.png");
    host.Show(13, 999);
    EXPECT_EQ(host.Get("WGame_LDialog1", "Left"), "200");
    EXPECT_EQ(host.Get("WGame_LDialogPicture1", "Left"), "463");
}

// Hint 31 steps the customer it is given once, and no one for an index beyond the list.
TEST(Hints, HintThirtyOneStepsOnlyACustomerOfTheList) {
    THintsWithoutPictures host;
    const TCapturedLogIn<TZelUIRuntime>& log = host.log;
    host.engine.Game->People.Persons.resize(2);
    ForgetCallsToComeHints();
    host.Show(31, 0, 5);
    EXPECT_EQ(host.Get("WGame_LDialog1", "Visible"), "True");
    EXPECT_EQ(log.Hints(),
              (std::vector<std::string>{"TGame.ShowHints(31) start", "TGame.ShowHints(31) done"}));
    host.Show(31, 0, -1);
    EXPECT_EQ(log.Hints().size(), 4u);
    // A standing customer's step gives it its type's standing picture: only the one given is stepped.
    host.engine.Game->Catalogue.PersonTypes.resize(1);
    host.engine.Game->Catalogue.PersonTypes[0].PictureName = "Stand.png";
    host.Show(31, 0, 1);
    EXPECT_EQ(log.Hints().size(), 6u);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(host.engine.Game->People.Persons[1].Picture, "Stand.png");
    EXPECT_EQ(host.engine.Game->People.Persons[0].Picture, "");
}

// Hint 30 moves the advice window out of sight, open or not.
TEST(Hints, HintThirtyMovesTheClosedAdviceWindowAway) {
    THintsWithoutPictures host;
    ASSERT_FALSE(host.engine.Host.Widgets().IsModal("WGrannyAdvice"));
    host.Show(30);
    EXPECT_EQ(host.Get("WGrannyAdvice", "Top"), "1000");
    EXPECT_FALSE(host.engine.Host.Widgets().IsModal("WGrannyAdvice"));
    EXPECT_EQ(host.Caption("WGame_LDialog1"), host.Caption("WResource_LHint18"));
}

// Hint 8 after hint 7 replaces the pointer and moves it; the bubble goes with it.
TEST(Hints, HintEightAfterSevenMovesThePointer) {
    THintsWithoutPictures host;
    host.Show(7);
    EXPECT_EQ(host.Get("WGame_LDialogPicture1", "Picture"), "W_TR.png");
    host.Show(8);
    EXPECT_EQ(host.Get("WGame_LDialogPicture1", "Picture"), "W_TL.png");
    EXPECT_EQ(host.Get("WGame_LDialogPicture1", "MouseOverPicture"), "W_TL.png");
    EXPECT_EQ(host.Get("WGame_LDialogPicture1", "Left"), "60");
    EXPECT_EQ(host.Get("WGame_LDialogPicture1", "Top"), "60");
    EXPECT_EQ(host.Get("WGame_LDialogPicture1", "Visible"), "True");
    EXPECT_EQ(host.Get("WGame_LDialog1", "Left"), "60");
    // The next hint without a pointer hides it.
    host.Show(9);
    EXPECT_EQ(host.Get("WGame_LDialogPicture1", "Visible"), "False");
}

// The mini-game's advice pauses game time and nothing here resumes it; the advice window stays
// open under the next hint.
TEST(Hints, AdviceStaysAndItsPauseHolds) {
    THintsWithoutPictures host;
    host.Show(25);
    EXPECT_EQ(host.engine.Game->Timers.Paused, 1);
    EXPECT_EQ(host.engine.Game->Timers.PauseStart, 900000u);
    host.clock.Advance(500);
    host.Show(2);
    host.Show(-1);
    EXPECT_EQ(host.engine.Game->Timers.Paused, 1);
    EXPECT_EQ(host.engine.Game->Timers.PauseStart, 900000u);
    EXPECT_EQ(host.engine.Host.Widgets().TopModal(), "WGrannyAdvice");
    EXPECT_EQ(host.Caption("WGrannyAdvice_LAdviceText"), host.Caption("WResource_TFAdvices_LAddGloves1"));
}

// Hint 23 opens the advice window with its text; hint 39 the heroine's with hers.
TEST(Hints, TheAdviceWindowsOpenWithTheirTexts) {
    THintsWithoutPictures host;
    host.Show(23);
    EXPECT_EQ(host.engine.Host.Widgets().TopModal(), "WGrannyAdvice");
    EXPECT_EQ(host.Caption("WGrannyAdvice_LAdviceText"),
              "Put the burger, the fries and the drink on the tray as ordered.");
    host.Show(39);
    EXPECT_EQ(host.engine.Host.Widgets().TopModal(), "WMarwenAdvice");
    EXPECT_TRUE(host.engine.Host.Widgets().IsModal("WGrannyAdvice"));
    EXPECT_EQ(host.Caption("WMarwenAdvice_ELText"),
              "Choose the next boutique on the map. Each one brings new customers.");
}

// Without the interface every write is skipped and the time is still stamped; the advice
// window's "next" test never takes the click.
TEST(Hints, WithoutWidgetsOnlyTheTimeIsStamped) {
    THintsOnTheHost host;
    const TCapturedLogIn<TZelUIRuntime>& log = host.log;
    host.engine.InterfaceEngine.reset();
    host.engine.CurrentTick = 777;
    host.Show(23);
    EXPECT_EQ(host.engine.Game->Tutorial.HintTime, 777u);
    EXPECT_EQ(host.engine.Game->Timers.Paused, 0);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_FALSE(WGrannyAdvice_BNext_MouseUp(host.engine.Play()));
    host.engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
}

// Hint 7 composed onto a black frame: the pointer's base and the bubble below it are one fill.
TEST(Hints, HintSevensPointerMeetsItsBubble) {
    THintsOnTheHost host;
    TZelSurfaceEngine surfaces;
    surfaces.CreateSurface("MemorySurface", 800, 600, "", 0, false, 0);
    surfaces.Methods->DefaultTarget = "MemorySurface";
    TZelFontEngine fonts;
    fonts.Graphic = surfaces.Methods;
    TZelInterfaceEngine& ui = *host.engine.InterfaceEngine;
    ui.SetGraphic(surfaces.Methods);
    ui.SetFontEngine(&fonts);
    // The widgets go before the engines they draw with.
    struct TDetach {
        TZelInterfaceEngine& Ui;
        ~TDetach() {
            Ui.Clear();
            Ui.SetGraphic(nullptr);
            Ui.SetFontEngine(nullptr);
        }
    } detach{ui};
    host.LoadInterface();
    for (const std::string font : {"AvantGarde_18", "AvantGarde_20"})
        fonts.LoadFromFile(FindLoose(font + ".xml").string());
    std::string pictures = ui.GetPicturesList() + "\r\n" + fonts.GetPicturesList() + "\r\nW_TR.png";
    std::size_t start = 0;
    while (start < pictures.size()) {
        std::size_t end = pictures.find("\r\n", start);
        if (end == std::string::npos) end = pictures.size();
        const std::string name = pictures.substr(start, end - start);
        start = end + 2;
        if (name.empty() || surfaces.FindSurface(name)) continue;
        const fs::path file = FindLoose(name);
        if (!file.empty()) surfaces.CreateSurfaceFromFile(name, file.string());
    }
    ASSERT_NE(surfaces.FindSurface("HintBubble.png"), nullptr);
    ASSERT_NE(surfaces.FindSurface("W_TR.png"), nullptr);
    ui.ShowModal("WGame");
    host.Show(7);
    // A form is drawn once it has been ticked.
    ui.UpDateObjects(900016);
    ui.Draw();
    const TZelSurface& frame = *surfaces.FindSurface("MemorySurface");
    const auto pixel = [&](std::int32_t X, std::int32_t Y) {
        const std::size_t at = (static_cast<std::size_t>(Y) * 800 + static_cast<std::size_t>(X)) * 3;
        return std::vector<int>{frame.Pixels[at], frame.Pixels[at + 1], frame.Pixels[at + 2]};
    };
    // The bubble's cream.
    const std::vector<int> fill{250, 241, 226};
    EXPECT_EQ(pixel(595, 62), fill) << "inside the pointer's base";
    EXPECT_EQ(pixel(425, 85), fill) << "inside the bubble";
    // Above the pointer's tip and beside the bubble the frame stays black.
    EXPECT_EQ(pixel(595, 10), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pixel(380, 100), (std::vector<int>{0, 0, 0}));
    // The frame for the reviewer, in the build folder: never in the source tree.
    const fs::path out = fs::path(ZEL_BINARY_DIR) / "test-output";
    fs::create_directories(out);
    TMemoryStream png;
    surfaces.SaveSurfaceAsPNGToStream("MemorySurface", png);
    ASSERT_GT(png.Size(), 0);
    WriteWholeFile((out / "HintSeven.png").string(), std::string(reinterpret_cast<const char*>(png.Memory()),
                                                                 static_cast<std::size_t>(png.Size())));
    std::printf("frame written to %s\n", (out / "HintSeven.png").string().c_str());
}

// The eight pointers are 40 x 40 tails: the side of the bubble they leave is the first letter (T
// top, D bottom, L left, R right), their base lies along the picture's edge that meets the bubble,
// in the bubble's colour, and their tip leans to the end the second letter names.
TEST(Hints, TheEightPointersAreTailsLeavingTheirSideAtTheirEnd) {
    TCapturedLogIn<TZelUIRuntime> log;
    TZelSurfaceEngine surfaces;
    for (const std::string name : {"W_LT", "W_LD", "W_RT", "W_RD", "W_TL", "W_DL", "W_TR", "W_DR"}) {
        SCOPED_TRACE(name);
        const fs::path file = FindLoose(name + ".png");
        ASSERT_FALSE(file.empty());
        surfaces.CreateSurfaceFromFile(name, file.string());
        const TZelSurface* picture = surfaces.FindSurface(name);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->Width, 40);
        ASSERT_EQ(picture->Height, 40);
        ASSERT_TRUE(picture->HasAlpha());
        const char side = name[2], end = name[3];
        // u runs along the base, v away from the bubble.
        const auto at = [&](int U, int V) -> std::size_t {
            int x = U, y = V;
            if (side == 'T') y = 39 - V;
            if (side == 'L') x = 39 - V, y = U;
            if (side == 'R') x = V, y = U;
            return (static_cast<std::size_t>(y) * 40 + static_cast<std::size_t>(x)) * 3;
        };
        const std::size_t base = at(20, 0);
        EXPECT_EQ(picture->Alpha->at(base), 255);
        EXPECT_EQ(
            (std::vector<int>{picture->Pixels[base], picture->Pixels[base + 1], picture->Pixels[base + 2]}),
            (std::vector<int>{250, 241, 226}));
        const bool farEnd = end == 'R' || end == 'D';
        EXPECT_GT(picture->Alpha->at(at(farEnd ? 35 : 4, 33)), 0) << "the tip";
        EXPECT_EQ(picture->Alpha->at(at(farEnd ? 4 : 35, 33)), 0) << "the other end";
        EXPECT_EQ(picture->Alpha->at(at(1, 0)), 0) << "the base's corner";
    }
    EXPECT_TRUE(log.Errors().empty());
}

#if defined(ZEL_GAME_HAS_HEADLESS)
// The title's hint window closes the top window: on the title, the title itself.
TEST(Hints, TheRunnersCloseHandlerLeavesNoWindowOnTop) {
    testing::TempFolder folder;
    const fs::path bin = fs::path(ZEL_GAME_INSTALL_LOOSE) / "bin";
    const std::string script = folder.Write("close.script",
                                            "4984 state\n"
                                            "5000 exec WHint_OnTitle_BClose_MouseUp\n"
                                            "5016 state\n");
    const int status =
        testing::RunProgram((bin / "quenlow-headless").string(),
                            {"--program-dir", bin.string() + "/", "--pref-dir", folder.Path("prefs") + "/",
                             "--script", script, "--max-ms", "5100"},
                            folder.Path("run.out"), folder.Path("run.err"));
    EXPECT_EQ(status, 0);
    const std::string out = ReadWholeFileText(folder.Path("run.out"));
    // Each line runs on the first frame at or after its time.
    std::vector<std::string> states;
    for (std::size_t at = out.find("state "); at != std::string::npos; at = out.find("\nstate ", at + 1))
        states.push_back(out.substr(at + (out[at] == '\n'), out.find('\n', at + 1) - at - (out[at] == '\n')));
    ASSERT_EQ(states.size(), 2u) << out;
    EXPECT_NE(states[0].find(" Title Title top=WTitle stack=WTitle"), std::string::npos) << states[0];
    EXPECT_NE(states[1].find(" Title Title top=- stack=-"), std::string::npos) << states[1];
    EXPECT_EQ(ReadWholeFileText(folder.Path("run.err")), "");
}
#endif

#endif

}  // namespace
}  // namespace zel
