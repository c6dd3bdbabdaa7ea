#pragma once
// One particle: a value per parameter type of its system's template, each driven by a morph (shared
// with the effect or a copy of its own) or fixed at its start value.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Base.h"
#include "render/ZelFXMorph.h"

namespace zel {

class TZelParticleSystem;

struct TZelParticleParam {
    // The driving morph, or none. Owned by the particle when its parameter type is ClonedMorph,
    // otherwise the effect's shared morph.
    TZelMorph* Morph = nullptr;
    TVector Value;
};
using TZelParticleParams = std::vector<TZelParticleParam>;

class TZelParticle : public TZelBaseObject {
public:
    static constexpr std::string_view StaticClassName = "TZelParticle";

    TZelParticle();
    ~TZelParticle() override;

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
    // Times, Dead and values; own morphs are copied, shared ones taken from this particle's effect.
    // Set the System first.
    bool Assign(const TZelBaseObject* Source) override;
    // Evaluates every morph-driven parameter at Time and tests the live ranges.
    virtual void Update(std::uint32_t Time);

    // The parameters by fixed position; a particle without them gives zero.
    TVector GetPosition() const;
    float GetAlpha() const;
    // Components 0 to 255.
    TVector GetColor() const;
    float GetColorValue() const;
    // x rounded to the nearest, halves to even.
    std::int32_t GetFrame() const;
    TVector GetSize() const;
    // None out of range.
    const TZelParticleParam* GetParamRecord(std::int32_t Index) const;
    std::int32_t ParamCount() const { return static_cast<std::int32_t>(Params.size()); }
    // The template's parameter type of that name (without regard to case); −1 without a system or
    // such a parameter.
    std::int32_t IndexOfParam(std::string_view Name) const;
    std::uint32_t GetAge() const { return Now - BirthTime; }

    void SetSystem(TZelParticleSystem* S) { System = S; }
    // BirthTime := Now := Time; the particle's own morphs restart at it.
    void SetBirthTime(std::uint32_t Time);
    // Delay := Ms; a cloned Position morph runs that many ms ahead.
    void SetDelay(std::uint32_t Ms);
    // A shared morph (or none).
    void AddParam(TZelMorph* Morph, const TVector& Value);
    // A morph of the particle's own.
    void AddParam(std::unique_ptr<TZelMorph> Morph, const TVector& Value);

    TZelParticleSystem* System = nullptr;
    TZelParticleParams Params;
    std::uint32_t BirthTime = 0;
    std::uint32_t Now = 0;
    std::uint32_t Delay = 0;
    bool Dead = false;

private:
    float ParamX(std::int32_t Index) const;
    TVector ParamValue(std::int32_t Index) const;
    bool OwnsMorph(const TZelMorph* Morph) const;

    std::vector<std::unique_ptr<TZelMorph>> OwnMorphs_;
};

using TZelParticles = std::vector<std::unique_ptr<TZelParticle>>;

}  // namespace zel
