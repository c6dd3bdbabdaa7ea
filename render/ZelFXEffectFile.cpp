/*
 * Builds a particle effect from its XML text: morph functions, morphs, particle templates and
 * particle systems all end up in one TZelParticleEffect. Both loaders parse into a temporary
 * document and pass it to AnalyzeXML, which checks the size of the four sections before it adds
 * any element. The sections are then read in order of dependency, because morphs look up functions
 * and earlier morphs by name, template parameters look up morphs, and systems name a template. A
 * fault throws at once, and what was added up to then stays in the effect.
 */
#include "render/ZelFXEffectFile.h"

#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"

namespace zel {

namespace {

std::string Quoted(std::string_view Text) { return "\"" + std::string(Text) + "\""; }

// Being noreturn, this lets callers test a pointer for null, raise, and use it on the next line
// without an else branch.
[[noreturn]] void RaiseParamType(const std::string& Text) {
    throw EZelError("[TZelParticleTemplate.AddParamTypeByTag]: " + Text);
}

[[noreturn]] void RaiseEffect(const std::string& Text) {
    throw EZelError("[TZelParticleEffect.AnalyzeXML]: " + Text);
}

[[noreturn]] void RaiseOverLimit(std::string_view EffectName, std::size_t Limit, std::string_view What) {
    RaiseEffect("Effect " + Quoted(EffectName) + " exceeds the limit of " + UIntToStr(Limit) + " " +
                std::string(What));
}

// Refuses a section of more than Limit children of that name (all children when Child is empty).
void CheckCount(const TZelXMLTag& Section, std::string_view Child, std::size_t Limit,
                std::string_view EffectName, std::string_view What) {
    // With a Child name, tags of other names are not counted, which matches the loops in
    // AnalyzeXML that skip them.
    std::size_t count = 0;
    for (const auto& tag : Section.Tags())
        if (Child.empty() || tag->Name() == Child) ++count;
    // A section of exactly Limit children passes: 4096 functions are accepted, 4097 are refused.
    if (count > Limit) RaiseOverLimit(EffectName, Limit, What);
}

// The first position in Tree of a morph of that name (without regard to case); −1.
std::int32_t IndexInTree(const std::vector<TZelMorph*>& Tree, std::string_view Name) {
    // CollectMorphTree can list a shared morph more than once; the first entry wins, and its
    // position is what the init morphs store.
    for (std::size_t i = 0; i < Tree.size(); ++i)
        if (SameText(Tree[i]->Name, Name)) return static_cast<std::int32_t>(i);
    return -1;
}

// The optional children of <ParticleSystem> read from their text.
struct TIntegerChild {
    std::string_view Tag;
    // A pointer to member, so that one loop in AddSystemByTag can fill a different field for each
    // tag.
    std::int32_t TZelParticleSystem::*Field;
};
// A new whole-number child needs only a row here. A tag missing from the file leaves its field as
// it was.
constexpr TIntegerChild kIntegerChildren[] = {
    {"InitParticles", &TZelParticleSystem::InitParticles},
    {"MinParticles", &TZelParticleSystem::MinParticles},
    {"MaxParticles", &TZelParticleSystem::MaxParticles},
    {"ParticlesPerThrow", &TZelParticleSystem::ParticlesPerThrow},
    {"ThrowsPerEmission", &TZelParticleSystem::ThrowsPerEmission},
    {"OutputMode", &TZelParticleSystem::OutputMode},
};
// Kept apart from the integer table because these fields are unsigned and their text goes through
// SecondsToMilliseconds.
struct TSecondsChild {
    std::string_view Tag;
    std::uint32_t TZelParticleSystem::*Field;
};
constexpr TSecondsChild kSecondsChildren[] = {
    {"ThrowInterval", &TZelParticleSystem::ThrowInterval},
    {"EmissionInterval", &TZelParticleSystem::EmissionInterval},
    {"MaxLifetime", &TZelParticleSystem::MaxLifetime},
};

}  // namespace

// Blanks around the number are ignored, so " 0.25 " gives 0.25 * 1000 = 250. The error message
// quotes the text untrimmed.
std::uint32_t SecondsToMilliseconds(std::string_view Text) {
    const std::optional<double> seconds = ParseFloat(TrimBlanks(Text));
    if (!seconds) throw EZelError("'" + std::string(Text) + "' is not a valid floating point value");
    return RoundToUInt32(*seconds * 1000.0);
}

// ---- The effect ----

void TZelParticleEffect::LoadFromFile(const std::string& FileName) {
    // The message carries the name the effect had before loading, since the name in the file is
    // read only later, in AnalyzeXML.
    if (!FileExists(FileName))
        throw EZelError("[TZelParticleEffect.LoadFromFile]: Invalid effect " + Quoted(Name) +
                        " XML file name " + Quoted(FileName));
    // The parsed tree is local and is gone on return, so nothing kept in the effect may point into
    // it.
    TZelParser document;
    document.LoadFromFile(FileName);
    AnalyzeXML(&document);
}

void TZelParticleEffect::LoadFromStream(TMemoryStream* Stream) {
    // The null test has to come first, as Size() is called on the same pointer.
    if (Stream == nullptr || Stream->Size() == 0)
        throw EZelError("[TZelParticleEffect.LoadFromStream]: Invalid effect " + Quoted(Name) +
                        " XML stream");
    TZelParser document;
    document.LoadFromStream(*Stream);
    AnalyzeXML(&document);
}

void TZelParticleEffect::AnalyzeXML(const TZelXMLTag* Document) {
    const TZelXMLTag* root = Document ? Document->FindTag("ParticleEffect") : nullptr;
    if (root == nullptr)
        RaiseEffect("Effect " + Quoted(Name) + " XML description has no <ParticleEffect> tag");
    const std::string* name = TagAttributeText(*root, "Name");
    if (name == nullptr) RaiseEffect("Tag <ParticleEffect> has no \"Name\" attribute");
    // From here on messages carry the name from the file; the check for the root tag above still
    // uses the previous one.
    SetName(*name);
    const std::string* lifetime = TagAttributeText(*root, "Lifetime");
    // A missing attribute clears only the flag and leaves the old number in Lifetime, so the
    // number means something only while the flag is set. MinParticles works the same way.
    HasLifetime = lifetime != nullptr;
    if (lifetime) Lifetime = SecondsToMilliseconds(*lifetime);
    const std::string* minParticles = TagAttributeText(*root, "MinParticles");
    HasMinParticles = minParticles != nullptr;
    if (minParticles) MinParticles = StrToInt32(*minParticles);

    // Raises when the section is missing, so all four must be in the file even if they have no
    // children. The reference points into the document.
    const auto section = [&](std::string_view Tag) -> const TZelXMLTag& {
        const TZelXMLTag* found = root->FindTag(Tag);
        if (found == nullptr)
            RaiseEffect("Effect " + Quoted(Name) + " XML description has no <" + std::string(Tag) + "> tag");
        return *found;
    };
    // All four counts are tested before the first function is added, so an oversized file adds
    // none of its elements.
    CheckCount(section("Functions"), "", kMaxEffectFunctions, Name, "functions");
    CheckCount(section("Morphs"), "", kMaxEffectMorphs, Name, "morphs");
    CheckCount(section("Particles"), "Particle", kMaxEffectTemplates, Name, "particles");
    CheckCount(section("ParticleSystems"), "ParticleSystem", kMaxEffectSystems, Name, "particle systems");
    // A child of another name gives none, which the library refuses with its own message.
    for (const auto& child : section("Functions").Tags()) {
        std::unique_ptr<TZelMorphFunc> function = CreateMorphFuncByTag(child.get());
        AddFunction(function);
    }
    for (const auto& child : section("Morphs").Tags()) {
        // Names are resolved in the effect's own libraries. Each morph is added before the next
        // tag is read, so a morph can use those above it; the name of a later morph is not found
        // and its text is then read as a range or a vector.
        std::unique_ptr<TZelMorph> morph = CreateMorphByTag(child.get(), Functions.get(), Morphs.get());
        AddMorph(morph);
    }
    // Morphs read only morphs before them, so a file makes no cycle; morphs put in by other means
    // might, and every particle would follow it.
    if (const TZelMorph* looped = FindMorphCycle(*Morphs))
        RaiseEffect("Morph " + Quoted(looped->Name) +
                    " takes its value from itself through its child morphs");
    // Templates come after the morphs because a parameter turns its Morph attribute into an index
    // at once. Children of other names are skipped here, without an error.
    for (const auto& child : section("Particles").Tags())
        if (child->Name() == "Particle") AddTemplateByTag(child.get());
    for (const auto& child : section("ParticleSystems").Tags())
        if (child->Name() == "ParticleSystem") AddSystemByTag(child.get());
}

void TZelParticleEffect::AddTemplateByTag(const TZelXMLTag* Tag) {
    if (Tag == nullptr) return;
    const std::string* name = TagAttributeText(*Tag, "Name");
    if (name == nullptr) throw EZelError("<Particle> tag has no \"Name\" attribute");
    TZelParticleTemplate* created = GetTemplate(AddTemplate(*name));
    // Without a template to fill, the tag is dropped and its parameters are not read.
    if (created == nullptr) return;
    for (const auto& child : Tag->Tags()) {
        created->AddParamTypeByTag(child.get());
        // Tested after each child against the number of stored types, so reading stops as soon as
        // the template holds 257.
        if (created->ParamTypeCount() > kMaxTemplateParameters)
            RaiseOverLimit(Name, static_cast<std::size_t>(kMaxTemplateParameters),
                           "parameters in particle " + Quoted(created->Name));
    }
}

void TZelParticleEffect::AddSystemByTag(const TZelXMLTag* Tag) {
    if (Tag == nullptr) return;
    const std::string* name = TagAttributeText(*Tag, "Name");
    if (name == nullptr) throw EZelError("<ParticleSystem> tag has no \"Name\" attribute");
    const std::string* templateName = TagAttributeText(*Tag, "Template");
    if (templateName == nullptr) throw EZelError("<ParticleSystem> tag has no \"Template\" attribute");
    TZelParticleSystem* system = GetSystem(AddSystem(*name, *templateName));
    if (system == nullptr) return;

    // Gives null for a missing child, so each field below is assigned only when its tag is present
    // and otherwise keeps its value.
    const auto text = [Tag](std::string_view Child) { return ChildTagText(*Tag, Child); };
    if (const std::string* position = text("Position")) system->Position = StrToVect(*position);
    for (const TIntegerChild& child : kIntegerChildren)
        if (const std::string* value = text(child.Tag)) system->*child.Field = StrToInt32(*value);
    for (const TSecondsChild& child : kSecondsChildren)
        if (const std::string* value = text(child.Tag)) system->*child.Field = SecondsToMilliseconds(*value);
    // Two forms share this tag: "/4" sets the path flag and the divisor 4, while "0.5" is a time
    // and stores 500 milliseconds.
    if (const std::string* interval = text("InitInterval")) {
        const std::string_view trimmed = TrimBlanks(*interval);
        if (!trimmed.empty() && trimmed[0] == '/') {
            system->InitIntervalFromPath = true;
            system->InitIntervalDivisor = StrToInt32(trimmed.substr(1));
        } else {
            system->InitInterval = static_cast<std::int32_t>(SecondsToMilliseconds(trimmed));
        }
    }
    if (const std::string* frames = text("FrameCount"))
        system->FrameCount = static_cast<std::uint32_t>(StrToInt32(*frames));
    // Trimmed before it is cut, so leading blanks do not use up the permitted length.
    if (const std::string* resource = text("Resource"))
        system->Resource = std::string(TrimBlanks(*resource).substr(0, kMaxNameLength));

    const std::string what = " in particle system " + Quoted(system->Name);
    // What creates particles is bounded; MaxParticles and MinParticles only hold them back.
    for (const std::int32_t count : {system->InitParticles, system->ParticlesPerThrow})
        if (count > kMaxSystemParticles)
            RaiseOverLimit(Name, static_cast<std::size_t>(kMaxSystemParticles), "particles" + what);
    // Cross-multiplied to avoid a division: at an interval of 1 ms, 100 particles give 100000
    // against 100000 and pass, while 101 give 101000 and are refused. The products are 64 bits
    // wide because 100000 times a long interval does not fit in 32. An interval of 0 has no rate
    // and is left out.
    if (system->ThrowInterval > 0 && system->ParticlesPerThrow > 0 &&
        std::int64_t{system->ParticlesPerThrow} * 1000 >
            kMaxParticlesPerSecond * std::int64_t{system->ThrowInterval})
        RaiseOverLimit(Name, static_cast<std::size_t>(kMaxParticlesPerSecond), "particles a second" + what);
}

// ---- The template's parameters ----

void TZelParticleTemplate::AddParamTypeByTag(const TZelXMLTag* Tag) {
    if (Tag == nullptr) return;
    // Stricter than the effect's sections: any child of <Particle> other than <Parameter> stops
    // the load.
    if (Tag->Name() != "Parameter")
        RaiseParamType("<Particle> tag contains invalid tag " + Quoted(Tag->Name()));
    const std::string* name = TagAttributeText(*Tag, "Name");
    if (name == nullptr) RaiseParamType("<Parameter> tag has no \"Name\" attribute");
    const std::string* dim = TagAttributeText(*Tag, "Dim");
    if (dim == nullptr) RaiseParamType("<Parameter> tag has no \"Dim\" attribute");
    // The reference is used to the end of the method, so nothing below may add another parameter
    // type, which could move the elements.
    TZelParticleParamType& type = ParamTypes[static_cast<std::size_t>(AddParamType(*name, StrToInt32(*dim)))];

    // Must be settled before the children are read, because ReadInitMorphs builds its tree from
    // the MorphIndex set here.
    if (const std::string* morph = TagAttributeText(*Tag, "Morph")) {
        const std::int32_t index = Effect ? Effect->IndexOfMorph(*morph) : -1;
        // A template without an effect has no morphs to search, so there any Morph attribute ends
        // in this error.
        if (index < 0)
            RaiseParamType("<Parameter> tag \"Morph\" attribute contains unknown Morph name " +
                           Quoted(*morph));
        type.MorphIndex = index;
    }
    // Only the exact lower-case word counts, after trimming; "True" or "1" gives false.
    if (const std::string* cloned = TagAttributeText(*Tag, "ClonedMorph"))
        type.ClonedMorph = TrimBlanks(*cloned) == "true";

    for (const auto& child : Tag->Tags()) {
        if (child->Name() == "LiveValue") {
            const std::string& text = child->Value();
            // The text is two bracketed vectors joined by a minus. In "(1)-(3)" the joint is at 2,
            // so the first part is the 3 characters "(1)" and the second starts at 4 with "(3)".
            const std::size_t joint = text.find(")-(");
            if (joint == std::string::npos || joint < 1)
                RaiseParamType("<LiveValue> tag value " + Quoted(text) + " has invalid syntax");
            type.LiveFrom = StrToVect(std::string_view(text).substr(0, joint + 1));
            type.LiveTo = StrToVect(std::string_view(text).substr(joint + 2));
            // A second <LiveValue> replaces the range of the first, whereas several <InitMorphs>
            // tags add up in one list.
            type.HasLiveRange = true;
        } else if (child->Name() == "InitMorphs") {
            ReadInitMorphs(*child, type);
        } else {
            RaiseParamType("<Parameter> tag contains invalid tag <" + child->Name() + ">");
        }
    }
    // Runs after the last child so that it sees the init morphs of all <InitMorphs> tags together.
    OrderInitMorphs(type);
}

void TZelParticleTemplate::ReadInitMorphs(const TZelXMLTag& Tag, TZelParticleParamType& Type) {
    // The morphs reachable from the parameter's morph, in CollectMorphTree's order. It stays empty
    // when the parameter has no morph, and each name is then looked up in the effect.
    std::vector<TZelMorph*> tree;
    const TZelMorph* root = Effect ? Effect->GetMorph(Type.MorphIndex) : nullptr;
    if (root && !CollectMorphTree(Effect->GetMorph(Type.MorphIndex), tree))
        LogWarning("[TZelParticleTemplate.AddParamTypeByTag]: Morph " + Quoted(root->Name) + " tree cut at " +
                   UIntToStr(kMaxMorphTree) + " entries: init morphs reach only those");
    for (const auto& child : Tag.Tags()) {
        if (child->Name() != "InitMorph")
            RaiseParamType("<InitMorphs> tag contains invalid tag " + Quoted(child->Name()));
        const std::string* name = TagAttributeText(*child, "Name");
        if (name == nullptr) RaiseParamType("<InitMorph> tag has no \"Name\" attribute");
        TMorphInit init;
        // The parameter's own tree is searched before the effect, so a name found in both means
        // the morph in the tree and is stored as a tree position.
        init.MorphIndex = IndexInTree(tree, *name);
        init.IsLocal = init.MorphIndex >= 0;
        if (!init.IsLocal) {
            init.MorphIndex = Effect ? Effect->IndexOfMorph(*name) : -1;
            const TZelMorph* named = Effect ? Effect->GetMorph(init.MorphIndex) : nullptr;
            if (named == nullptr)
                RaiseParamType("<InitMorph> tag \"Name\" attribute contains unknown Morph name " +
                               Quoted(*name));
            // A morph from outside the tree gets a private copy, so initialising it leaves the
            // effect's morph alone. The copy must be filled before the properties are read,
            // because they look up functions and dynamic parameters in it.
            init.OwnMorph = std::make_unique<TZelMorph>();
            AssignMorph(init.OwnMorph.get(), named, Effect->Functions.get(), Effect->Morphs.get());
        }
        for (const auto& property : child->Tags()) {
            if (property->Name() != "Property")
                RaiseParamType("<InitMorph> tag contains invalid tag <" + property->Name() + ">");
            ReadInitProperty(*property, init, tree);
        }
        // Moved, since the entry may own its morph, and appended only once all its properties were
        // read without a fault.
        Type.InitMorphs.push_back(std::move(init));
    }
}

void TZelParticleTemplate::ReadInitProperty(const TZelXMLTag& Tag, TMorphInit& Init,
                                            const std::vector<TZelMorph*>& Tree) {
    // Used only for looking up functions and declared parameters; the values read here go into
    // Init, not into this morph.
    TZelMorph* target = Init.IsLocal ? Tree[static_cast<std::size_t>(Init.MorphIndex)] : Init.OwnMorph.get();
    const std::string* name = TagAttributeText(Tag, "Name");
    if (name == nullptr) RaiseParamType("<Property> tag has no \"Name\" attribute");

    TMorphInitProp prop;
    std::int32_t kind = MorphPlacementTarget(*name);
    if (kind < 0) {
        // Any name other than a placement must be "Function.Parameter", split at the first dot:
        // "Sine.Period" splits at 4. A dot in front leaves no function name and is refused.
        const std::size_t dot = name->find('.');
        if (dot == std::string::npos || dot < 1)
            RaiseParamType("<Property> tag \"Name\" attribute has invalid value " + Quoted(*name));
        prop.FuncIndex = target->IndexOfFunction(std::string_view(*name).substr(0, dot));
        if (prop.FuncIndex < 0)
            RaiseParamType("<Property> tag \"Name\" attribute value " + Quoted(*name) +
                           " contains unknown Function name");
        // A name the function class does not know, or its Weight (index 0), is no parameter here.
        prop.ParamIndex = Guarded(
            TGuardLevel::None,
            [&] {
                // A failed lookup comes back as -1 instead of an exception, so it meets the test
                // below and is reported with the property's text.
                return target->GetFunction(prop.FuncIndex)
                    ->GetParamIdx(std::string_view(*name).substr(dot + 1));
            },
            kNoLine, -1);
        if (prop.ParamIndex < 1)
            RaiseParamType("<Property> tag \"Name\" attribute value " + Quoted(*name) +
                           " contains unknown parameter name");
        kind = mtFuncParam;
    }
    const std::int32_t declared = target->FindDynamicParam(kind, prop.FuncIndex, prop.ParamIndex);
    // One number with two meanings, which TZelMorph::ApplyValue tells apart by sign: from 0 up it
    // is the index of a dynamic parameter the morph declares, below 0 it encodes the target
    // itself.
    prop.Target = declared >= 0 ? declared : MorphTargetCode(kind);

    const std::string& text = Tag.Value();
    std::int32_t index = -1;
    // The order of these tests settles what a text means: the birth mark, then a morph name, then
    // a range, then a plain vector. Names go before numbers, and the tree goes before the effect.
    if (kind == mtStartTime && TrimBlanks(text) == "T") {
        prop.RestartAtBirth = true;
    } else if ((index = IndexInTree(Tree, text)) >= 0) {
        prop.Source = vsChild;
        // MorphIndex has no meaning without MorphOrigin, which says whether it counts in the tree
        // or in the effect's morph list.
        prop.MorphOrigin = moTree;
        prop.MorphIndex = index;
    } else if ((index = Effect ? Effect->IndexOfMorph(text) : -1) >= 0) {
        prop.Source = vsChild;
        prop.MorphOrigin = moEffect;
        prop.MorphIndex = index;
    } else if (StrToVectRange(text, prop.From, prop.To)) {
        prop.Source = vsRange;
    } else {
        // The last resort, so a misspelt morph name also arrives here and is parsed as a vector.
        prop.From = StrToVect(text);
        prop.Source = vsFixed;
    }
    Init.Props.push_back(prop);
}

}  // namespace zel
