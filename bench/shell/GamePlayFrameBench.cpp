// One whole frame of the working day as the game window's draw handler composes it on a real
// surface engine: the background, the street, the door and decorations, the depth-ordered shop
// with N standing customers (their hearts and wish pictograms on), the coins' effects, the game
// window "WGame" with its panel, clock and buttons, and the layers over the window (the interface
// ticked first, as the frame loop does). Each row is a paired ratio to the floor, a memcpy of one
// 800 x 600 24-bit frame ("x_floor" median, "_lo" and "_hi" spread); the last row gives the cost
// of one more customer from the frames with 16 and 64 customers measured in pairs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "game/play/GameDrawShared.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelFiles.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/game/ShopFixture.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel {
namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 3;
constexpr TTick kNow = 100000;

struct TPictureBlock {
    const char* Name;
    std::int32_t Width;
    std::int32_t Height;
    std::uint8_t R, G, B;
};

// The pictures of the frame: plain blocks, the customers' and the plant's every sixth pixel clear.
constexpr TPictureBlock kPictures[]{
    {"BackGround", 800, 600, 200, 180, 170}, {"Shop2_D1.png", 160, 150, 150, 96, 60},
    {"Plant.png", 60, 90, 60, 140, 60},      {"Mirror.png", 60, 90, 170, 210, 230},
    {"HeartFull.png", 24, 24, 255, 0, 0},    {"HeartEmpty.png", 24, 24, 128, 128, 128},
    {"Station.png", 120, 90, 120, 80, 60},   {"Customer.png", 60, 160, 240, 200, 180},
    {"Pictogram.png", 32, 32, 20, 20, 200},  {"Panel.png", 800, 60, 90, 40, 110},
    {"Clock1.png", 60, 60, 230, 230, 230},   {"Button.png", 90, 30, 40, 120, 40},
};

// A widget of the game window: a label showing a picture.
struct TWindowLabel {
    const char* Name;
    const char* Picture;
    std::int32_t Left, Top, Width, Height;
};

constexpr TWindowLabel kLabels[]{
    {"WGame_LPanel", "Panel.png", 0, 0, 800, 60},
    {"WGame_TFStandart_LClock", "Clock1.png", 20, 0, 60, 60},
    {"WGame_BMenu", "Button.png", 700, 15, 90, 30},
};

// A wish pictogram bobbing over its customer, as the game's own wish effect does.
constexpr const char* kPictogramEffect = R"(<?xml version="1.0" encoding="utf-8"?>
<ParticleEffect Name="PictogramMove">
	<Functions>
		<Function Name="FBob" Dim="2" Type="piecewise">
			<Script>Set Linear; Path (0,0) -- "0.6" (0,-4) -- "0.6" (0,0); Ending Loop;</Script>
		</Function>
	</Functions>
	<Morphs>
		<Morph Name="MBob" Dim="2"><Functions><Function Name="FBob"/></Functions></Morph>
	</Morphs>
	<Particles>
		<Particle Name="Pictogram"><Parameter Name="Position" Dim="2" Morph="MBob"/></Particle>
	</Particles>
	<ParticleSystems>
		<ParticleSystem Name="Pictograms" Template="Pictogram">
			<InitParticles>1</InitParticles>
			<Resource>Pictogram.png</Resource>
		</ParticleSystem>
	</ParticleSystems>
</ParticleEffect>
)";

// The toolkit's runtime, which registers the widget classes, once for the whole program; its log
// is discarded.
void EnsureRuntime() {
    static const TZelUIRuntime runtime([] {
        TZelRuntimeSetup setup;
        setup.Log = TRuntimeLog::Discard;
        return setup;
    }());
}

class TGamePlayFrame {
public:
    explicit TGamePlayFrame(std::int32_t N) {
        EnsureRuntime();
        engine_.Game = std::make_unique<TGame>();
        engine_.SurfaceEngine = std::make_unique<TZelSurfaceEngine>(TCPUInfo{});
        engine_.InterfaceEngine = std::make_unique<TZelInterfaceEngine>();
        engine_.SurfaceEngine->Methods->DefaultTarget = "MemorySurface";
        engine_.InterfaceEngine->SetGraphic(engine_.SurfaceEngine->Methods);
        engine_.FillArrayOfAdressMetods();
        engine_.CurrentTick = kNow;
        TZelSurfaceEngine& surfaces = *engine_.SurfaceEngine;
        surfaces.CreateSurface("MemorySurface", 800, 600, "", 0, false, 0);
        for (const TPictureBlock& block : kPictures) Block(block);
        for (const char* name : {"Customer.png", "Plant.png"}) {
            TZelSurface& surface = *surfaces.FindSurface(name);
            for (std::size_t i = 0; i < surface.Alpha->size(); i += 6) (*surface.Alpha)[i] = 0;
        }
        TZelInterfaceEngine& ui = *engine_.InterfaceEngine;
        ui.AddObject("WGame", "", "TZelForm");
        ui.SetObjectProperty("WGame", "Width", "800");
        ui.SetObjectProperty("WGame", "Height", "600");
        for (const TWindowLabel& label : kLabels) {
            ui.AddObject(label.Name, "WGame", "TZelLabel");
            ui.SetObjectProperty(label.Name, "Visible", "true");
            for (const char* property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
                ui.SetObjectProperty(label.Name, property, label.Picture);
            ui.SetObjectProperty(label.Name, "Left", std::to_string(label.Left));
            ui.SetObjectProperty(label.Name, "Top", std::to_string(label.Top));
            ui.SetObjectProperty(label.Name, "Width", std::to_string(label.Width));
            ui.SetObjectProperty(label.Name, "Height", std::to_string(label.Height));
        }
        ui.SetParents();
        dynamic_cast<TZelForm&>(*ui.GetObjectByName("WGame")).CollectChildren();
        ui.ShowModal("WGame");
        ui.UpDateObjects(kNow);
        IHostEffects& effects = engine_.Host.Effects();
        for (const char* list : {"Basic", "Coins", "High"}) effects.AddList(list);
        const std::filesystem::path effect = std::filesystem::temp_directory_path() /
                                             ("quenlow_frame_bench_" + std::to_string(::getpid()) + ".xml");
        WriteWholeFile(effect.string(), kPictogramEffect);
        surfaces.LoadEffectFromFile("efPictogramMove.xml", effect.string());
        std::filesystem::remove(effect);
        TGame& game = *engine_.Game;
        game.Shell.GameState = TGameState::GamePlay;
        game.Progress.Player.CurrentEpisod = 2;
        TGameEpisode& scene = game.Scene;
        scene.DoorsPos = {370, 420};
        scene.DoorSize = {80, 150};
        scene.DoorOpenWidth = 1.0;
        scene.Pictures = {{"Plant.png", 280, 180, 60, 90}, {"Mirror.png", 500, 170, 60, 90}};
        scene.Zones = {testing::MakeZone(1, ztBegin, 0, 0, {340, 500}),
                       testing::MakeZone(2, ztKabinka, 1, 1, {140, 200}),
                       testing::MakeZone(3, ztHat, 2, 2, {540, 200}),
                       testing::MakeZone(4, ztKassa, 3, 3, {340, 400})};
        for (TZones& zone : scene.Zones) zone.Picture = "Station.png";
        game.Day.HeartSizes[kHeartFullIndex] = TSize{24, 24};
        game.Day.HeartSizes[kHeartEmptyIndex] = TSize{24, 24};
        TPersonType type = testing::MakeCustomerType("Rosalind", 150, 100, 4);
        type.DeltaBetweenHeart = 26;
        game.Catalogue.PersonTypes = {type};
        for (std::int32_t i = 0; i < N; ++i) {
            tPerson person;
            person.Graph = 1;
            person.X = 60 + (i * 37) % 680;
            person.Y = 200 + (i * 53) % 380;
            person.TargetZone = 1;
            person.InService = 1;
            person.MaxHearts = 4;
            person.Hearts = 3;
            person.Patience = 5;
            person.Picture = "Customer.png";
            person.PictureWidth = 60;
            person.PictureHeight = 160;
            // Each customer's wish pictogram plays in its own list.
            person.EffectList = "Effects" + std::to_string(i);
            person.PictogramEffect = "Pictogram" + std::to_string(i);
            effects.AddList(person.EffectList);
            effects.Add(person.EffectList, person.PictogramEffect, "efPictogramMove.xml", kNow - 1000,
                        TPoint{person.X, person.Y - 180});
            game.People.Persons.push_back(person);
        }
    }
    ~TGamePlayFrame() { engine_.InterfaceEngine->Clear(); }
    TGamePlayFrame(const TGamePlayFrame&) = delete;
    TGamePlayFrame& operator=(const TGamePlayFrame&) = delete;

    // The interface ticked, as the frame loop does before each frame, then the draw handler.
    void Frame() {
        engine_.InterfaceEngine->UpDateObjects(kNow);
        engine_.ExecMethod(TStateHandlerKind::DrawMemorySurface);
    }

private:
    void Block(const TPictureBlock& B) {
        TZelSurfaceEngine& surfaces = *engine_.SurfaceEngine;
        surfaces.CreateSurface(B.Name, B.Width, B.Height, "", 0, true, 255);
        TZelSurface& s = *surfaces.FindSurface(B.Name);
        for (std::size_t i = 0; i < s.Pixels.size(); i += 3) {
            s.Pixels[i] = B.R;
            s.Pixels[i + 1] = B.G;
            s.Pixels[i + 2] = B.B;
        }
    }

    TZelGameEngine engine_{TGamePlatform{}, TGameFolders{}};
};

void BM_GamePlayFrame(benchmark::State& state) {
    TGamePlayFrame scene(static_cast<std::int32_t>(state.range(0)));
    std::vector<std::uint8_t> from(kFrameBytes, 7), to(kFrameBytes);
    const auto frame = [&] { scene.Frame(); };
    const auto floor = [&] { std::memcpy(to.data(), from.data(), kFrameBytes); };
    for (auto _ : state) {
        const bench::TPairedRatio r = bench::PairedRatio(frame, floor);
        state.counters["ms/frame"] = r.OursSeconds * 1e3;
        state.counters["x_floor"] = r.Median;
        state.counters["x_floor_lo"] = r.Low;
        state.counters["x_floor_hi"] = r.High;
        state.SetIterationTime(r.OursSeconds);
    }
}
BENCHMARK(BM_GamePlayFrame)->Arg(4)->Arg(16)->Arg(64)->UseManualTime()->Iterations(3);

// One more customer: (time at 64 - time at 16) / 48, both measured in the same paired repetitions.
void BM_GamePlayFrame_PerCustomer(benchmark::State& state) {
    TGamePlayFrame few(16);
    TGamePlayFrame many(64);
    const auto small = [&] { few.Frame(); };
    const auto large = [&] { many.Frame(); };
    for (auto _ : state) {
        const bench::TPairedRatio r = bench::PairedRatio(large, small);
        const double perCustomer = (r.OursSeconds - r.TheirsSeconds) / 48;
        state.counters["us/customer"] = perCustomer * 1e6;
        state.counters["x_16"] = r.Median;
        state.SetIterationTime(perCustomer > 0 ? perCustomer : 1e-9);
    }
}
BENCHMARK(BM_GamePlayFrame_PerCustomer)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace zel
