#include "ui/ZelInterfaceFile.h"

#include "core/ZelBaseClasses.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"

namespace zel {

namespace {

constexpr std::string_view kObjectPass = "[TZelInterfaceEngine.CreateInterfaceObjects] ";

void ObjectPassError(std::string_view Message) { LogError(std::string(kObjectPass) + std::string(Message)); }

// An element without any attribute ends the object pass after its lines: the steps below answer
// False then.

// The first attribute's value, as the pass reads it even after it has logged a mismatch; none
// when the element has no attribute.
const std::string* FirstValue(const TZelXMLTag& Tag) {
    const TZelParserAttribute* first = Tag.GetAttribute(0);
    return first ? &first->Value() : nullptr;
}

// Logs the checks of one <p> of an <o> of class ClassName; False when it has no attribute.
bool CheckPropertyTag(const TZelXMLTag& P, std::string_view ClassName) {
    const std::string prefix = "[ClassName:" + std::string(ClassName) + "] ";
    if (P.Name() != "p") ObjectPassError(prefix + "Tag <o> contains wrong subtag!");
    if (P.AttributeCount() != 1) ObjectPassError(prefix + "Tag <p> has wrong number of attributes!");
    if (P.AttributeCount() == 0) return false;
    if (P.GetAttribute(0)->Name() != "n") ObjectPassError(prefix + "Tag <p> does not has \"n\" attribute!");
    return true;
}

bool CreateDefaults(TZelXMLTag& Root, const TZelXMLTag& O) {
    // The lines there were when the block's turn came: a line for the class TZelDefaults adds to
    // this very block.
    const int lines = O.TagCount();
    for (int i = 0; i < lines; ++i) {
        const TZelXMLTag* p = O.GetTag(i);
        if (!CheckPropertyTag(*p, "TZelInterfaceEngine")) return false;
        if (*FirstValue(*p) != "DefLine")
            ObjectPassError("[ClassName:" + std::string(kDefaultsClass) + "] " +
                            "Tag <p> has wrong \"n\" attribute value!");
        ApplyDefaultLine(Root, p->Value());
    }
    return true;
}

bool CreateWidget(TZelEngine& Engine, const TZelXMLTag& O, const std::string& ClassName) {
    std::string parentName;
    std::string name;
    for (const auto& p : O.Tags()) {
        if (!CheckPropertyTag(*p, "TZelInterfaceEngine")) return false;
        const std::string& prop = *FirstValue(*p);
        if (prop == "ParentName") parentName = p->Value();
        if (prop == "Name") name = p->Value();
    }
    if (parentName.empty() || name.empty())
        ObjectPassError("[ClassName:" + ClassName + "] " +
                        "Attribute <n> does not has Name: \"ParentName\" or \"Name\"!");
    Engine.AddObject(name, parentName, ClassName);
    return true;
}

}  // namespace

void CreateInterfaceObjects(TZelEngine& Engine, TZelXMLTag& Doc) {
    TZelXMLTag* root = Doc.GetTag(0);
    if (!root) {
        ObjectPassError("XML file does not has tags!");
        return;
    }
    if (root->TagCount() > 0 && root->Name() != kInterfaceRootTag)
        ObjectPassError("XML file does not has \"ZelInterface\" tag!");
    // By index: default lines append <p> tags to later objects while the pass runs.
    for (int i = 0; i < root->TagCount(); ++i) {
        const TZelXMLTag& o = *root->GetTag(i);
        if (o.Name() != "o") ObjectPassError("ZelInterface XML file contains wrong tag!");
        if (o.AttributeCount() != 1) ObjectPassError("Tag <o> has wrong number of attributes!");
        const std::string* first = FirstValue(o);
        if (!first) return;
        const std::string className = *first;
        if (o.GetAttribute(0)->Name() != "c") ObjectPassError("Tag <o> does not has \"c\" attribute!");
        if (o.TagCount() == 0) ObjectPassError("Tag <o> does not has subtags!");
        const bool going =
            className == kDefaultsClass ? CreateDefaults(*root, o) : CreateWidget(Engine, o, className);
        if (!going) return;
    }
}

std::vector<std::string> DefLinePars(std::string_view Line) {
    std::vector<std::string> pieces;
    std::string_view rest = Line;
    for (int separator = 0; separator < 2; ++separator) {
        const std::size_t at = rest.find(';');
        if (at == std::string_view::npos) {
            LogError("[TZelInterfaceEngine.DefLinePars] \";\" not found!");
            continue;
        }
        pieces.emplace_back(TrimBlanks(rest.substr(0, at)));
        rest = rest.substr(at + 1);
    }
    pieces.emplace_back(pieces.size() == 2 ? rest : TrimBlanks(rest));
    return pieces;
}

void ApplyDefaultLine(TZelXMLTag& Root, std::string_view Line) {
    const std::vector<std::string> pieces = DefLinePars(Line);
    if (pieces.size() != 3) {
        LogError("[TZelInterfaceEngine.ApplyDefaultLine] DefLine does not have 3 parameters!");
        return;
    }
    const std::string& className = pieces[0];
    const std::string& prop = pieces[1];
    for (const auto& o : Root.Tags()) {
        const TZelParserAttribute* c = o->GetAttribute(0);
        if (o->Name() != "o" || !c || c->Name() != "c" || c->Value() != className || o->TagCount() == 0)
            continue;
        bool named = false;
        for (const auto& p : o->Tags()) {
            const TZelParserAttribute* n = p->FindAttribute("n");
            if (n && n->Value() == prop) named = true;
        }
        if (!named) o->AddTag("p", pieces[2])->AddAttribute("n", prop);
    }
}

namespace {

// Whether every child of O is a <p> with exactly the one attribute "n".
bool WellFormedObject(const TZelXMLTag& O) {
    for (const auto& p : O.Tags())
        if (p->Name() != "p" || p->AttributeCount() != 1 || p->GetAttribute(0)->Name() != "n") return false;
    return true;
}

// The engine's object named by O's last <p n="Name">; none when there is none.
TZelObject* TargetOf(TZelEngine& Engine, const TZelXMLTag& O) {
    const TZelXMLTag* named = nullptr;
    for (const auto& p : O.Tags())
        if (p->GetAttribute(0)->Value() == "Name") named = p.get();
    return named ? Engine.GetObjectByName(named->Value()) : nullptr;
}

}  // namespace

void SetPropByTag(TZelEngine& Engine, const TZelXMLTag& Doc) {
    const TZelXMLTag* root = Doc.FindTag(kInterfaceRootTag);
    if (!root) return;
    const int first = root->FindTagBySelector("o(c\"TZelDefaults\")") ? 1 : 0;
    for (int i = first; i < root->TagCount(); ++i) {
        const TZelXMLTag& o = *root->GetTag(i);
        if (o.Name() != "o" || o.TagCount() == 0) continue;
        if (!WellFormedObject(o)) return;
        TZelObject* target = TargetOf(Engine, o);
        if (!target) continue;
        for (const auto& p : o.Tags()) {
            const std::string& prop = p->GetAttribute(0)->Value();
            Guarded(
                [&] { target->SetPropText(prop, p->Value()); },
                [&] {
                    return "Exception error in [TZelInterfaceEngine.SetPropByTag] [Name:" + target->Name() +
                           "] " + "[Property:" + prop + "] " + "[Value:" + p->Value() + "]";
                });
        }
    }
}

}  // namespace zel
