#pragma once
// The interface description file and the language overlay files, read into an engine of named
// objects: the object pass that creates widgets by class name and applies the defaults block, and
// the property passes that set published properties by name.
//
// Interface file: root "ZelInterface" holding <o c="Class"> elements, each holding <p n="Prop">
// elements whose text is the value. An <o c="TZelDefaults"> holds <p n="DefLine"> lines of the form
// "Class;Prop;Value" that add Prop to every <o> of that exact class that does not set it.
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class TZelEngine;
class TZelXMLTag;

inline constexpr std::string_view kInterfaceRootTag = "ZelInterface";
inline constexpr std::string_view kModificatorRootTag = "ZelModificator";
inline constexpr std::string_view kDefaultsClass = "TZelDefaults";

// The object pass over the parsed document Doc: creates every widget in Engine through the class
// registry (Name and ParentName set) and applies each default line to Doc as it is met.
void CreateInterfaceObjects(TZelEngine& Engine, TZelXMLTag& Doc);

// Splits a default line at its first ";" and at the next one after it: class and property
// trimmed, the value the rest unchanged. A missing ";" logs its line; fewer pieces result then.
std::vector<std::string> DefLinePars(std::string_view Line);
// Appends <p n="Prop">Value</p> to every <o c="Class"> child of Root with children that does not
// name Prop itself.
void ApplyDefaultLine(TZelXMLTag& Root, std::string_view Line);

// The property pass over an interface file: sets every object's properties in document order.
// It starts at the root's second child when the root holds a defaults block anywhere, and ends
// silently at the first <o> holding a malformed <p>.
void SetPropByTag(TZelEngine& Engine, const TZelXMLTag& Doc);

}  // namespace zel
