#pragma once
// A particle effect: a named, self-contained animation owning its morph functions, morphs, particle
// templates and particle systems, read from an effect file, copied deep and advanced by time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Base.h"
#include "render/ZelFXMorph.h"
#include "render/ZelFXParticleSystem.h"
#include "render/ZelFXParticleTemplate.h"

namespace zel {

class TMemoryStream;
class TZelXMLTag;

class TZelParticleEffect : public TZelBaseObject {
public:
    static constexpr std::string_view StaticClassName = "TZelParticleEffect";
    static constexpr std::uint32_t kNoLifetime = 0xFFFFFFFFu;

    TZelParticleEffect();
    ~TZelParticleEffect() override;

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
    // A deep copy bound to this effect's own libraries (SourceName and EffectName stay).
    bool Assign(const TZelBaseObject* Source) override;
    // Creates every system's initial particles.
    bool Init() override;

    // StartTime := CurrentTime := Time; every morph of Morphs restarts at Time.
    void Start(std::uint32_t Time);
    // HasLifetime := Ms ≠ kNoLifetime; returns it.
    bool SetLifetime(std::uint32_t Ms);
    // Nothing before StartTime; otherwise every system is updated and Finished decided.
    void Update(std::uint32_t Time);
    std::uint32_t GetAge() const { return CurrentTime - StartTime; }

    std::int32_t GetSystemCount() const { return Systems->Count(); }
    // The index accessors give none out of range.
    TZelParticleSystem* GetSystem(std::int32_t Index) const;
    TZelParticleTemplate* GetTemplate(std::int32_t Index) const;
    TZelMorphFunc* GetFunction(std::int32_t Index) const;
    TZelMorph* GetMorph(std::int32_t Index) const;
    // Without regard to case; −1 when absent.
    std::int32_t IndexOfFunction(std::string_view Name) const;
    std::int32_t IndexOfMorph(std::string_view Name) const;
    // Added unless the library holds that name (then F or M stays with the caller): the index.
    std::int32_t AddFunction(std::unique_ptr<TZelMorphFunc>& F);
    std::int32_t AddMorph(std::unique_ptr<TZelMorph>& M);
    // The template of that name, appended when absent.
    std::int32_t AddTemplate(std::string_view Name);
    // The system of that name; when absent one is appended with the template of that name (none
    // when there is no such template).
    std::int32_t AddSystem(std::string_view Name, std::string_view TemplateName);

    // The effect file reader (ZelFXEffectFile.cpp). Each raises EZelError with a fixed message on
    // the first fault and leaves the effect as far as it got.
    void AnalyzeXML(const TZelXMLTag* Document);
    // A native path; a file that exists but cannot be read raises EFileError.
    void LoadFromFile(const std::string& FileName);
    // Reads from the stream's position.
    void LoadFromStream(TMemoryStream* Stream);
    void AddTemplateByTag(const TZelXMLTag* Tag);
    void AddSystemByTag(const TZelXMLTag* Tag);

    std::uint32_t StartTime = 0;
    std::uint32_t CurrentTime = 0;
    // Live particles of all systems after the last update.
    std::int32_t ParticleCount = 0;
    bool HasLifetime = false;
    std::uint32_t Lifetime = kNoLifetime;
    bool HasMinParticles = false;
    std::int32_t MinParticles = 0;
    bool Finished = false;
    std::unique_ptr<TZelMorphFuncLib> Functions;
    std::unique_ptr<TZelMorphLib> Morphs;
    std::unique_ptr<TZelParticleTemplateLib> Templates;
    std::unique_ptr<TZelParticleSystemLib> Systems;
    // Offsets added to every particle position when the effect is drawn.
    float X = 0;
    float Y = 0;
    // The pristine copy in the effect registry (not owned).
    TZelParticleEffect* Template = nullptr;
    // The file or archive entry the effect came from.
    std::string SourceName;
    // The name the registry or an effect list knows this instance by.
    std::string EffectName;
};

}  // namespace zel
