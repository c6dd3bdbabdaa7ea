#pragma once
// Shared by the effect-file fuzz targets: how much running an effect may cost, and running it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/MemoryStream.h"
#include "core/ZelGuard.h"
#include "render/ZelFXParticles.h"

namespace zel::fuzzing {

// A bound on the work of running an effect for Frames frames: particles made (initial ones and a
// throw per system per frame) times the morphs each may evaluate. Only a time bound: the reader's
// limits are what keeps effects sane.
inline bool RunsWithin(const TZelParticleEffect& Effect, std::int64_t Frames, std::int64_t Budget) {
    const std::int64_t morphs = Effect.Morphs->Count() + 1;
    std::int64_t particles = 0;
    for (std::int32_t i = 0; i < Effect.GetSystemCount(); ++i) {
        const TZelParticleSystem& system = *Effect.GetSystem(i);
        particles += std::max(system.InitParticles, 0);
        if (system.ThrowInterval > 0) particles += Frames * std::max(system.ParticlesPerThrow, 0);
    }
    return particles * morphs * Frames <= Budget;
}

// Reads Size bytes as an effect file into Effect: False when the reader refuses them.
inline bool LoadEffect(const std::uint8_t* Data, std::size_t Size, TZelParticleEffect& Effect) {
    TMemoryStream input;
    input.Assign(Data, Size);
    try {
        Effect.LoadFromStream(&input);
    } catch (const EZelError&) {
        return false;
    }
    return true;
}

// Starts the effect at the first time, initialises it and updates it at every time; Frame is
// called after each update. A function parameter out of range raises while the effect runs, as
// it should.
template <class TFrame>
void RunEffect(TZelParticleEffect& Effect, std::initializer_list<std::uint32_t> Times, TFrame&& Frame) {
    try {
        Effect.Start(*Times.begin());
        Effect.Init();
        for (const std::uint32_t time : Times) {
            Effect.Update(time);
            Frame();
        }
    } catch (const EZelError&) {
    }
}

}  // namespace zel::fuzzing
