#pragma once
// The effect layer's base: vectors and matrices, the morph functions and their path scripts, and
// the reader of the <Function> tag of effect files.
#include <memory>
#include <string>
#include <string_view>

#include "core/Base.h"
#include "render/ZelFXNumbers.h"
#include "render/ZelMorphFunc.h"
#include "render/ZelPathScript.h"
#include "render/ZelPeriodicParser.h"
#include "render/ZelPiecewiseFunc.h"
#include "render/ZelVectors.h"

namespace zel {

class TZelXMLTag;

// The value of Tag's attribute called Name, or none.
const std::string* TagAttributeText(const TZelXMLTag& Tag, std::string_view Name);
// The text of Tag's first child called Name, or none.
const std::string* ChildTagText(const TZelXMLTag& Tag, std::string_view Name);

// A new function from a <Function Name=".." Dim="1..3" Type="constant|piecewise|periodic|parabolic">
// tag and its children (Value; Script; XParam, YParam, ZParam; StartPosition, StartVelocity,
// Acceleration). None when Tag is none or not named "Function"; raises on a bad tag.
std::unique_ptr<TZelMorphFunc> CreateMorphFuncByTag(const TZelXMLTag* Tag);

}  // namespace zel
