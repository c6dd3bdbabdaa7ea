#pragma once
// Particle systems: create particles of one template (initial ones, throws and bursts of throws),
// advance them and remove the dead and the expired.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "core/Base.h"
#include "render/ZelFXParticle.h"
#include "render/ZelFXParticleTemplate.h"

namespace zel {

class TZelParticleEffect;
class TZelXMLTag;

class TZelParticleSystem : public TZelBaseObject {
public:
    static constexpr std::string_view StaticClassName = "TZelParticleSystem";

    TZelParticleSystem();
    ~TZelParticleSystem() override;

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
    // Every setting and state; the particles are copied into this system (its Effect and Template
    // set first).
    bool Assign(const TZelBaseObject* Source) override;
    // Creates the InitParticles initial particles, spaced by InitInterval.
    bool Init() override;

    void ClearParticles();
    std::int32_t GetParticleCount() const { return static_cast<std::int32_t>(Particles.size()); }
    // None out of range.
    TZelParticle* GetParticle(std::int32_t Index) const;
    // Clears the particles; the template joins this system's effect.
    void SetTemplate(TZelParticleTemplate* T);
    // Count particles born at the effect's CurrentTime, delayed by k × InitInterval when Spaced;
    // only with a template and an effect. LastThrowTime := CurrentTime in every case.
    void AddParticles(std::int32_t Count, bool Spaced);
    void Update(std::uint32_t Time);

    TZelParticleEffect* Effect = nullptr;
    TZelParticleTemplate* Template = nullptr;
    TZelParticles Particles;
    std::int32_t InitParticles = 0;
    // ms.
    std::int32_t InitInterval = 0;
    // InitInterval := the Position path's duration div InitIntervalDivisor at Init.
    bool InitIntervalFromPath = false;
    std::int32_t InitIntervalDivisor = 0;
    std::int32_t MinParticles = 0;
    std::int32_t MaxParticles = std::numeric_limits<std::int32_t>::max();
    // ms; 0 none.
    std::uint32_t MaxLifetime = 0;
    // ms; 0 no throws.
    std::uint32_t ThrowInterval = 0;
    std::int32_t ParticlesPerThrow = 0;
    // ms; 0 continuous throws.
    std::uint32_t EmissionInterval = 0;
    std::int32_t ThrowsPerEmission = 0;
    std::uint32_t FrameCount = 0;
    // The picture name, possibly keyed ("%Key;Default"); at most 32 characters.
    std::string Resource;
    std::int32_t OutputMode = 0;
    std::uint32_t LastThrowTime = 0;
    std::uint32_t LastEmissionEnd = 0;
    bool Emitting = false;
    std::int32_t ThrowsDone = 0;
    // Added to every particle's Position value.
    TVector Position;

private:
    // Builds particle P born at Time from the template.
    void BuildParticle(TZelParticle& P, std::uint32_t Time);
    // A throw fits under MaxParticles (counted in 64 bits).
    bool ThrowFits() const;
};

class TZelParticleSystemLib : public TZelStaticCollection {
public:
    static constexpr std::string_view StaticClassName = "TZelParticleSystemLib";
    TZelParticleSystemLib();
    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
};

}  // namespace zel
