#pragma once
// The effect file: one <ParticleEffect Name=".." [Lifetime="s"] [MinParticles="n"]> element with the
// children <Functions>, <Morphs>, <Particles> and <ParticleSystems>, read in that order. The reader
// is made of members of the particle classes (TZelParticleEffect::AnalyzeXML, LoadFromFile,
// LoadFromStream, AddTemplateByTag, AddSystemByTag; TZelParticleTemplate::AddParamTypeByTag),
// defined in ZelFXEffectFile.cpp. Every fault raises EZelError; its what() is the fixed message
// that tells an effect author why the file failed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/ZelFXParticleEffect.h"

namespace zel {

// What one effect file may hold, far beyond what effects need; a file beyond a limit is refused
// with the reader's error line naming it.
inline constexpr std::size_t kMaxEffectFunctions = 4096;
inline constexpr std::size_t kMaxEffectMorphs = 4096;
inline constexpr std::size_t kMaxEffectTemplates = 1024;
inline constexpr std::size_t kMaxEffectSystems = 1024;
inline constexpr std::int32_t kMaxTemplateParameters = 256;
// InitParticles and ParticlesPerThrow of one system.
inline constexpr std::int32_t kMaxSystemParticles = 10000;
// ParticlesPerThrow per ThrowInterval.
inline constexpr std::int64_t kMaxParticlesPerSecond = 100000;

// A seconds text such as "1.5" as whole milliseconds: round(seconds × 1000), halves to even, held
// within 0 to 2^32 − 1. Raises the conversion error on a text that is not a number.
std::uint32_t SecondsToMilliseconds(std::string_view Text);

}  // namespace zel
