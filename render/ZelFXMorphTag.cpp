// The reader of the <Morph> tag of effect files and its value rules.
#include "render/ZelFXMorph.h"

#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"

namespace zel {

std::int32_t MorphPlacementTarget(std::string_view Name) {
    static constexpr std::string_view kPlacements[] = {"Position", "Rotation", "Scale", "StartTime"};
    // The target code doubles as the array index, so mtPosition to mtStartTime must stay
    // consecutive and in the order of kPlacements.
    for (std::int32_t target = mtPosition; target <= mtStartTime; ++target)
        if (Name == kPlacements[target]) return target;
    return -1;
}

bool StrToVectRange(std::string_view Text, TVector& From, TVector& To) {
    const std::size_t joint = Text.find("..");
    // At least three characters must stand before the dots. "0.5..1.5" has its joint at 3 and
    // splits into "0.5" and "1.5"; with an earlier joint the function returns false and leaves
    // From and To untouched.
    if (joint == std::string_view::npos || joint < 3) return false;
    From = StrToVect(Text.substr(0, joint));
    To = StrToVect(Text.substr(joint + 2));
    return true;
}

// ---- The <Morph> tag ----

std::unique_ptr<TZelMorph> CreateMorphByTag(const TZelXMLTag* Tag, TZelMorphFuncLib* FuncLib,
                                            TZelMorphLib* MorphLib) {
    // A null tag or one of another name is answered with null, whereas a <Morph> tag without its
    // required attributes throws.
    if (Tag == nullptr || Tag->Name() != "Morph") return nullptr;
    const std::string* name = TagAttributeText(*Tag, "Name");
    if (name == nullptr) throw EZelError("[CreateMorphByTag]: <Morph> tag has no \"Name\" attribute");
    const std::string* dim = TagAttributeText(*Tag, "Dim");
    if (dim == nullptr) throw EZelError("[CreateMorphByTag]: <Morph> tag has no \"Dim\" attribute");
    const std::int32_t dimValue = StrToInt32(*dim);
    const std::string* startTime = TagAttributeText(*Tag, "StartTime");
    const std::int32_t baseTime = startTime ? StrToInt32(*startTime) : 0;

    std::unique_ptr<TZelMorph> morph =
        CreateMorph(*name, dimValue, static_cast<std::uint32_t>(baseTime), MorphLib, FuncLib, "");
    // Children are handled in document order. A property named "Function.Param" looks its function
    // up in the morph, so <Functions> has to stand before the <Properties> that refer to it. Child
    // tags of other names are passed over.
    for (const auto& child : Tag->Tags()) {
        if (child->Name() == "Functions") {
            for (const auto& function : child->Tags()) morph->AddFuncByTag(function.get());
        } else if (child->Name() == "Properties") {
            for (const auto& property : child->Tags()) morph->AddParamByTag(property.get());
        }
    }
    return morph;
}

void TZelMorph::AddFuncByTag(const TZelXMLTag* Tag) {
    if (Tag == nullptr) return;
    if (Tag->Name() != "Function")
        throw EZelError("[TZelMorph.AddFuncByTag]: <Functions> tag contains invalid child tag <" +
                        Tag->Name() + ">");
    const std::string* name = TagAttributeText(*Tag, "Name");
    if (name == nullptr)
        throw EZelError("[TZelMorph.AddFuncByTag]: <Function> tag has no \"Name\" attribute");
    const std::string* clone = TagAttributeText(*Tag, "Clone");
    // Just the exact text "true" asks for a clone; any other value, or no attribute, adds the
    // function by name.
    const std::int32_t index =
        (clone && *clone == "true") ? AddFunctionCloneByName(*name) : AddFunctionByName(*name);
    // A negative index means there is no function to carry the weight, so the tag is dropped
    // without an error.
    if (index < 0) return;
    if (const std::string* weight = TagAttributeText(*Tag, "Weight"))
        GetFunction(index)->Weight = StrToSingle(*weight);
}

void TZelMorph::AddParamByTag(const TZelXMLTag* Tag) {
    if (Tag == nullptr) return;
    if (Tag->Name() != "Property")
        throw EZelError("[TZelMorph.AddParamByTag]: Morph + \"" + Name +
                        "\" <Properties> tag contains invalid tag \"" + Tag->Name() + "\"");
    const std::string* name = TagAttributeText(*Tag, "Name");
    if (name == nullptr)
        throw EZelError("[TZelMorph.AddParamByTag]: <Property> tag has no \"Name\" attribute");
    const std::string& value = Tag->Value();

    // The fixed names are tried first, and what is left must have the form "Function.Param".
    if (const std::int32_t target = MorphPlacementTarget(*name); target >= 0) {
        ReadPropertyValue(value, target, 0, 0);
        return;
    }
    if (*name == "RotationPattern") {
        SetRotationPattern(value);
        return;
    }
    if (*name == "ViewportWidth") {
        // Whole-number division: a width of 1025 gives a centre of 512.
        ViewportCenterX = StrToInt32(value) / 2;
        return;
    }
    if (*name == "ViewportHeight") {
        ViewportCenterY = StrToInt32(value) / 2;
        return;
    }
    if (*name == "CameraDistance") {
        CameraDistance = StrToSingle(value);
        return;
    }
    const std::size_t dot = name->find('.');
    // The first dot splits the name, so "A.B.C" means parameter "B.C" of function "A". A name
    // without a dot, or starting with one, is refused.
    if (dot == std::string::npos || dot < 1)
        throw EZelError("[TZelMorph.AddParamByTag]: <Property> tag \"Name\" attribute has invalid value \"" +
                        *name + "\"");
    const std::string functionName = name->substr(0, dot);
    const std::int32_t funcIndex = IndexOfFunction(functionName);
    if (funcIndex < 0)
        throw EZelError(
            "[TZelMorph.AddParamByTag]: <Property> tag \"Name\" attribute value contains unknown Function "
            "name \"" +
            functionName + "\"");
    const std::int32_t paramIndex =
        GetFunction(funcIndex)->GetParamIdx(std::string_view(*name).substr(dot + 1));
    ReadPropertyValue(value, mtFuncParam, paramIndex, funcIndex);
}

// Reads the value in three ways, the first that fits winning: the name of a morph in MorphLib, a
// "from..to" range, then a plain vector. The first two register a dynamic parameter, while the
// last is applied at once.
void TZelMorph::ReadPropertyValue(std::string_view Value, std::int32_t Target, std::int32_t ParamIndex,
                                  std::int32_t FuncIndex) {
    if (MorphLib && MorphLib->IndexOfName(Value) >= 0) {
        // The range ends stay zero because the named morph supplies the value.
        AddDynamicParam(Target, TVector{}, ParamIndex, FuncIndex, Value, TVector{});
        return;
    }
    TVector from, to;
    if (StrToVectRange(Value, from, to)) {
        AddDynamicParam(Target, from, ParamIndex, FuncIndex, "", to);
        return;
    }
    const TVector v = StrToVect(Value);
    // A vector whose squared length over the morph's Dim components is not above kZeroSqrLength is
    // not applied, so the target keeps the value it had.
    if (VectSqrLength(v, Dim) > kZeroSqrLength) ApplyValue(MorphTargetCode(Target), v, ParamIndex, FuncIndex);
}

}  // namespace zel
