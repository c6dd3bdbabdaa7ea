#pragma once
// Shared by the morph, particle and effect file tests: XML text to documents and effects, and draws
// of the global generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/MemoryStream.h"
#include "core/ZelParser.h"
#include "render/ZelFXParticles.h"
#include "tests/render/MorphTestHelpers.h"

namespace zel::testing {

inline std::unique_ptr<TZelParser> ParseXML(const std::string& Text) {
    auto document = std::make_unique<TZelParser>();
    TMemoryStream stream;
    stream.Write(Text);
    stream.SetPosition(0);
    document->LoadFromStream(stream);
    return document;
}

// An effect read from the text of an effect file; raises as the reader does.
inline std::unique_ptr<TZelParticleEffect> LoadEffect(const std::string& Text) {
    auto effect = std::make_unique<TZelParticleEffect>();
    TMemoryStream stream;
    stream.Write(Text);
    stream.SetPosition(0);
    effect->LoadFromStream(&stream);
    return effect;
}

// An effect file around the given sections (each a whole element or several).
inline std::string EffectText(const std::string& Functions, const std::string& Morphs,
                              const std::string& Particles, const std::string& Systems,
                              const std::string& Attributes = "Name=\"E\"") {
    return "<ParticleEffect " + Attributes + "><Functions>" + Functions + "</Functions><Morphs>" + Morphs +
           "</Morphs><Particles>" + Particles + "</Particles><ParticleSystems>" + Systems +
           "</ParticleSystems></ParticleEffect>";
}

// The generator's formula: seed := seed × 134775813 + 1 (mod 2^32); a draw is seed / 2^32.
class ExpectedDraws {
public:
    explicit ExpectedDraws(std::uint32_t Seed) : seed_(Seed) {}
    float Next() {
        seed_ = seed_ * 134775813u + 1u;
        return static_cast<float>(static_cast<double>(seed_) / 4294967296.0);
    }

private:
    std::uint32_t seed_;
};

}  // namespace zel::testing
