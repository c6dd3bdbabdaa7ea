// The frames of the screens over the shop, composed by the game window's draw handlers on a real
// surface engine: the working day, the game menu with the prizes room, the game-over window and
// the instructions window's closing animation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/shell/ZelGameEngine.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/FloorCanvas.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

using testing::TPixel;

// Three flat colours that differ from one another, so a single probed pixel tells which layer lies
// on top at that point.
constexpr TPixel kGround{50, 50, 50};
constexpr TPixel kStation{0, 0, 255};
constexpr TPixel kCustomer{255, 0, 0};

// Holds an engine with one station and one customer over a plain background. A test adds the
// surfaces or windows its case needs, composes a frame with Draw and reads single pixels back with
// Probe.
class FloorFrameHandlers : public ::testing::Test {
protected:
    FloorFrameHandlers() {
        engine.Game = std::make_unique<TGame>();
        engine.SurfaceEngine = std::make_unique<TZelSurfaceEngine>(TCPUInfo{});
        engine.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        engine.FillArrayOfAdressMetods();
        engine.CurrentTick = 100000;
        TZelSurfaceEngine& surfaces = *engine.SurfaceEngine;
        // Draw composes into this surface and Probe reads it, so it must exist before either is
        // called.
        surfaces.CreateSurface("MemorySurface", 800, 600, "", 0, false, 0);
        Solid("BackGround", 800, 600, kGround);
        Solid("Station.png", 120, 90, kStation);
        Solid("Customer.png", 40, 100, kCustomer);
        TGame& game = *engine.Game;
        TZones station = testing::MakeZone(3, ztHat, 0, 0, {100, 100});
        station.Picture = "Station.png";
        game.Scene.Zones = {station};
        tPerson customer;
        // The tests look for the customer at (400, 250), 50 px above this Y, so its picture has to
        // reach upwards from the position.
        customer.Graph = 1;
        customer.X = 400;
        customer.Y = 300;
        customer.Picture = "Customer.png";
        customer.PictureWidth = 40;
        customer.PictureHeight = 100;
        game.People.Persons = {customer};
        game.Catalogue.PersonTypes = {testing::MakeCustomerType("Rosalind", 150, 100, 3)};
    }
    // Runs before the members are destroyed, so the windows added by Show go while the engine and
    // the log still exist.
    ~FloorFrameHandlers() override { engine.InterfaceEngine->Clear(); }

    // Registers a one-colour surface under a picture's name, so drawing by that name needs no
    // image file. The loop takes the buffer as unbroken R, G, B triples, which holds only while
    // rows carry no padding.
    void Solid(const std::string& Name, std::int32_t W, std::int32_t H, TPixel Colour) {
        TZelSurfaceEngine& surfaces = *engine.SurfaceEngine;
        surfaces.CreateSurface(Name, W, H, "", 0, false, 0);
        TZelSurface& s = *surfaces.FindSurface(Name);
        for (std::size_t i = 0; i < s.Pixels.size(); i += 3) {
            s.Pixels[i] = Colour.R;
            s.Pixels[i + 1] = Colour.G;
            s.Pixels[i + 2] = Colour.B;
        }
    }
    // X and Y must lie inside the frame, as nothing checks them. With rows of 2400 bytes, (150,
    // 150) is read at 150 x 2400 + 150 x 3 = 360450.
    TPixel Probe(std::int32_t X, std::int32_t Y) const {
        const TZelSurface& frame = *engine.SurfaceEngine->FindSurface("MemorySurface");
        const std::size_t at =
            static_cast<std::size_t>(Y) * frame.RowBytes() + static_cast<std::size_t>(X) * 3;
        return {frame.Pixels[at], frame.Pixels[at + 1], frame.Pixels[at + 2]};
    }
    // The window stays up for every later Draw of the test; a second Show adds to the first.
    void Show(const std::string& Form) {
        engine.InterfaceEngine->AddObject(Form, "", "TZelForm");
        engine.InterfaceEngine->ShowModal(Form);
    }
    // The state picks the handler, so it is set first. The frame is not cleared here: what a
    // handler leaves undrawn keeps its old pixels.
    void Draw(TGameState State) {
        engine.Game->Shell.GameState = State;
        engine.ExecMethod(TStateHandlerKind::DrawMemorySurface);
    }

    // Declared before the engine, so it is built earlier and destroyed later, and covers the
    // engine's whole life.
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TZelGameEngine engine{TGamePlatform{}, TGameFolders{}};
};

TEST_F(FloorFrameHandlers, TheWorkingDayShowsTheShopOverItsBackground) {
    Draw(TGameState::GamePlay);
    EXPECT_EQ(Probe(10, 10), kGround);
    EXPECT_EQ(Probe(150, 150), kStation);
    EXPECT_EQ(Probe(400, 250), kCustomer);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FloorFrameHandlers, TheClosingInstructionsShowOnlyTheirSnapshotAndAnimation) {
    TZelSurfaceEngine& surfaces = *engine.SurfaceEngine;
    surfaces.LoadEffectFromFile("efSpin.xml", std::string(ZEL_FIXTURES_DIR) + "/effects/efSpin.xml");
    surfaces.AddEffectList("Demo2");
    surfaces.AddEffectToList("efCloseSelect.xml", "Demo2", "efSpin.xml", 0, 0, 0);
    // Stops here if the effect is not in the list, since the probes below would then fail for a
    // misleading reason.
    ASSERT_NE(surfaces.GetEffectFromList("efCloseSelect.xml", "Demo2"), nullptr);
    // The state stays GamePlay, as in the working day; the effect and this snapshot are what
    // changes the frame.
    Solid("OpenSelectBack", 800, 600, {1, 2, 3});
    Draw(TGameState::GamePlay);
    EXPECT_EQ(Probe(150, 150), (TPixel{1, 2, 3}));
    EXPECT_EQ(Probe(400, 250), (TPixel{1, 2, 3}));
}

TEST_F(FloorFrameHandlers, ThePrizesRoomHidesTheShopUnderItsBackground) {
    Solid("DecorationsBack.jpg", 800, 600, {0, 255, 0});
    // Only 20 px square, so (5, 5) shows it while the other two probes fall on the background.
    Solid("DecorationsTop.png", 20, 20, {255, 255, 0});
    // The menu alone leaves the shop visible, which proves that the second window is what hides
    // it.
    Show("WGameMenu");
    Draw(TGameState::Menu);
    EXPECT_EQ(Probe(150, 150), kStation);
    EXPECT_EQ(Probe(400, 250), kCustomer);
    Show("WDecorations");
    Draw(TGameState::Menu);
    EXPECT_EQ(Probe(150, 150), (TPixel{0, 255, 0}));
    EXPECT_EQ(Probe(400, 250), (TPixel{0, 255, 0}));
    EXPECT_EQ(Probe(5, 5), (TPixel{255, 255, 0}));
}

TEST_F(FloorFrameHandlers, TheGameOverWindowOfAMiniGameLeavesTheShopOut) {
    Draw(TGameState::Lose);
    EXPECT_EQ(Probe(150, 150), kStation);
    // Overwrites the shop drawn just before; any 9 still there after the next Draw was left
    // untouched, the background's corner at (10, 10) included.
    engine.SurfaceEngine->FillSurfaceByValue("MemorySurface", 9);
    engine.Game->Shell.PrevGameState = TGameState::MiniGame;
    Draw(TGameState::Lose);
    EXPECT_EQ(Probe(10, 10), (TPixel{9, 9, 9}));
    EXPECT_EQ(Probe(150, 150), (TPixel{9, 9, 9}));
}

}  // namespace
}  // namespace zel
