// The straight-line move scripts: the instance each builder adds through the recording host, the
// path-script texts it writes, and what the renderer's path function reads from them.
#include "game/play/GameMoveEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/shell/ZelGameEngine.h"
#include "render/ZelFXParticleEffect.h"
#include "render/ZelPiecewiseFunc.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;
using testing::TFakeEffect;
using testing::TShopFixture;

constexpr TTick kNow = 70000;

class TFlights : public TShopFixture {
public:
    TFlights() { Host.Frame = kNow; }
    // The script the instance Name of list Coins holds for Function; empty when none.
    std::string Script(const std::string& Name, const std::string& Function) const {
        const TFakeEffect* effect = Host.FindEffect("Coins", Name);
        if (!effect) return "<no instance>";
        const auto script = effect->Scripts.find(Function);
        return script == effect->Scripts.end() ? std::string() : script->second;
    }
    void Fly(const std::string& Template, std::int32_t Duration, double StartSize = 1, double EndSize = 1) {
        CreateMoveEffect(Play(), "Fly1", "Coins", Template, "Coin.png", 10, 20, 110, 70, Duration, -1,
                         StartSize, EndSize);
    }
};

TEST(MoveScript, CreateMoveEffectFliesThePictureInAStraightLine) {
    TCapturedLogIn<TZelUIRuntime> log;
    TFlights shop;
    shop.Fly("efCoin.xml", 300);
    const std::string path = "Set Linear; Set Timing 0.3; Path  (10,20) -- (110,70); Ending Stop (110,70);";
    EXPECT_EQ(shop.Host.Calls,
              (std::vector<std::string>{
                  "Effect Coins exists no", "Effect Coins new list",
                  "Effect Coins add Fly1 from efCoin.xml at 0,0 tick 0", "Effect Coins present Fly1 yes",
                  "Time frame 70000", "Effect Coins start Fly1 tick 70000",
                  "Effect Coins system Fly1 0 picture Coin.png", "Effect Coins script Fly1 FPath = " + path,
                  "Effect Coins launch Fly1 lifetime 300"}));
    const TFakeEffect* fly = shop.Host.FindEffect("Coins", "Fly1");
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->At, (TPoint{0, 0}));
    EXPECT_EQ(fly->Started, kNow);
    EXPECT_EQ(fly->Lifetime, 300);
    EXPECT_TRUE(fly->Launched);
    EXPECT_TRUE(log.Lines().empty());
}

// Only the zooming template also scales, compared exactly; the others ignore the sizes.
TEST(MoveScript, OnlyTheZoomTemplateGetsASizeScript) {
    struct TRow {
        const char* Template;
        std::string Size;
    };
    const std::vector<TRow> rows{
        {"efMoveZoom.xml", "Path (1.00,1.00) -- \"0.30\" (0.50,0.50); Ending Stop (0.50,0.50);"},
        {"EFMOVEZOOM.XML", ""},
        {"efMoveZoom.xml ", ""},
        {"efCoin.xml", ""},
    };
    for (const TRow& row : rows) {
        TFlights shop;
        shop.Fly(row.Template, 300, 1, 0.5);
        EXPECT_EQ(shop.Script("Fly1", "FSize"), row.Size) << row.Template;
        EXPECT_EQ(shop.Script("Fly1", "FPath"),
                  "Set Linear; Set Timing 0.3; Path  (10,20) -- (110,70); Ending Stop (110,70);");
    }
}

// Durations are whole milliseconds written as seconds with one decimal (two for the zoom), sizes
// with two: to the nearest, halves away from zero, "." always, the sign kept.
TEST(MoveScript, TimesAndSizesAreRoundedHalvesAwayFromZero) {
    struct TRow {
        std::int32_t Duration;
        double StartSize, EndSize;
        const char* Timing;
        const char* Zoom;  // D, S0, S1 of the size script
    };
    const std::vector<TRow> rows{
        {1250, 1, 1, "1.3", "1.25 1.00 1.00"},       {1249, 2, 0, "1.2", "1.25 2.00 0.00"},
        {1255, 0.125, 0.5, "1.3", "1.26 0.13 0.50"}, {50, 0.994, 0.996, "0.1", "0.05 0.99 1.00"},
        {49, 1.005, 12, "0.0", "0.05 1.00 12.00"},   {0, 0, 0, "0.0", "0.00 0.00 0.00"},
        {12350, 1, 1, "12.4", "12.35 1.00 1.00"},    {-1250, -0.5, -0.004, "-1.3", "-1.25 -0.50 0.00"},
        {-40, 1, 1, "0.0", "-0.04 1.00 1.00"},
    };
    for (const TRow& row : rows) {
        TFlights shop;
        shop.Fly(kMoveZoomTemplate, row.Duration, row.StartSize, row.EndSize);
        EXPECT_EQ(shop.Script("Fly1", "FPath"), std::string("Set Linear; Set Timing ") + row.Timing +
                                                    "; Path  (10,20) -- (110,70); Ending Stop (110,70);")
            << row.Duration;
        const std::string zoom = row.Zoom;
        const std::string d = zoom.substr(0, zoom.find(' '));
        const std::string s0 = zoom.substr(d.size() + 1, zoom.rfind(' ') - d.size() - 1);
        const std::string s1 = zoom.substr(zoom.rfind(' ') + 1);
        EXPECT_EQ(shop.Script("Fly1", "FSize"), "Path (" + s0 + "," + s0 + ") -- \"" + d + "\" (" + s1 + "," +
                                                    s1 + "); Ending Stop (" + s1 + "," + s1 + ");")
            << row.Duration;
    }
}

// The picture name is cut at 32 characters; a start tick is taken as given.
TEST(MoveScript, ThePictureIsCutAt32CharactersAndAStartTickIsKept) {
    TFlights shop;
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefgh.png";
    CreateMoveEffect(shop.Play(), "Fly1", "Coins", "efCoin.xml", name, 0, 0, 5, 5, 100, 1234, 1, 1);
    const TFakeEffect* fly = shop.Host.FindEffect("Coins", "Fly1");
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->SystemPicture, "ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcde");
    EXPECT_EQ(fly->Started, 1234);
}

TEST(MoveScript, CreateMoveEffect2RestsThenMovesByTheOffset) {
    struct TRow {
        std::int32_t Duration;
        std::string Path;
    };
    const std::vector<TRow> rows{
        {1000, "Path  (0,0) -- \"0.4\"(0,0) -- \"0.6\" (60,-60); Ending Stop (60,-60);"},
        // Below the rest the moving piece gets a negative time, which the renderer reads as a speed.
        {300, "Path  (0,0) -- \"0.4\"(0,0) -- \"-0.1\" (60,-60); Ending Stop (60,-60);"},
    };
    for (const TRow& row : rows) {
        TFlights shop;
        shop.Host.EffectLists["Coins"];
        CreateMoveEffect2(shop.Play(), "Fly2", "Coins", "efPicture.xml", "Hat3.png", 100, 100, 160, 40,
                          row.Duration, 5000);
        EXPECT_EQ(shop.Host.Calls,
                  (std::vector<std::string>{
                      "Effect Coins exists yes", "Effect Coins add Fly2 from efPicture.xml at 100,100 tick 0",
                      "Effect Coins present Fly2 yes", "Effect Coins resource Fly2 Picture = Hat3.png",
                      "Effect Coins start Fly2 tick 5000", "Effect Coins script Fly2 FPath = " + row.Path,
                      "Effect Coins launch Fly2 lifetime " + std::to_string(row.Duration)}));
        const TFakeEffect* fly = shop.Host.FindEffect("Coins", "Fly2");
        ASSERT_NE(fly, nullptr);
        EXPECT_EQ(fly->Resources.at("Picture"), "Hat3.png");
    }
}

// Without the template no instance is added, and the builders stop without a line of their own.
TEST(MoveScript, AMissingTemplateAddsNoInstanceAndNoLine) {
    TCapturedLogIn<TZelUIRuntime> log;
    TFlights shop;
    shop.Host.MissingTemplates = {"efNone.xml"};
    shop.Fly("efNone.xml", 300);
    CreateMoveEffect2(shop.Play(), "Fly2", "Coins", "efNone.xml", "Hat3.png", 1, 2, 3, 4, 1000, -1);
    EXPECT_EQ(shop.Host.Calls,
              (std::vector<std::string>{"Effect Coins exists no", "Effect Coins new list",
                                        "Effect Coins add Fly1 from efNone.xml at 0,0 tick 0",
                                        "Effect Coins present Fly1 no", "Effect Coins exists yes",
                                        "Effect Coins add Fly2 from efNone.xml at 1,2 tick 0",
                                        "Effect Coins present Fly2 no"}));
    EXPECT_TRUE(shop.Host.EffectLists.at("Coins").empty());
    EXPECT_TRUE(log.Lines().empty());
}

// An instance without the path function fails the builder with its line; the rest is not done.
TEST(MoveScript, AFailureWritesTheBuildersLine) {
    TCapturedLogIn<TZelUIRuntime> log;
    TFlights shop;
    shop.Host.MissingFunctions = {"FPath"};
    shop.Fly("efCoin.xml", 300);
    CreateMoveEffect2(shop.Play(), "Fly2", "Coins", "efPicture.xml", "Hat3.png", 100, 100, 160, 40, 1000, -1);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "TZelGameEngine.CreateMoveEffect (Fly1, Coins, Coin.png, 10, 20, 110, 70, 300)",
                  "TZelGameEngine.CreateMoveEffect2 (Fly2, Coins, Hat3.png, 100, 100, 160, 40, 1000)"}));
    EXPECT_FALSE(shop.Host.FindEffect("Coins", "Fly1")->Launched);
    EXPECT_FALSE(shop.Host.FindEffect("Coins", "Fly2")->Launched);
}

// The renderer's path function reads the scripts as meant: straight pieces of the right times.
TEST(MoveScript, ThePathFunctionReadsTheScripts) {
    TFlights shop;
    shop.Fly("efCoin.xml", 300);
    CreateMoveEffect2(shop.Play(), "Fly2", "Coins", "efPicture.xml", "Hat3.png", 100, 100, 160, 40, 1000, -1);
    TZelPiecewiseFunc line;
    line.SetScript(shop.Script("Fly1", "FPath"));
    ASSERT_EQ(line.PieceCount(), 1);
    EXPECT_EQ(line.Pieces[0].Duration, 300u);
    EXPECT_EQ(line.Pieces[0].Kind, 0);
    EXPECT_EQ(line.EndingVector, (TVector{110, 70, 0}));
    TVector middle;
    line.Evaluate(150, middle);
    EXPECT_EQ(middle, (TVector{60, 45, 0}));
    TZelPiecewiseFunc rest;
    rest.SetScript(shop.Script("Fly2", "FPath"));
    ASSERT_EQ(rest.PieceCount(), 2);
    EXPECT_EQ(rest.Pieces[0].Duration, 400u);
    EXPECT_EQ(rest.Pieces[1].Duration, 600u);
    EXPECT_EQ(rest.EndingVector, (TVector{60, -60, 0}));
}

// Through the game window's host the instance of the surface engine is scripted: started, its
// system's particles made anew with the picture, its path replaced, its lifetime set. An effect
// without the zoom function fails with the builder's line.
TEST(MoveScript, TheWindowsHostScriptsTheSurfaceEnginesInstance) {
    TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    engine.Game = std::make_unique<TGame>();
    engine.SurfaceEngine = std::make_unique<TZelSurfaceEngine>();
    const std::string path = std::string(ZEL_FIXTURES_DIR) + "/effects/efPath.xml";
    engine.SurfaceEngine->LoadEffectFromFile("efPath.xml", path);
    engine.SurfaceEngine->LoadEffectFromFile(kMoveZoomTemplate, path);
    engine.CurrentTick = 40000;
    CreateMoveEffect(engine.Play(), "Fly1", "Coins", "efPath.xml", "Coin.png", 10, 20, 110, 70, 300, -1, 1,
                     1);
    TZelParticleEffect* fly = engine.SurfaceEngine->GetEffectFromList("Fly1", "Coins");
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->StartTime, 40000u);
    EXPECT_TRUE(fly->HasLifetime);
    EXPECT_EQ(fly->Lifetime, 300u);
    ASSERT_NE(fly->GetSystem(0), nullptr);
    EXPECT_EQ(fly->GetSystem(0)->Resource, "Coin.png");
    EXPECT_EQ(fly->GetSystem(0)->GetParticleCount(), 1);
    const auto* line =
        dynamic_cast<const TZelPiecewiseFunc*>(fly->GetFunction(fly->IndexOfFunction("FPath")));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->PieceCount(), 1);
    EXPECT_EQ(line->Pieces[0].Duration, 300u);
    EXPECT_EQ(line->EndingVector, (TVector{110, 70, 0}));
    EXPECT_TRUE(log.Errors().empty());
    CreateMoveEffect(engine.Play(), "Zoom1", "Coins", kMoveZoomTemplate, "Coin.png", 0, 0, 5, 5, 300, 100, 1,
                     2);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "TZelGameEngine.CreateMoveEffect (Zoom1, Coins, Coin.png, 0, 0, 5, 5, 300)"});
}

}  // namespace
}  // namespace zel
