// The shop floor's frame on the tiny shop of the tests with a real surface engine: the background
// copied onto "MemorySurface", the street pass, the door and decorations, the depth-ordered pass
// over the four stations and N standing customers with their hearts, and the carried customers,
// as the GamePlay frame draws them (the interface and the effect lists, kept by the recording
// host, are not drawn). Each row is a paired ratio to the floor, a memcpy of one 800 x 600 24-bit
// frame ("x_floor" median, "_lo" and "_hi" spread); the last row gives the cost of one more
// customer from the times of 16 and 64 customers measured in pairs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "game/play/GameDrawPeople.h"
#include "game/play/GameDrawShared.h"
#include "game/play/GameFloorFrame.h"
#include "tests/game/FloorCanvas.h"
#include "tests/game/ShopFixture.h"

namespace zel {
namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 3;

// The shop with N customers seated at the entrance and the pictures of everything drawn.
struct TFloorScene {
    explicit TFloorScene(std::int32_t N) {
        shop.Host.Recording = false;
        shop.Host.Frame = 100000;
        shop.Game.Progress.Player.CurrentEpisod = 2;
        shop.Game.Scene.DoorsPos = {370, 420};
        shop.Game.Scene.DoorSize = {80, 150};
        shop.Game.Scene.DoorOpenWidth = 1.0;
        shop.Game.Scene.Pictures = {{"Plant.png", 280, 180, 60, 90}, {"Mirror.png", 500, 170, 60, 90}};
        canvas.Picture("BackGround", 800, 600, {200, 180, 170});
        canvas.Picture("Shop2_D1.png", 160, 150, {150, 96, 60});
        canvas.Picture("Plant.png", 60, 90, {60, 140, 60});
        canvas.Picture("Mirror.png", 60, 90, {170, 210, 230});
        canvas.Picture("HeartFull.png", 24, 24, {255, 0, 0});
        canvas.Picture("HeartEmpty.png", 24, 24, {128, 128, 128});
        shop.Game.Day.HeartSizes[kHeartFullIndex] = TSize{24, 24};
        shop.Game.Day.HeartSizes[kHeartEmptyIndex] = TSize{24, 24};
        for (const TZones& zone : shop.Game.Scene.Zones) canvas.Picture(zone.Picture, 120, 90, {120, 80, 60});
        canvas.Picture("Customer.png", 60, 160, {240, 200, 180});
        // Half of each picture transparent: the blend works on every pixel of its alpha.
        for (const char* name : {"Customer.png", "Plant.png"}) {
            TZelSurface& surface = *canvas.Engine->FindSurface(name);
            for (std::size_t i = 0; i < surface.Alpha->size(); i += 6) (*surface.Alpha)[i] = 0;
        }
        shop.Game.Catalogue.PersonTypes[0].DeltaBetweenHeart = 26;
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
            person.EffectList = "Effects" + std::to_string(i);
            person.PictogramEffect = "efPictogramMove0";
            shop.Game.People.Persons.push_back(person);
        }
    }

    void Frame() {
        const TPlay play = shop.Play();
        TGame& game = shop.Game;
        canvas.Engine->MoveBits("BackGround", "MemorySurface");
        DrawLift(play, "MemorySurface");
        DrawPersons(play, "MemorySurface", 0, game.People.Persons, game.Scene.Zones, -1, false, true, true);
        DrawDoorAndPictures(play, "MemorySurface");
        DrawPersonsAndZones(play, "MemorySurface", game.People.Persons, game.Scene.Zones);
        DrawPersonUnderMouse(play, "MemorySurface", game.People.Persons, game.Scene.Zones);
    }

    testing::TShopFixture shop;
    testing::TFloorCanvas canvas{shop.Host};
};

void BM_FloorFrame(benchmark::State& state) {
    TFloorScene scene(static_cast<std::int32_t>(state.range(0)));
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
BENCHMARK(BM_FloorFrame)->Arg(4)->Arg(16)->Arg(64)->UseManualTime()->Iterations(3);

// One more customer: (time at 64 - time at 16) / 48, both measured in the same paired repetitions.
void BM_FloorFrame_PerCustomer(benchmark::State& state) {
    TFloorScene few(16);
    TFloorScene many(64);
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
BENCHMARK(BM_FloorFrame_PerCustomer)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace zel
