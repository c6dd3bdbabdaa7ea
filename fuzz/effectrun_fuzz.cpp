// Runs arbitrary bytes as an effect file: read, then started, initialised, advanced and drawn for a
// few frames at times taken from the input's last bytes, onto a frame with every system's picture
// made. Nothing may crash, hang or leak, whatever graph of morphs or number of particles the file
// asks for within the reader's limits; libFuzzer's time limit per input catches a slow one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzEffects.h"
#include "fuzz/FuzzReader.h"
#include "fuzz/FuzzSetUp.h"
#include "render/ZelFXDraw.h"
#include "render/ZelSurfaceEngine.h"

namespace {

constexpr std::size_t kScheduleBytes = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::fuzzing::PrepareInput();
    if (size < kScheduleBytes) return 0;
    const std::size_t fileSize = size - kScheduleBytes;
    zel::TZelParticleEffect effect;
    if (!zel::fuzzing::LoadEffect(data, fileSize, effect)) return 0;
    if (!zel::fuzzing::RunsWithin(effect, 6, 4'000'000)) return 0;

    // Mostly frames a few milliseconds apart; sometimes a jump or a step back.
    TFuzzReader schedule(data + fileSize, kScheduleBytes);
    const std::uint8_t flags = schedule.Byte();
    std::uint32_t times[6];
    std::uint32_t now = 1000;
    for (std::uint32_t& time : times) {
        const std::uint8_t step = schedule.Byte();
        now += step < 240 ? step : static_cast<std::uint32_t>(schedule.Int());
        time = now;
    }
    effect.X = static_cast<float>(schedule.Byte()) - 128;

    zel::TZelSurfaceEngine engine;
    engine.CreateRotationBuffer(800, 800);
    engine.CreateSurface("Frame", 160, 120, "", 0, true, 255);
    for (std::int32_t i = 0; i < effect.GetSystemCount(); ++i) {
        const std::string& resource = effect.GetSystem(i)->Resource;
        if (resource.empty() || engine.GetSurfaceIndex(resource) >= 0) continue;
        // Odd and even sides, with and without alpha; bump systems find their work surfaces too.
        const int side = 1 + (i * 7 + flags) % 24;
        engine.CreateSurface(resource, side, side + (flags & 1), "", 0, (flags & 2) != 0, 200);
        engine.FillSurfaceByValue(resource, static_cast<std::uint8_t>(40 + i));
        for (const char* work : {"_BumpTMP", "_BumpCopyTMP", "_Buffer"})
            engine.CreateSurface(resource + work, side, side, "", 0, true, 128);
    }
    const std::int32_t frame = engine.GetSurfaceIndex("Frame");
    zel::fuzzing::RunEffect(effect, {times[0], times[1], times[2], times[3], times[4], times[5]},
                            [&] { engine.DrawEffectToSurface(effect, frame, 20, 10); });
    return 0;
}
