/*
 * Writes a language document's values into the engine's widgets and puts the earlier values back
 * on demand. SetPropByTagOverlay reads a property before writing it and hands the old text to
 * AddModProp, which keeps only the first value for a widget and property; RestoreModProps later
 * writes that list back. The passes share nothing but the caller's ModProps tag, so the same tag
 * has to reach both.
 */
#include "ui/ZelLanguage.h"

#include "core/ZelBaseClasses.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelParser.h"
#include "platform/AsciiCase.h"
#include "ui/ZelInterfaceFile.h"

namespace zel {

namespace {

std::string SetPropByTagError(const std::string& Name, const std::string& Prop, const std::string& Value) {
    return "Exception error in [TZelInterfaceEngine.SetPropByTag] [Name:" + Name + "] " +
           "[Property:" + Prop + "] " + "[Value:" + Value + "]";
}

}  // namespace

void SetPropByTagOverlay(TZelEngine& Engine, const TZelXMLTag& Doc, TZelXMLTag& ModProps) {
    const TZelXMLTag* root = Doc.FindTag(kModificatorRootTag);
    if (!root) return;
    for (const auto& o : root->Tags()) {
        if (o->Name() != "o" || o->TagCount() == 0) continue;
        const TZelXMLTag* named = nullptr;
        for (const auto& p : o->Tags()) {
            // One malformed child ends the whole pass, while elements handled earlier stay
            // applied. The check covers all children before the first write, which lets the second
            // loop take attribute 0 without testing for it.
            if (p->Name() != "p" || p->AttributeCount() != 1 || p->GetAttribute(0)->Name() != "n") return;
            if (p->GetAttribute(0)->Value() == "Name") named = p.get();
        }
        TZelObject* target = named ? Engine.GetObjectByName(named->Value()) : nullptr;
        // An element without a Name, or naming an unknown widget, is skipped alone.
        if (!target) continue;
        // Copied: the target's name cannot change here, but a setter might rename it.
        const std::string targetName = target->Name();
        for (const auto& p : o->Tags()) {
            const std::string& prop = p->GetAttribute(0)->Value();
            // Property names ignore case: no spelling of Name renames the widget.
            if (SameText(prop, "Name")) continue;
            const std::string& value = p->Value();
            const bool read = Guarded(
                [&] {
                    AddModProp(ModProps, targetName, prop, target->GetPropValue(prop).ToText());
                    return true;
                },
                [&] { return SetPropByTagError(targetName, prop, value); }, false);
            // A failure to read a property's current value ends the whole overlay pass.
            if (!read) return;
            // The outcome is not looked at: after a refused write the loop goes on, and the value
            // remembered just before stays in ModProps.
            Guarded([&] { target->SetPropText(prop, value); },
                    [&] { return SetPropByTagError(targetName, prop, value); });
        }
    }
}

bool AddModProp(TZelXMLTag& ModProps, const std::string& ObjectName, const std::string& PropName,
                const std::string& OldValue) {
    // The first value wins. If Caption was "Play" and one overlay made it "Jouer", a second
    // overlay offers "Jouer" here, gets False, and "Play" is still what a restore writes.
    for (const auto& entry : ModProps.Tags()) {
        const TZelParserAttribute* object = entry->FindAttribute("Object");
        const TZelParserAttribute* prop = entry->FindAttribute("Prop");
        // Property names are matched without regard to case: "caption" and "Caption" are one property.
        if (object && prop && object->Value() == ObjectName && SameText(prop->Value(), PropName))
            return false;
    }
    TZelXMLTag* entry = ModProps.AddTag("ModProp", OldValue);
    entry->AddAttribute("Object", ObjectName);
    entry->AddAttribute("Prop", PropName);
    return true;
}

void RestoreModProps(TZelEngine& Engine, const TZelXMLTag& ModProps) {
    if (ModProps.TagCount() == 0) return;
    // By index: a setter may add objects to the engine.
    for (std::size_t i = 0; i < Engine.Objects().size(); ++i) {
        TZelObject* object = Engine.Objects()[i].get();
        for (const auto& entry : ModProps.Tags()) {
            const TZelParserAttribute* name = entry->FindAttribute("Object");
            const TZelParserAttribute* prop = entry->FindAttribute("Prop");
            // An entry whose widget is no longer in the engine matches nothing and is passed over
            // silently.
            if (!name || !prop || name->Value() != object->Name()) continue;
            Guarded(
                [&] { object->SetPropText(prop->Value(), entry->Value()); },
                [&] {
                    return "Exception error in [TZelInterfaceEngine.RestoreModProps] [Name:" + name->Value() +
                           "] " + "[Property:" + prop->Value() + "] " + "[Value:" + entry->Value() + "]";
                });
        }
    }
}

}  // namespace zel
