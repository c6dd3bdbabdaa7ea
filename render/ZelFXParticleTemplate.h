#pragma once
// Particle templates: the parameters a particle carries (position, alpha, colour, colour value,
// frame, size and any further named ones), the morph that drives each, its live range and the init
// morphs whose values are set when a particle is born.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base.h"
#include "render/ZelFXMorph.h"

namespace zel {

class TZelParticleEffect;
class TZelXMLTag;

// Where a property with Source vsChild reads its morph (TMorphInitProp::MorphOrigin).
enum TZelMorphOrigin : std::uint8_t {
    moTree = 0,       // the parameter's morph tree
    moEffect = 1,     // the effect's Morphs
    moInitMorph = 2,  // the OwnMorph of an earlier init morph of the same parameter type
};

// One value set on an init morph's target morph when a particle is born.
struct TMorphInitProp {
    // A dynamic parameter index of the target morph, or a fixed code (MorphTargetCode): as
    // TZelMorph::ApplyValue takes it.
    std::int32_t Target = MorphTargetCode(mtPosition);
    std::int32_t FuncIndex = 0;
    std::int32_t ParamIndex = 0;
    // vsFixed (From), vsRange (From to To) or vsChild (a morph's value).
    std::uint8_t Source = vsFixed;
    TVector From;
    TVector To;
    std::int32_t MorphIndex = -1;
    std::uint8_t MorphOrigin = moTree;
    // Restart the target morph at the particle's birth (and set no value).
    bool RestartAtBirth = false;
};
using TMorphInitProps = std::vector<TMorphInitProp>;

struct TMorphInit {
    // A position in the parameter's morph tree (IsLocal) or an index in the effect's Morphs.
    std::int32_t MorphIndex = -1;
    bool IsLocal = false;
    // Not local: the template's own copy of that effect morph.
    std::unique_ptr<TZelMorph> OwnMorph;
    TMorphInitProps Props;
};
using TMorphInits = std::vector<TMorphInit>;

struct TZelParticleParamType {
    std::string Name;
    // Components evaluated, 0 to 3 (0: never evaluated).
    std::uint8_t Dim = 0;
    // The effect's morph driving the parameter; −1 for none.
    std::int32_t MorphIndex = -1;
    // Every particle gets its own copy of the morph.
    bool ClonedMorph = false;
    TMorphInits InitMorphs;
    bool HasLiveRange = false;
    TVector LiveFrom;
    TVector LiveTo;
};
using TZelParticleParamTypes = std::vector<TZelParticleParamType>;

// The positions of the six standard parameter types.
enum TZelStandardParam : std::int32_t {
    ppPosition = 0,
    ppAlpha = 1,
    ppColor = 2,
    ppColorValue = 3,
    ppFrame = 4,
    ppSize = 5,
    kStandardParamCount = 6,
};

class TZelParticleTemplate : public TZelBaseObject {
public:
    static constexpr std::string_view StaticClassName = "TZelParticleTemplate";

    // The six standard parameter types: Position (2), Alpha (1), Color (3), ColorValue (1),
    // Frame (1), Size (2).
    TZelParticleTemplate();

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
    // The parameter types; each init morph's own copy is made again in this template's effect.
    bool Assign(const TZelBaseObject* Source) override;
    // Restarts every own init-morph copy at the effect's StartTime and initialises it.
    bool Init() override;

    std::int32_t IndexOfParamType(std::string_view Name) const;
    // None out of range.
    TZelParticleParamType* GetParamType(std::int32_t Index);
    const TZelParticleParamType* GetParamType(std::int32_t Index) const;
    std::int32_t ParamTypeCount() const { return static_cast<std::int32_t>(ParamTypes.size()); }
    // An existing type of that name is reset in place (Dim set, no morph, shared, no live range,
    // init morphs kept); otherwise one is appended. Dim is held within 0 to 3. Returns the index.
    std::int32_t AddParamType(std::string_view Name, std::int32_t Dim);
    // One <Parameter> child of a <Particle> tag (effect file reader); raises on a bad tag.
    void AddParamTypeByTag(const TZelXMLTag* Tag);
    // Orders the type's init morphs so that one reading another's morph comes after it, and makes
    // such reads take the earlier init morph's own copy.
    static void OrderInitMorphs(TZelParticleParamType& Type);

    // The owning effect (not owned).
    TZelParticleEffect* Effect = nullptr;
    TZelParticleParamTypes ParamTypes;

private:
    void ReadInitMorphs(const TZelXMLTag& Tag, TZelParticleParamType& Type);
    void ReadInitProperty(const TZelXMLTag& Tag, TMorphInit& Init, const std::vector<TZelMorph*>& Tree);
};

class TZelParticleTemplateLib : public TZelStaticCollection {
public:
    static constexpr std::string_view StaticClassName = "TZelParticleTemplateLib";
    TZelParticleTemplateLib();
    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
};

}  // namespace zel
