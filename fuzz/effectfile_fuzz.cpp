// Loads arbitrary bytes as an effect file. A load either succeeds or raises the reader's error;
// nothing may crash, hang or leak. A loaded effect is copied deep, and a small one is also started,
// initialised and advanced for a few frames, original and copy alike.
#include <cstddef>
#include <cstdint>

#include "core/MemoryStream.h"
#include "core/ZelGuard.h"
#include "render/ZelFXParticles.h"

namespace {

// Particle counts and morph lattices of a loaded file are unbounded: only small effects are run.
bool SmallEnoughToRun(const zel::TZelParticleEffect& effect) {
    if (effect.Morphs->Count() > 8 || effect.GetSystemCount() > 4) return false;
    for (std::int32_t i = 0; i < effect.GetSystemCount(); ++i) {
        const zel::TZelParticleSystem& system = *effect.GetSystem(i);
        if (system.InitParticles > 32 || system.ParticlesPerThrow > 16) return false;
    }
    return true;
}

void Run(zel::TZelParticleEffect& effect) {
    try {
        effect.Start(1000);
        effect.Init();
        for (std::uint32_t time : {1000u, 1016u, 1500u, 3000u, 0xFFFFFFF0u}) effect.Update(time);
    } catch (const zel::EZelError&) {
        // A function parameter out of range raises while the effect runs, as it should.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::MemoryStream input;
    input.Assign(data, size);
    zel::TZelParticleEffect effect;
    try {
        effect.LoadFromStream(&input);
    } catch (const zel::EZelError&) {
        return 0;
    }
    zel::TZelParticleEffect copy;
    copy.Assign(&effect);
    if (SmallEnoughToRun(effect)) {
        Run(effect);
        Run(copy);
    }
    return 0;
}
