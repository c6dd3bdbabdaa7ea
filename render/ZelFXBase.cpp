/*
 * Builds a morph function from a <Function> tag of an effect file. CreateMorphFuncByTag checks the
 * attributes, has CreateByType make an object of the right class, sets what all functions share
 * and then reads the child tags that this class uses. Bad attributes raise EZelError, while absent
 * child tags leave the new object's own defaults in place.
 */
#include "render/ZelFXBase.h"

#include <string>

#include "core/ZelGuard.h"
#include "core/ZelParser.h"

namespace zel {

namespace {

[[noreturn]] void RaiseMissing(std::string_view Attribute) {
    throw EZelError("[CreateMorphFuncByTag]: <Function> tag has no \"" + std::string(Attribute) +
                    "\" attribute");
}

[[noreturn]] void RaiseInvalid(std::string_view Attribute) {
    throw EZelError("[CreateMorphFuncByTag]: Invalid <Function> tag \"" + std::string(Attribute) +
                    "\" attribute value");
}

// A missing child leaves Target unchanged.
void ReadVector(const TZelXMLTag& Tag, std::string_view Name, TVector& Target) {
    if (const std::string* text = ChildTagText(Tag, Name)) Target = StrToVect(*text);
}

std::unique_ptr<TZelMorphFunc> CreateByType(std::string_view Type) {
    if (Type == "constant") return std::make_unique<TZelConstantFunc>();
    if (Type == "piecewise") return std::make_unique<TZelPiecewiseFunc>();
    if (Type == "periodic") return std::make_unique<TZelPeriodicFunc>();
    if (Type == "parabolic") return std::make_unique<TZelParabolicFunc>();
    // Type names are compared exactly, case included; null makes the caller raise the invalid
    // "Type" error.
    return nullptr;
}

}  // namespace

const std::string* TagAttributeText(const TZelXMLTag& Tag, std::string_view Name) {
    const TZelParserAttribute* attribute = Tag.FindAttribute(Name);
    // Points at the attribute's own text and not at a copy; null tells a missing attribute from an
    // empty one.
    return attribute ? &attribute->Value() : nullptr;
}

const std::string* ChildTagText(const TZelXMLTag& Tag, std::string_view Name) {
    const TZelXMLTag* child = Tag.FindTag(Name);
    return child ? &child->Value() : nullptr;
}

std::unique_ptr<TZelMorphFunc> CreateMorphFuncByTag(const TZelXMLTag* Tag) {
    // A tag that is not a function is no error and gives null; from here on, each problem with
    // "Dim" or "Type" raises.
    if (Tag == nullptr || Tag->Name() != "Function") return nullptr;
    const std::string* dimText = TagAttributeText(*Tag, "Dim");
    if (dimText == nullptr) RaiseMissing("Dim");
    const std::string* typeText = TagAttributeText(*Tag, "Type");
    if (typeText == nullptr) RaiseMissing("Type");
    std::unique_ptr<TZelMorphFunc> function = CreateByType(*typeText);
    if (!function) RaiseInvalid("Type");
    // Vectors have three components: any other Dim is refused here.
    const std::int32_t dim = StrToInt32(*dimText);
    if (dim < 1 || dim > 3) RaiseInvalid("Dim");

    const std::string* nameText = TagAttributeText(*Tag, "Name");
    // The name is optional: without the attribute the function gets an empty one.
    function->SetName(nameText ? std::string_view(*nameText) : std::string_view());
    function->Dim = static_cast<std::uint8_t>(dim);

    // Exactly one branch applies, as CreateByType made one of these four classes. A new type needs
    // a branch here as well as there, or its children would be silently ignored.
    if (auto* constant = dynamic_cast<TZelConstantFunc*>(function.get())) {
        ReadVector(*Tag, "Value", constant->Value);
    } else if (auto* piecewise = dynamic_cast<TZelPiecewiseFunc*>(function.get())) {
        if (const std::string* script = ChildTagText(*Tag, "Script")) piecewise->SetScript(*script);
    } else if (auto* periodic = dynamic_cast<TZelPeriodicFunc*>(function.get())) {
        static constexpr std::string_view kAxisTags[] = {"XParam", "YParam", "ZParam"};
        // The tag order gives the axis: XParam fills Terms[0], YParam Terms[1] and ZParam
        // Terms[2]. The axes are read whatever Dim is.
        for (int i = 0; i < 3; ++i)
            if (const std::string* text = ChildTagText(*Tag, kAxisTags[i]))
                periodic->Terms[i] = ParsePeriodicExpression(*text);
    } else if (auto* parabolic = dynamic_cast<TZelParabolicFunc*>(function.get())) {
        ReadVector(*Tag, "StartPosition", parabolic->StartPosition);
        ReadVector(*Tag, "StartVelocity", parabolic->StartVelocity);
        ReadVector(*Tag, "Acceleration", parabolic->Acceleration);
    }
    return function;
}

}  // namespace zel
