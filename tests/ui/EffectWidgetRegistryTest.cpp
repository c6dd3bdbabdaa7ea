// An interface effect running a loaded effect of the surface engine's registry, through a drawing
// interface that records the effect calls on their way to the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/ZelGraphic.h"
#include "render/ZelRenderRuntime.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/render/FakeGraphic.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceClasses.h"
#include "ui/ZelInterfaceEffect.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

// Passes every call on to the engine's own interface and records the effect calls, each update
// with what it answered.
class TForwardingGraphic : public IZelGraphic {
public:
    explicit TForwardingGraphic(IZelGraphicPtr Inner) : inner_(std::move(Inner)) {}

    void Draw(const std::string& Picture, std::int32_t X, std::int32_t Y, const std::string& Target,
              std::uint8_t Alpha, const TRect* SrcRect, std::uint32_t Color,
              std::uint8_t ColorAlpha) override {
        inner_->Draw(Picture, X, Y, Target, Alpha, SrcRect, Color, ColorAlpha);
    }
    void DrawRect(const TRect& Rect, bool Filled, const std::string& Target, std::uint32_t Color,
                  std::uint8_t Alpha) override {
        inner_->DrawRect(Rect, Filled, Target, Color, Alpha);
    }
    void DrawLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                  const std::string& Target, std::uint32_t Color, std::uint8_t Alpha) override {
        inner_->DrawLine(X1, Y1, X2, Y2, Target, Color, Alpha);
    }
    void DrawGlyphs(const std::string& Picture, std::span<const TRect> Rects, std::span<const TPoint> Points,
                    const std::string& Target, std::uint32_t Color, std::uint8_t ColorAlpha,
                    std::uint8_t Alpha) override {
        inner_->DrawGlyphs(Picture, Rects, Points, Target, Color, ColorAlpha, Alpha);
    }
    void GetPictureSize(const std::string& Name, std::int32_t& Width, std::int32_t& Height) override {
        inner_->GetPictureSize(Name, Width, Height);
    }
    void GetScreenSize(std::int32_t& Width, std::int32_t& Height) override {
        inner_->GetScreenSize(Width, Height);
    }
    // The engine is asked first because the recorded line carries its answer. ReStartEffect and
    // DrawEffect have no result to wait for, so they record before passing the call on.
    bool UpdateEffect(const std::string& Name, std::uint32_t Time) override {
        const bool finished = inner_->UpdateEffect(Name, Time);
        // The form's own step asks for its effect of no name on every tick.
        if (!Name.empty())
            Calls.push_back("UpdateEffect " + Name + " at " + std::to_string(Time) +
                            (finished ? " finished" : " running"));
        return finished;
    }
    void ReStartEffect(const std::string& Name, std::uint32_t Time) override {
        Calls.push_back("ReStartEffect " + Name + " at " + std::to_string(Time));
        inner_->ReStartEffect(Name, Time);
    }
    void DrawEffect(const std::string& Name, std::int32_t X, std::int32_t Y) override {
        Calls.push_back("DrawEffect " + Name + " " + std::to_string(X) + "," + std::to_string(Y));
        inner_->DrawEffect(Name, X, Y);
    }
    void DrawCorners(const std::string& Picture, std::int32_t X, std::int32_t Y, std::int32_t Width,
                     std::int32_t Height, const std::string& Target, std::uint8_t Alpha, std::uint32_t Color,
                     std::uint8_t ColorAlpha) override {
        inner_->DrawCorners(Picture, X, Y, Width, Height, Target, Alpha, Color, ColorAlpha);
    }
    void CreateSurface(const std::string& Name, std::int32_t Width, std::int32_t Height,
                       const std::string& Source, std::int32_t Tag, bool WithAlpha,
                       std::uint8_t AlphaFill) override {
        inner_->CreateSurface(Name, Width, Height, Source, Tag, WithAlpha, AlphaFill);
    }
    void DrawPictureWithAlpha(const std::string& Picture, const std::string& Target, std::int32_t X,
                              std::int32_t Y, std::uint8_t Alpha, std::uint32_t Color,
                              std::uint8_t ColorAlpha) override {
        inner_->DrawPictureWithAlpha(Picture, Target, X, Y, Alpha, Color, ColorAlpha);
    }
    void SetResourceForEffect(const std::string& EffectName, const std::string& Key,
                              const std::string& Resource) override {
        inner_->SetResourceForEffect(EffectName, Key, Resource);
    }

    Lines TakeCalls() { return std::exchange(Calls, {}); }
    Lines Calls;

private:
    IZelGraphicPtr inner_;
};

// The member order matters: graphic is built from surfaces.Methods, so surfaces has to be
// constructed before it, and the engine comes last so that it is destroyed before the interface
// and surfaces its widgets draw on.
class EffectWidgetRegistry : public ::testing::Test {
protected:
    EffectWidgetRegistry() {
        RegisterInterfaceClasses(log.Runtime().Classes());
        surfaces.CreateSurface("MemorySurface", 800, 600, "", 0, false, 0);
        // The coin of the path effect: a red 4 x 4 picture.
        surfaces.CreateSurface("coin.png", 4, 4, "", 0, true, 255);
        TZelSurface& coin = *surfaces.FindSurface("coin.png");
        // Writes 255 to bytes 0, 3, 6 and so on, the first of the three bytes that Lit also counts
        // per pixel. A black coin would leave no trace, since Lit finds pixels by their not being
        // zero.
        for (std::size_t i = 0; i < coin.Pixels.size(); i += 3) coin.Pixels[i] = 255;
        // The effect is loaded under the name that the test later writes to ZelEffectName; the two
        // have to match for the widget to find it.
        surfaces.LoadEffectFromFile("efPath.xml", std::string(ZEL_FIXTURES_DIR) + "/effects/efPath.xml");
        surfaces.Methods->DefaultTarget = "MemorySurface";
        engine.SetGraphic(graphic);
    }
    // Removes the widgets while the log, surfaces and drawing interface all still exist, instead
    // of leaving it to member destruction.
    ~EffectWidgetRegistry() override { engine.Clear(); }

    // The pixels of the frame surface that are not black.
    std::vector<TPoint> Lit() const {
        const TZelSurface& s = *surfaces.FindSurface("MemorySurface");
        std::vector<TPoint> lit;
        for (std::int32_t y = 0; y < s.Height; ++y)
            for (std::int32_t x = 0; x < s.Width; ++x) {
                // Rows lie one after another at three bytes a pixel: in the 800 wide frame, (100,
                // 410) begins at (410 * 800 + 100) * 3 = 984300. The cast comes before the
                // multiplication, so the product is worked out in size_t.
                const std::size_t at = (static_cast<std::size_t>(y) * s.Width + x) * 3;
                if (s.Pixels[at] || s.Pixels[at + 1] || s.Pixels[at + 2]) lit.push_back({x, y});
            }
        return lit;
    }
    // The surface is blanked first so that Lit shows this frame alone, and the update precedes the
    // drawing so that a widget whose effect ends in this tick is not drawn by it.
    void Frame(std::uint32_t Time) {
        surfaces.FillSurfaceByValue("MemorySurface", 0);
        engine.UpDateObjects(Time);
        engine.Draw();
    }

    testing::TCapturedLogIn<TZelRenderRuntime> log;
    TZelSurfaceEngine surfaces;
    std::shared_ptr<TForwardingGraphic> graphic = std::make_shared<TForwardingGraphic>(surfaces.Methods);
    TZelInterfaceEngine engine;
};

// Time counts from the first tick, not from the moment Run is written: the restart happens at
// 1000, so 1600 is 600 ms into the run and 2200 is exactly its 1200 ms end.
TEST_F(EffectWidgetRegistry, ARunPlaysTheLoadedEffectOnceOnTheFrame) {
    ASSERT_GE(surfaces.GetEffectIndex("efPath.xml"), 0);
    engine.AddObject("W", "", "TZelForm");
    engine.AddObject("Coin", "W", "TZelInterfaceEffect");
    ASSERT_TRUE(engine.SetObjectProperty("W", "Width", "800"));
    ASSERT_TRUE(engine.SetObjectProperty("W", "Height", "600"));
    // Run goes in last, after the effect name and position it will use, and with AutoRun already
    // false, so the start that follows comes from Run.
    for (const auto& [prop, value] :
         std::vector<std::pair<std::string, std::string>>{{"Left", "10"},
                                                          {"Top", "20"},
                                                          {"Visible", "true"},
                                                          {"ZelEffectName", "efPath.xml"},
                                                          {"AutoRun", "false"},
                                                          {"Run", "true"}})
        ASSERT_TRUE(engine.SetObjectProperty("Coin", prop, value)) << prop;
    engine.SetParents();
    dynamic_cast<TZelForm&>(*engine.GetObjectByName("W")).CollectChildren();
    engine.ShowModal("W");

    Frame(1000);
    // The coin starts at (100, 400) of the effect, drawn at the widget's screen position.
    const std::vector<TPoint> lit = Lit();
    ASSERT_FALSE(lit.empty());
    // Widget position (10, 20) plus the effect's (100, 400) gives (110, 420). The bounds allow ten
    // pixels to either side of it, so the check fixes the place without depending on how the 4 x 4
    // picture is anchored.
    for (const TPoint& p : lit) {
        EXPECT_GE(p.X, 100) << p.X;
        EXPECT_LT(p.X, 120) << p.X;
        EXPECT_GE(p.Y, 410) << p.Y;
        EXPECT_LT(p.Y, 430) << p.Y;
    }
    Frame(1600);
    // Its lifetime of 1.2 s ends the run: the widget stops and draws nothing more.
    Frame(2200);
    EXPECT_TRUE(Lit().empty());
    // A tick after the end: the list below has no entry for 2300, which shows that the widget no
    // longer asks the engine for the effect at all.
    Frame(2300);
    // The update at 2200 reports the end and has no DrawEffect after it, so three updates go with
    // two draws.
    EXPECT_EQ(graphic->TakeCalls(),
              (Lines{"ReStartEffect efPath.xml at 1000", "UpdateEffect efPath.xml at 1000 running",
                     "DrawEffect efPath.xml 10,20", "UpdateEffect efPath.xml at 1600 running",
                     "DrawEffect efPath.xml 10,20", "UpdateEffect efPath.xml at 2200 finished"}));
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace zel
