#pragma once
// The one global linear congruential generator of the system:
// seed := seed * 134775813 + 1 (mod 2^32); a draw below N is the high 32 bits of seed * N.
#include <cstdint>

namespace zel {

std::uint32_t RandSeed();
void SetRandSeed(std::uint32_t seed);

// Advances the seed and returns a value in 0 .. n-1 (0 when n is 0).
std::uint32_t RandomBelow(std::uint32_t n);
// Signed form for callers that hold 32-bit integers; n <= 0 gives 0.
std::int32_t RandomInt(std::int32_t n);
// Advances the seed and returns seed / 2^32, a value in [0, 1).
double RandomFloat();

// Restores the previous seed when it goes out of scope (tables built from a fixed seed).
class TRandSeedScope {
public:
    explicit TRandSeedScope(std::uint32_t seed) : saved_(RandSeed()) { SetRandSeed(seed); }
    ~TRandSeedScope() { SetRandSeed(saved_); }
    TRandSeedScope(const TRandSeedScope&) = delete;
    TRandSeedScope& operator=(const TRandSeedScope&) = delete;

private:
    std::uint32_t saved_;
};

}  // namespace zel
