/*
 * Keeps one seed that each draw steps forward once, so the same starting seed gives the same
 * results.
 */
#include "core/ZelRandom.h"

namespace zel {

namespace {
std::uint32_t g_seed = 0;

std::uint32_t Advance() {
    g_seed = g_seed * 134775813u + 1u;
    return g_seed;
}
}  // namespace

std::uint32_t RandSeed() { return g_seed; }
void SetRandSeed(std::uint32_t seed) { g_seed = seed; }

std::uint32_t RandomBelow(std::uint32_t n) {
    const std::uint64_t s = Advance();
    // With s = 0x80000000 and n = 10 the high half is 5.
    return static_cast<std::uint32_t>((s * n) >> 32);
}

std::int32_t RandomInt(std::int32_t n) {
    return static_cast<std::int32_t>(RandomBelow(n > 0 ? static_cast<std::uint32_t>(n) : 0u));
}

double RandomFloat() { return static_cast<double>(Advance()) / 4294967296.0; }

}  // namespace zel
