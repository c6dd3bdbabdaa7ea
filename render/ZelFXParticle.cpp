/*
 * Holds one particle's parameter values and refreshes them from their morphs as time moves on.
 * Params runs parallel to the ParamTypes of the system's template, and the type at the same index
 * tells whether the morph is the particle's own copy or shared with the effect. Own morphs are
 * restarted once, at birth, while shared ones are rewound on every Update, because other particles
 * read them too. SetSystem has to come before Assign, Update and SetDelay, which reach the
 * template through System.
 */
#include "render/ZelFXParticle.h"

#include <algorithm>

#include "core/ZelNumbers.h"
#include "render/ZelFXParticleEffect.h"
#include "render/ZelFXParticleSystem.h"

namespace zel {

TZelParticle::TZelParticle() { SetDefaultName(StaticClassName); }

TZelParticle::~TZelParticle() = default;

std::unique_ptr<TZelBaseObject> TZelParticle::Create() const { return std::make_unique<TZelParticle>(); }

// Compares addresses, not contents. Null gives false, as AddParam stores no null in OwnMorphs_.
bool TZelParticle::OwnsMorph(const TZelMorph* Morph) const {
    for (const auto& own : OwnMorphs_)
        if (own.get() == Morph) return true;
    return false;
}

bool TZelParticle::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelParticle*>(Source);
    if (source == nullptr || !TZelBaseObject::Assign(Source)) return false;
    // Without this return the clearing below would destroy the very parameters about to be copied.
    if (source == this) return true;
    BirthTime = source->BirthTime;
    Now = source->Now;
    Delay = source->Delay;
    Dead = source->Dead;
    // Params holds plain pointers into OwnMorphs_, so the two lists must be emptied together.
    Params.clear();
    OwnMorphs_.clear();
    const TZelParticleTemplate* types = System ? System->Template : nullptr;
    TZelParticleEffect* effect = System ? System->Effect : nullptr;
    for (std::size_t i = 0; i < source->Params.size(); ++i) {
        const TZelParticleParam& from = source->Params[i];
        const TZelParticleParamType* type =
            types ? types->GetParamType(static_cast<std::int32_t>(i)) : nullptr;
        // Without the parameter types only the source's own morphs are known to be copies.
        const bool cloned = type ? type->ClonedMorph : source->OwnsMorph(from.Morph);
        if (cloned && from.Morph) {
            auto copy = std::make_unique<TZelMorph>();
            if (effect)
                AssignMorph(copy.get(), from.Morph, effect->Functions.get(), effect->Morphs.get());
            else
                AssignMorph(copy.get(), from.Morph, from.Morph->FuncLib, from.Morph->MorphLib);
            AddParam(std::move(copy), from.Value);
        } else {
            // The shared morph is looked up in this particle's effect, because from.Morph may
            // belong to another one. Without a type or an effect the parameter gets no morph and
            // stays at the copied value.
            TZelMorph* shared = (type && effect) ? effect->GetMorph(type->MorphIndex) : nullptr;
            AddParam(shared, from.Value);
        }
    }
    return true;
}

void TZelParticle::SetBirthTime(std::uint32_t Time) {
    BirthTime = Time;
    Now = Time;
    for (const auto& own : OwnMorphs_) own->Restart(BirthTime);
}

void TZelParticle::SetDelay(std::uint32_t Ms) {
    Delay = Ms;
    const TZelParticleTemplate* types = System ? System->Template : nullptr;
    const TZelParticleParamType* position = types ? types->GetParamType(ppPosition) : nullptr;
    // A shared Position morph is left alone here, since Update sets its offset before each
    // reading.
    if (position && position->ClonedMorph && !Params.empty() && Params[ppPosition].Morph)
        Params[ppPosition].Morph->TimeOffset = static_cast<std::int32_t>(Ms);
}

void TZelParticle::AddParam(TZelMorph* Morph, const TVector& Value) {
    Params.push_back(TZelParticleParam{Morph, Value});
}

void TZelParticle::AddParam(std::unique_ptr<TZelMorph> Morph, const TVector& Value) {
    // The address is recorded before the move empties Morph. It stays valid when OwnMorphs_ grows,
    // because the vector moves the pointers and not the morphs.
    Params.push_back(TZelParticleParam{Morph.get(), Value});
    if (Morph) OwnMorphs_.push_back(std::move(Morph));
}

void TZelParticle::Update(std::uint32_t Time) {
    Now = Time;
    const TZelParticleTemplate* types = System ? System->Template : nullptr;
    if (types == nullptr) return;
    const std::size_t count = std::min(Params.size(), types->ParamTypes.size());
    for (std::size_t i = 0; i < count; ++i) {
        TZelParticleParam& param = Params[i];
        TZelMorph* morph = param.Morph;
        // A parameter without a morph keeps its value and also skips the live range test and the
        // position offset below.
        if (morph == nullptr) continue;
        const TZelParticleParamType& type = types->ParamTypes[i];
        if (!type.ClonedMorph) {
            // A shared morph is rewound to this particle's birth before it is read.
            morph->Restart(BirthTime);
            // The previous reader may have left its own delay in the shared morph, so this one is
            // written before every evaluation.
            if (i == ppPosition) morph->TimeOffset = static_cast<std::int32_t>(Delay);
        }
        TVector& value = param.Value;
        switch (type.Dim) {
            case 1:
                value.x = morph->Evaluate1D(Now);
                break;
            case 2: {
                // A 3D morph behind a two-component parameter is projected first; z keeps its old
                // value in either case.
                const TVector v = morph->Dim == 3 ? morph->EvaluateProjected(Now) : morph->Evaluate2D(Now);
                value.x = v.x;
                value.y = v.y;
                break;
            }
            case 3:
                value = morph->Evaluate3D(Now);
                break;
            default:
                break;
        }
        if (type.HasLiveRange) {
            for (int k = 0; k < type.Dim; ++k) {
                // Both limits count as alive. The test runs before the system position is added,
                // so ranges are relative to the system: with limits −50 to 50 and a system at x =
                // 100, a morph value of 60 kills the particle, although 160 would be its final x.
                // The return leaves the later parameters at their previous values.
                if (value[k] < type.LiveFrom[k] || value[k] > type.LiveTo[k]) {
                    Dead = true;
                    return;
                }
            }
            // A passed test clears the flag, so calling Update directly can revive a particle.
            // TZelParticleSystem::Update does not call it for dead ones.
            Dead = false;
        }
        if (i == ppPosition)
            for (int k = 0; k < type.Dim; ++k) value[k] += System->Position[k];
    }
}

float TZelParticle::ParamX(std::int32_t Index) const { return ParamValue(Index).x; }

TVector TZelParticle::ParamValue(std::int32_t Index) const {
    const TZelParticleParam* record = GetParamRecord(Index);
    return record ? record->Value : TVector{};
}

TVector TZelParticle::GetPosition() const { return ParamValue(ppPosition); }

float TZelParticle::GetAlpha() const { return ParamX(ppAlpha); }

TVector TZelParticle::GetColor() const { return ParamValue(ppColor); }

float TZelParticle::GetColorValue() const { return ParamX(ppColorValue); }

std::int32_t TZelParticle::GetFrame() const { return RoundToInt32(ParamX(ppFrame)); }

TVector TZelParticle::GetSize() const { return ParamValue(ppSize); }

const TZelParticleParam* TZelParticle::GetParamRecord(std::int32_t Index) const {
    if (Index < 0 || Index >= ParamCount()) return nullptr;
    return &Params[static_cast<std::size_t>(Index)];
}

std::int32_t TZelParticle::IndexOfParam(std::string_view ParamName) const {
    if (System == nullptr || System->Template == nullptr) return -1;
    return System->Template->IndexOfParamType(ParamName);
}

}  // namespace zel
