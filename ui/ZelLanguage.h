#pragma once
// Language overlays: files whose "ZelModificator" tag holds <o> elements that name a widget with
// <p n="Name"> and give new values for its other properties. The value a property had before the
// first overlay touched it is remembered, so that the base interface can be restored before
// another language is applied.
//
// Remembered values are <ModProp Object="Widget" Prop="Property">old value</ModProp> children of
// one tag, in the order they were first remembered.
#include <string>

namespace zel {

class TZelEngine;
class TZelXMLTag;

// The property pass over an overlay document: before a property is first changed, its value is
// remembered in ModProps. The Name property is never written (overlays do not rename widgets).
void SetPropByTagOverlay(TZelEngine& Engine, const TZelXMLTag& Doc, TZelXMLTag& ModProps);

// Remembers OldValue of ObjectName.PropName unless a value of that pair is remembered already
// (then False). Object names are compared exactly, property names without regard to ASCII case.
bool AddModProp(TZelXMLTag& ModProps, const std::string& ObjectName, const std::string& PropName,
                const std::string& OldValue);

// Writes every remembered value back, object by object in engine order and in list order for each
// object. A value that is refused logs its line and the rest is still restored. ModProps stays.
void RestoreModProps(TZelEngine& Engine, const TZelXMLTag& ModProps);

}  // namespace zel
