#pragma once
// The game's own sounds, synthesised from fixed numbers: the click of the interface, the till and
// the refusal of the title's bonus, the title music loop and the shop's. Written as 16-bit mono WAV.
#include <cstdint>
#include <string>
#include <vector>

namespace zel::contentgen {

inline constexpr std::int32_t kSampleRate = 22050;

struct TGameSound {
    std::string Path;  // relative to the content root, as for the pictures
    std::vector<std::int16_t> Samples;
};

std::vector<TGameSound> SynthesiseGameSounds();

// The bytes of a canonical 44-byte-header PCM WAV file of one channel at kSampleRate.
std::string WavFile(const std::vector<std::int16_t>& Samples);

}  // namespace zel::contentgen
