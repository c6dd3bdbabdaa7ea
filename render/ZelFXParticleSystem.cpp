/*
 * Creates, ages and removes the particles of one system. Init makes the first batch and Update
 * later throws more, both through AddParticles, which has BuildParticle assemble each particle
 * from the template's parameter types. New particles are born at the effect's CurrentTime and not
 * at a time passed in, so the effect must advance its clock first. Effect and Template are not
 * owned, and without either of them no particle is made.
 */
#include "render/ZelFXParticleSystem.h"

#include <utility>

#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "render/ZelFXParticleEffect.h"

namespace zel {

namespace {

// The value of a parameter without a morph: Alpha 1, Color white, Size 1, everything else zero.
TVector StartValue(std::size_t Index) {
    switch (Index) {
        case ppAlpha:
            return TVector{1, 0, 0};
        case ppColor:
            return TVector{255, 255, 255};
        case ppSize:
            return TVector{1, 1, 1};
        default:
            return TVector{};
    }
}

// The indexes come from the template's data, so one outside the tree gives null and the callers
// skip that entry.
TZelMorph* TreeEntry(const std::vector<TZelMorph*>& Tree, std::int32_t Index) {
    if (Index < 0 || Index >= static_cast<std::int32_t>(Tree.size())) return nullptr;
    return Tree[static_cast<std::size_t>(Index)];
}

}  // namespace

TZelParticleSystem::TZelParticleSystem() { SetDefaultName(StaticClassName); }

TZelParticleSystem::~TZelParticleSystem() = default;

std::unique_ptr<TZelBaseObject> TZelParticleSystem::Create() const {
    return std::make_unique<TZelParticleSystem>();
}

bool TZelParticleSystem::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelParticleSystem*>(Source);
    if (source == nullptr || !TZelBaseObject::Assign(Source)) return false;
    if (source == this) return true;
    InitParticles = source->InitParticles;
    InitInterval = source->InitInterval;
    InitIntervalFromPath = source->InitIntervalFromPath;
    InitIntervalDivisor = source->InitIntervalDivisor;
    MinParticles = source->MinParticles;
    MaxParticles = source->MaxParticles;
    MaxLifetime = source->MaxLifetime;
    ThrowInterval = source->ThrowInterval;
    ParticlesPerThrow = source->ParticlesPerThrow;
    EmissionInterval = source->EmissionInterval;
    ThrowsPerEmission = source->ThrowsPerEmission;
    FrameCount = source->FrameCount;
    Resource = source->Resource;
    OutputMode = source->OutputMode;
    LastThrowTime = source->LastThrowTime;
    LastEmissionEnd = source->LastEmissionEnd;
    Emitting = source->Emitting;
    ThrowsDone = source->ThrowsDone;
    Position = source->Position;
    ClearParticles();
    for (const auto& from : source->Particles) {
        auto particle = std::make_unique<TZelParticle>();
        // Must precede Assign, which finds the parameter types and the shared morphs through the
        // particle's System.
        particle->SetSystem(this);
        particle->Assign(from.get());
        Particles.push_back(std::move(particle));
    }
    return true;
}

bool TZelParticleSystem::Init() {
    if (!TZelBaseObject::Init()) return false;
    if (InitParticles <= 0) return true;
    if (InitIntervalFromPath && Template && Effect) {
        const TZelParticleParamType* position =
            Template->GetParamType(Template->IndexOfParamType("Position"));
        const TZelMorph* morph = position ? Effect->GetMorph(position->MorphIndex) : nullptr;
        if (morph) {
            for (const TZelMorphFunc* function : morph->Funcs) {
                // The first piecewise function of the Position morph decides, and its result
                // replaces the InitInterval set before.
                if (const auto* path = dynamic_cast<const TZelPiecewiseFunc*>(function)) {
                    // "/0" gives no spacing rather than a division by zero.
                    const auto divisor = static_cast<std::uint32_t>(InitIntervalDivisor);
                    // Spreads the first batch along the path: a TotalTime of 2000 ms and a divisor
                    // of 10 put the particles 200 ms apart.
                    InitInterval = divisor == 0 ? 0 : static_cast<std::int32_t>(path->TotalTime / divisor);
                    break;
                }
            }
        }
    }
    AddParticles(InitParticles, InitInterval != 0);
    return true;
}

void TZelParticleSystem::ClearParticles() { Particles.clear(); }

TZelParticle* TZelParticleSystem::GetParticle(std::int32_t Index) const {
    if (Index < 0 || Index >= GetParticleCount()) return nullptr;
    return Particles[static_cast<std::size_t>(Index)].get();
}

void TZelParticleSystem::SetTemplate(TZelParticleTemplate* T) {
    // Existing particles hold their parameters in the order of the old template, so they cannot
    // stay under a new one.
    ClearParticles();
    Template = T;
    if (T) T->Effect = Effect;
}

// Fills P with one parameter per type, in template order, since TZelParticle::Update pairs the two
// lists by index. Template and Effect must be set, which AddParticles makes sure of. The start
// properties are applied to the morphs and not to P, whose values stay at StartValue until its
// first Update.
void TZelParticleSystem::BuildParticle(TZelParticle& P, std::uint32_t Time) {
    std::vector<TZelMorph*> tree;
    // What the previous property left; the first starts from zero.
    TVector value;
    for (std::size_t i = 0; i < Template->ParamTypes.size(); ++i) {
        const TZelParticleParamType& type = Template->ParamTypes[i];
        TZelMorph* shared = Effect->GetMorph(type.MorphIndex);
        std::unique_ptr<TZelMorph> own;
        if (shared && type.ClonedMorph) {
            own = std::make_unique<TZelMorph>();
            // Each particle gets its own copy, so start values written below do not reach the
            // effect's morph. Without ClonedMorph the tree is the effect's own, and such writes
            // are seen by every particle that shares it.
            AssignMorph(own.get(), shared, Effect->Functions.get(), Effect->Morphs.get());
            own->Restart(Time);
            own->Init();
        }
        TZelMorph* morph = own ? own.get() : shared;
        tree.clear();
        CollectMorphTree(morph, tree);

        for (const TMorphInit& init : type.InitMorphs) {
            // A local index counts within the tree just collected; otherwise the target is the
            // morph kept in the template's init entry, which serves all particles built from it.
            TZelMorph* target = init.IsLocal ? TreeEntry(tree, init.MorphIndex) : init.OwnMorph.get();
            if (target == nullptr) continue;
            for (const TMorphInitProp& prop : init.Props) {
                // The child's result goes into value, which outlives this property. If no source
                // is found, or the property is just a restart, a later property may still use what
                // value holds.
                if (prop.Source == vsChild) {
                    TZelMorph* source = nullptr;
                    switch (prop.MorphOrigin) {
                        case moTree:
                            source = TreeEntry(tree, prop.MorphIndex);
                            break;
                        case moEffect:
                            source = Effect->GetMorph(prop.MorphIndex);
                            break;
                        case moInitMorph:
                            if (prop.MorphIndex >= 0 &&
                                prop.MorphIndex < static_cast<std::int32_t>(type.InitMorphs.size()))
                                source =
                                    type.InitMorphs[static_cast<std::size_t>(prop.MorphIndex)].OwnMorph.get();
                            break;
                        default:
                            break;
                    }
                    if (source) source->EvaluateByDim(Time, value);
                }
                if (prop.RestartAtBirth) {
                    // A restart sets no value.
                    target->Restart(Time);
                    continue;
                }
                if (prop.Source == vsFixed) {
                    value = prop.From;
                } else if (prop.Source == vsRange) {
                    // Every component has its own random draw: from 10 to 30, a draw of 0.25 gives
                    // 10 + 0.25 × 20 = 15. Components beyond Dim keep what the previous property
                    // left.
                    for (int k = 0; k < type.Dim; ++k)
                        value[k] =
                            prop.From[k] + static_cast<float>(RandomFloat()) * (prop.To[k] - prop.From[k]);
                }
                target->ApplyValue(prop.Target, value, prop.ParamIndex, prop.FuncIndex);
            }
        }
        if (own)
            P.AddParam(std::move(own), StartValue(i));
        else
            P.AddParam(shared, StartValue(i));
    }
    // Comes last because it restarts the particle's own morphs, which must have been added by
    // then.
    P.SetBirthTime(Time);
}

void TZelParticleSystem::AddParticles(std::int32_t Count, bool Spaced) {
    if (Effect == nullptr) return;
    const std::uint32_t now = Effect->CurrentTime;
    if (Template) {
        const std::size_t first = Particles.size();
        for (std::int32_t k = 0; k < Count; ++k) {
            auto particle = std::make_unique<TZelParticle>();
            TZelParticle& p = *particle;
            // Numbering goes on from the current count: with three particles present, the new ones
            // end in 3, 4 and so on. Names can repeat once older particles have been removed.
            p.SetName(Template->Name + UIntToStr(first + static_cast<std::size_t>(k)));
            p.SetSystem(this);
            BuildParticle(p, now);
            // With an InitInterval of 200 the delays are 0, 200, 400 and so on. It must follow
            // BuildParticle, as SetDelay writes to the Position morph that is added there.
            p.SetDelay(Spaced ? static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(InitInterval) : 0);
            Particles.push_back(std::move(particle));
            // The reference survives the move, because the vector took over the pointer and the
            // particle stayed where it was.
            p.Update(now);
        }
    }
    // Set by the first batch as well, so the first throw waits a full ThrowInterval after it.
    LastThrowTime = now;
}

bool TZelParticleSystem::ThrowFits() const {
    // A throw is made whole or not at all: 95 particles plus 10 do not fit a maximum of 100. The
    // sum is taken in 64 bits so that it cannot overflow.
    return static_cast<std::int64_t>(GetParticleCount()) + ParticlesPerThrow <= MaxParticles;
}

void TZelParticleSystem::Update(std::uint32_t Time) {
    // One pass that keeps the survivors in order: an expired particle is freed at once, while the
    // count (the survivors so far plus the particles not yet walked) exceeds MinParticles; the
    // survivors move down over the gaps.
    const std::size_t total = Particles.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < total; ++i) {
        TZelParticle& p = *Particles[i];
        if (!p.Dead) p.Update(Time);
        // An age equal to MaxLifetime is still allowed, and a MaxLifetime of 0 sets no limit.
        const bool expired = p.Dead || (MaxLifetime > 0 && p.GetAge() > MaxLifetime);
        const std::size_t count = kept + (total - i);
        // With five particles, the first three expired, and a MinParticles of 3, the counts are 5,
        // 4 and 3: two are freed and the third stays. The comparison is unsigned, so a negative
        // MinParticles turns into a huge number and nothing is freed.
        if (expired && static_cast<std::uint32_t>(count) > static_cast<std::uint32_t>(MinParticles)) {
            Particles[i].reset();
            continue;
        }
        if (kept != i) Particles[kept] = std::move(Particles[i]);
        ++kept;
    }
    Particles.resize(kept);
    if (EmissionInterval > 0) {
        // Emissions alternate with pauses: once EmissionInterval has passed since the last one
        // ended, throws come every ThrowInterval until ThrowsPerEmission of them are done.
        if (!Emitting && Time - LastEmissionEnd >= EmissionInterval) {
            Emitting = true;
            ThrowsDone = 0;
        }
        if (Emitting && ThrowInterval > 0 && Time - LastThrowTime >= ThrowInterval) {
            // LastThrowTime and ThrowsDone stay as they are, so the throw remains due and is tried
            // again on the next update.
            if (!ThrowFits()) return;
            AddParticles(ParticlesPerThrow, false);
            ++ThrowsDone;
            // The count is at least 1 when first compared, so a ThrowsPerEmission of 0 does not
            // end the emission here.
            if (ThrowsDone == ThrowsPerEmission) {
                Emitting = false;
                LastEmissionEnd = Time;
            }
        }
    } else if (ThrowInterval > 0 && Time - LastThrowTime >= ThrowInterval && ThrowFits()) {
        AddParticles(ParticlesPerThrow, false);
    }
}

TZelParticleSystemLib::TZelParticleSystemLib() { SetDefaultName(StaticClassName); }

std::unique_ptr<TZelBaseObject> TZelParticleSystemLib::Create() const {
    return std::make_unique<TZelParticleSystemLib>();
}

}  // namespace zel
