/*
 * Ties the four libraries of an effect together and drives them by time. Templates refer to morphs
 * by index and systems to templates by pointer, so Assign rebuilds the libraries in the order
 * functions, morphs, templates, systems. Start sets the time base and restarts the morphs; Update
 * then passes the time to the systems, sums their particles and decides Finished. CurrentTime has
 * to be set before the systems run, as they read it back when they create particles.
 */
#include "render/ZelFXParticleEffect.h"

namespace zel {

TZelParticleEffect::TZelParticleEffect()
    : Functions(std::make_unique<TZelMorphFuncLib>()),
      Morphs(std::make_unique<TZelMorphLib>()),
      Templates(std::make_unique<TZelParticleTemplateLib>()),
      Systems(std::make_unique<TZelParticleSystemLib>()) {
    SetDefaultName(StaticClassName);
}

// Systems and templates go before the morphs and functions they refer to.
TZelParticleEffect::~TZelParticleEffect() {
    Systems.reset();
    Templates.reset();
    Morphs.reset();
    Functions.reset();
}

std::unique_ptr<TZelBaseObject> TZelParticleEffect::Create() const {
    return std::make_unique<TZelParticleEffect>();
}

bool TZelParticleEffect::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelParticleEffect*>(Source);
    if (source == nullptr || !TZelBaseObject::Assign(Source)) return false;
    // Going on with itself as the source would replace the libraries still to be read.
    if (source == this) return true;
    StartTime = source->StartTime;
    CurrentTime = source->CurrentTime;
    ParticleCount = source->ParticleCount;
    HasLifetime = source->HasLifetime;
    Lifetime = source->Lifetime;
    HasMinParticles = source->HasMinParticles;
    MinParticles = source->MinParticles;
    Finished = source->Finished;
    X = source->X;
    Y = source->Y;
    Template = source->Template;

    // All four libraries are made anew, so that nothing of this effect refers to what it held.
    Systems = std::make_unique<TZelParticleSystemLib>();
    Templates = std::make_unique<TZelParticleTemplateLib>();
    Morphs = std::make_unique<TZelMorphLib>();
    Functions = std::make_unique<TZelMorphFuncLib>();
    // Functions come first because the morphs created below are given this library.
    Functions->Assign(source->Functions.get());
    // Morph positions stay those of the source: templates refer to morphs by index.
    for (const auto& item : source->Morphs->Items) {
        const auto* morph = dynamic_cast<const TZelMorph*>(item.get());
        if (morph == nullptr) {
            // The empty entry holds the place: if the second of three items is no morph, the third
            // still gets index 2.
            Morphs->Add(nullptr);
            continue;
        }
        std::unique_ptr<TZelMorph> copy =
            CreateMorph(morph->Name, morph->Dim, static_cast<std::uint32_t>(morph->BaseTime), Morphs.get(),
                        Functions.get(), "");
        copy->Assign(morph);
        // Added directly and not through AddMorph, which refuses a name already present and would
        // so shift the index of every later morph.
        Morphs->Add(std::move(copy));
    }
    for (const auto& item : source->Templates->Items) {
        if (!item) continue;
        // AddTemplate returns the existing template for a known name, so source templates with
        // equal names end up as one, holding what was assigned last.
        if (TZelParticleTemplate* copy = GetTemplate(AddTemplate(item->Name))) copy->Assign(item.get());
    }
    for (const auto& item : source->Systems->Items) {
        const auto* system = dynamic_cast<const TZelParticleSystem*>(item.get());
        if (system == nullptr) continue;
        // The source's Template pointer leads into the source effect, so the link is made anew by
        // name. This needs the templates to be in place already.
        const std::string templateName = system->Template ? system->Template->Name : std::string();
        // AddSystem has set Effect and Template by the time Assign runs, and copying the particles
        // depends on both.
        if (TZelParticleSystem* copy = GetSystem(AddSystem(system->Name, templateName))) copy->Assign(system);
    }
    return true;
}

// The systems are not initialised when the base class fails.
bool TZelParticleEffect::Init() { return TZelBaseObject::Init() && Systems->Init(); }

void TZelParticleEffect::Start(std::uint32_t Time) {
    StartTime = Time;
    CurrentTime = Time;
    for (const auto& item : Morphs->Items)
        if (auto* morph = dynamic_cast<TZelMorph*>(item.get())) morph->Restart(Time);
}

bool TZelParticleEffect::SetLifetime(std::uint32_t Ms) {
    Lifetime = Ms;
    HasLifetime = Ms != kNoLifetime;
    return HasLifetime;
}

void TZelParticleEffect::Update(std::uint32_t Time) {
    // An earlier time changes nothing, not even Finished. It also keeps the unsigned subtraction
    // below from wrapping round.
    if (Time < StartTime) return;
    CurrentTime = Time;
    ParticleCount = 0;
    for (const auto& item : Systems->Items) {
        auto* system = dynamic_cast<TZelParticleSystem*>(item.get());
        if (system == nullptr) continue;
        system->Update(CurrentTime);
        ParticleCount += system->GetParticleCount();
    }
    // Decided afresh on each update. Started at 1000 with a Lifetime of 500, the effect is
    // finished from 1500 on. With HasMinParticles and a MinParticles of 0 it is finished while no
    // particle is left, and a later throw can make it unfinished again.
    Finished = (HasLifetime && CurrentTime - StartTime >= Lifetime) ||
               (HasMinParticles && MinParticles >= ParticleCount);
}

TZelParticleSystem* TZelParticleEffect::GetSystem(std::int32_t Index) const {
    return dynamic_cast<TZelParticleSystem*>(Systems->GetItem(Index));
}

TZelParticleTemplate* TZelParticleEffect::GetTemplate(std::int32_t Index) const {
    return dynamic_cast<TZelParticleTemplate*>(Templates->GetItem(Index));
}

TZelMorphFunc* TZelParticleEffect::GetFunction(std::int32_t Index) const {
    return GetFuncFromLib(Functions.get(), Index);
}

TZelMorph* TZelParticleEffect::GetMorph(std::int32_t Index) const {
    return GetMorphFromLib(Morphs.get(), Index);
}

std::int32_t TZelParticleEffect::IndexOfFunction(std::string_view FuncName) const {
    return Functions->IndexOfName(FuncName);
}

std::int32_t TZelParticleEffect::IndexOfMorph(std::string_view MorphName) const {
    return Morphs->IndexOfName(MorphName);
}

std::int32_t TZelParticleEffect::AddFunction(std::unique_ptr<TZelMorphFunc>& F) {
    return AddFuncToLib(Functions.get(), F);
}

std::int32_t TZelParticleEffect::AddMorph(std::unique_ptr<TZelMorph>& M) {
    return AddMorphToLib(Morphs.get(), M);
}

std::int32_t TZelParticleEffect::AddTemplate(std::string_view NewName) {
    const std::int32_t existing = Templates->IndexOfName(NewName);
    if (existing >= 0) return existing;
    auto created = std::make_unique<TZelParticleTemplate>();
    created->SetName(NewName);
    created->Effect = this;
    return Templates->Add(std::move(created));
}

std::int32_t TZelParticleEffect::AddSystem(std::string_view SystemName, std::string_view TemplateName) {
    const std::int32_t existing = Systems->IndexOfName(SystemName);
    if (existing >= 0) return existing;
    auto created = std::make_unique<TZelParticleSystem>();
    created->SetName(SystemName);
    created->Effect = this;
    // Effect must be set before this call, because SetTemplate passes it on to the template. An
    // unknown template name gives index −1 and so a null template.
    created->SetTemplate(GetTemplate(Templates->IndexOfName(TemplateName)));
    return Systems->Add(std::move(created));
}

}  // namespace zel
