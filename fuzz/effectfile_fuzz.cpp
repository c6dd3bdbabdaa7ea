// Loads arbitrary bytes as an effect file. A load either succeeds or raises the reader's error;
// nothing may crash, hang or leak. A loaded effect is copied deep, and started, initialised and
// advanced for a few frames, original and copy alike, unless running it would take too long.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzEffects.h"
#include "fuzz/FuzzSetUp.h"

namespace {

void Run(zel::TZelParticleEffect& effect) {
    zel::fuzzing::RunEffect(effect, {1000u, 1016u, 1500u, 3000u, 0xFFFFFFF0u}, [] {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::fuzzing::PrepareInput();
    zel::TZelParticleEffect effect;
    if (!zel::fuzzing::LoadEffect(data, size, effect)) return 0;
    zel::TZelParticleEffect copy;
    copy.Assign(&effect);
    if (zel::fuzzing::RunsWithin(effect, 5, 4'000'000)) {
        Run(effect);
        Run(copy);
    }
    return 0;
}
