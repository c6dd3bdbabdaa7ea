// The game window's host of the rules, over the window's own engines.
#include "game/shell/ZelGameHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/ZelGameEngine.h"
#include "platform/ZelClock.h"
#include "render/ZelSurface.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/render/FakeGraphic.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TCapturedLogIn;

class TTraceProbe final : public IGameTrace {
public:
    bool TraceOn() const override { return true; }
    void TraceLine(std::string_view) override {}
};

// Without an interface engine every widget call is skipped: nothing is set, nothing is read, the
// stack stays empty, and no line is written.
TEST(GameHost, WithoutWidgetsEveryWidgetCallIsSkipped) {
    TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    IHostWidgets& widgets = engine.Host.Widgets();
    widgets.Set("WOptions_CBFullScreen", "Checked", "True");
    EXPECT_TRUE(widgets.Get("WOptions_CBFullScreen", "Checked").IsNull());
    EXPECT_FALSE(widgets.Exists("WOptions_CBFullScreen"));
    widgets.ShowModal("WOptions");
    widgets.ChangeTopModal("WTitle");
    widgets.HideTopModal();
    widgets.HideModal("WOptions");
    widgets.HideModalList();
    EXPECT_EQ(widgets.TopModal(), "");
    EXPECT_FALSE(widgets.IsModal("WOptions"));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

// With the options window loaded: a widget is set and read by name, a missing one is skipped,
// and the modal stack answers for its forms.
TEST(GameHost, WidgetsByNameAndTheModalStack) {
    TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
    engine.InterfaceEngine->SetGraphic(std::make_shared<testing::TNullGraphic>());
    engine.InterfaceEngine->SetGameForm(&engine);
    engine.InterfaceEngine->LoadFromFile(std::string(ZEL_FIXTURES_DIR) + "/game/options.li");
    IHostWidgets& widgets = engine.Host.Widgets();
    EXPECT_TRUE(widgets.Exists("WOptions_CBFullScreen"));
    widgets.Set("WOptions_CBFullScreen", "Checked", "True");
    EXPECT_TRUE(widgets.Get("WOptions_CBFullScreen", "Checked").ToBoolean());
    widgets.Set("WOptions_CBFullScreen", "Checked", "False");
    EXPECT_FALSE(widgets.Get("WOptions_CBFullScreen", "Checked").ToBoolean());
    const std::size_t errors = log.Errors().size();
    widgets.Set("WOptions_NoSuchBox", "Checked", "True");
    EXPECT_TRUE(widgets.Get("WOptions_NoSuchBox", "Checked").IsNull());
    EXPECT_FALSE(widgets.Exists("WOptions_NoSuchBox"));
    EXPECT_EQ(log.Errors().size(), errors);
    widgets.ShowModal("WOptions");
    EXPECT_EQ(widgets.TopModal(), "WOptions");
    EXPECT_TRUE(widgets.IsModal("WOptions"));
    widgets.HideTopModal();
    EXPECT_EQ(widgets.TopModal(), "");
    EXPECT_FALSE(widgets.IsModal("WOptions"));
    // A handler nothing publishes keeps the toolkit's line.
    widgets.RunHandler("WNothing_BNone_MouseUp");
    const std::vector<std::string> hints = log.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), "WNothing_BNone_MouseUp - not found"), hints.end());
    engine.InterfaceEngine->Clear();
}

// Surfaces and effect lists are the surface engine's; without it the call raises the engine error
// that the calling operation's guard logs.
TEST(GameHost, SurfacesAndEffectListsOfTheSurfaceEngine) {
    TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    EXPECT_THROW(engine.Host.Drawing().SurfaceExists("Pers_shadow.png"), EZelError);
    EXPECT_THROW(engine.Host.Effects().HasList("Coins"), EZelError);
    engine.SurfaceEngine = std::make_unique<TZelSurfaceEngine>();
    engine.SurfaceEngine->CreateSurface("Pers_shadow.png", 64, 18, "", 0, true, 255);
    IHostDrawing& drawing = engine.Host.Drawing();
    EXPECT_TRUE(drawing.SurfaceExists("Pers_shadow.png"));
    EXPECT_EQ(drawing.SurfaceSize("Pers_shadow.png"), (TSize{64, 18}));
    EXPECT_FALSE(drawing.SurfaceExists("Other.png"));
    EXPECT_EQ(drawing.SurfaceSize("Other.png"), (TSize{0, 0}));
    IHostEffects& effects = engine.Host.Effects();
    EXPECT_FALSE(effects.HasList("Coins"));
    effects.AddList("Coins");
    EXPECT_TRUE(effects.HasList("Coins"));
    EXPECT_FALSE(effects.Present("Coins", "efCustomerHeart-05.xml"));
    effects.DeleteList("Coins");
    EXPECT_FALSE(effects.HasList("Coins"));
    EXPECT_TRUE(log.Errors().empty());
}

// A copy with alpha leaves the source's colour and alpha in the target's rectangle and the
// target's own pixels elsewhere; the source keeps its planes.
TEST(GameHost, CopyWithAlphaCopiesColourAndAlpha) {
    TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    engine.SurfaceEngine = std::make_unique<TZelSurfaceEngine>();
    TZelSurfaceEngine& surfaces = *engine.SurfaceEngine;
    surfaces.CreateSurface("Full.png", 6, 3, "", 0, true, 0);
    TZelSurface& full = *surfaces.FindSurface("Full.png");
    for (std::size_t i = 0; i < full.Pixels.size(); ++i) {
        full.Pixels[i] = static_cast<std::uint8_t>(10 + i);
        (*full.Alpha)[i] = static_cast<std::uint8_t>(i / 3 * 12);  // one alpha a pixel
    }
    const TPlane colours = full.Pixels;
    const TPlane alphas = *full.Alpha;
    surfaces.CreateSurface("Bar", 5, 3, "", 0, true, 0);
    engine.Host.Drawing().CopyWithAlpha("Full.png", "Bar", TRect{0, 0, 4, 3}, TPoint{1, 0});
    const TZelSurface& bar = *surfaces.FindSurface("Bar");
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                const std::size_t at = static_cast<std::size_t>(y * 5 + x) * 3 + c;
                const std::size_t from = static_cast<std::size_t>(y * 6 + x - 1) * 3 + c;
                EXPECT_EQ(bar.Pixels[at], x == 0 ? 0 : colours[from]);
                EXPECT_EQ((*bar.Alpha)[at], x == 0 ? 0 : alphas[from]);
            }
    EXPECT_EQ(full.Pixels, colours);
    EXPECT_EQ(*full.Alpha, alphas);
    // No instance, no particle; no players holder, the missing key's -1.
    engine.Host.Effects().AddList("Coins");
    EXPECT_FALSE(engine.Host.Effects().FirstParticle("Coins", "efMoney0").has_value());
    EXPECT_EQ(engine.Host.Shell().ProfileInteger("Skills", 10), -1);
    EXPECT_TRUE(log.Errors().empty());
}

#if defined(ZEL_CONTENT_SOURCE_DIR)
// The money pop-up's effect of the game's content: its first particle, where the game draws the
// amount, rises 60 pixels from the instance's place and fades from 1 to 0 over 1.5 seconds.
TEST(GameHost, TheMoneyEffectsFirstParticleRisesAndFades) {
    TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    engine.SurfaceEngine = std::make_unique<TZelSurfaceEngine>();
    engine.SurfaceEngine->LoadEffectFromFile(
        "efCustomerMoney.xml",
        std::string(ZEL_CONTENT_SOURCE_DIR) + "/game/Data/Effects/efCustomerMoney.xml");
    IHostEffects& effects = engine.Host.Effects();
    effects.AddList("Coins");
    effects.Add("Coins", "efMoney0", "efCustomerMoney.xml", 10000, TPoint{300, 240});
    effects.SetSystemResource("Coins", "efMoney0", 0, "OneByte");
    struct TCase {
        TTick Now;
        double Y;
        double Alpha;
    };
    for (const TCase& c : {TCase{10000, 240, 1}, TCase{10750, 210, 0.5}, TCase{11350, 186, 0.1}}) {
        SCOPED_TRACE(c.Now);
        effects.Update("Coins", c.Now);
        const std::optional<TParticleSpot> spot = effects.FirstParticle("Coins", "efMoney0");
        ASSERT_TRUE(spot.has_value());
        EXPECT_NEAR(spot->X, 300, 1e-3);
        EXPECT_NEAR(spot->Y, c.Y, 1e-3);
        EXPECT_NEAR(spot->Alpha, c.Alpha, 1e-3);
    }
    effects.Update("Coins", 11600);
    EXPECT_FALSE(effects.Present("Coins", "efMoney0"));
    EXPECT_TRUE(log.Errors().empty());
}
#endif

// Time, the shell's values and the trace are the window's own.
TEST(GameHost, TimeShellAndTraceAreTheWindows) {
    TFakeClock clock{5000};
    SetClock(&clock);
    TZelGameEngine engine(TGamePlatform{}, TGameFolders{});
    engine.CurrentTick = 4200;
    EXPECT_EQ(engine.Host.Time().FrameTick(), 4200);
    EXPECT_EQ(engine.Host.Time().SystemTick(), 5000);
    clock.Advance(30);
    EXPECT_EQ(engine.Host.Time().SystemTick(), 5030);
    EXPECT_EQ(engine.Host.Time().FrameTick(), 4200);
    engine.Input.MousePos = TPoint{12, 34};
    EXPECT_EQ(engine.Host.Shell().MousePos().X, 12);
    EXPECT_EQ(engine.Host.Shell().MousePos().Y, 34);
    engine.Params.PersDelay = 4500;
    EXPECT_EQ(engine.Host.Shell().Params().PersDelay, 4500);
    engine.Host.Shell().SetCursor("CursorHand.png", TPoint{-8, -3});
    EXPECT_EQ(engine.CursorPicture, "CursorHand.png");
    EXPECT_EQ(engine.CursorOffset.X, -8);
    EXPECT_EQ(engine.CursorOffset.Y, -3);
    EXPECT_EQ(engine.Host.Trace(), nullptr);
    TTraceProbe probe;
    engine.TraceSink = &probe;
    EXPECT_EQ(engine.Host.Trace(), &probe);
    SetClock(nullptr);
}

}  // namespace
}  // namespace zel
