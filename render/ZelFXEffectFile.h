#pragma once
// The effect file: one <ParticleEffect Name=".." [Lifetime="s"] [MinParticles="n"]> element with the
// children <Functions>, <Morphs>, <Particles> and <ParticleSystems>, read in that order. The reader
// is made of members of the particle classes (TZelParticleEffect::AnalyzeXML, LoadFromFile,
// LoadFromStream, AddTemplateByTag, AddSystemByTag; TZelParticleTemplate::AddParamTypeByTag),
// defined in ZelFXEffectFile.cpp. Every fault raises EZelError; its what() is the fixed message
// that tells an effect author why the file failed.
#include <cstdint>
#include <string_view>

#include "render/ZelFXParticleEffect.h"

namespace zel {

// A seconds text such as "1.5" as whole milliseconds: round(seconds × 1000), halves to even, held
// within 0 to 2^32 − 1. Raises the conversion error on a text that is not a number.
std::uint32_t SecondsToMilliseconds(std::string_view Text);

}  // namespace zel
