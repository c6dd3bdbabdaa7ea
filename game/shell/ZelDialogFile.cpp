// Reading a dialog file: the document, its macros expanded, one event per child of its "Dialog"
// element.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelParser.h"
#include "core/ZelText.h"
#include "game/play/Game.h"
#include "game/play/GameHost.h"
#include "game/shell/ZelDialog.h"

namespace zel {

namespace {

// Appends a flat copy of Tag (name, text, attributes) to Root. With a Pattern, a value holding
// "%%" becomes the Pattern's attribute "V" + the value from its third character, when it has one.
void AppendFlatCopy(TZelXMLTag& Root, const TZelXMLTag& Tag, const TZelXMLTag* Pattern) {
    // Only the tag itself is copied: children of Tag are not followed, so the expansion is always
    // one level deep below the root.
    TZelXMLTag* copy = Root.AddTag(Tag.Name(), Tag.Value());
    for (const auto& attribute : Tag.Attributes()) {
        const std::string& value = attribute->Value();
        const TZelParserAttribute* given = nullptr;
        // The key is "V" plus whatever follows the first two characters, so "%%Name" looks up the
        // Pattern's "VName". The find guarantees at least two characters, which keeps substr(2) in
        // range. With no such attribute the value goes through unchanged, "%%" included.
        if (Pattern && value.find("%%") != std::string::npos)
            given = Pattern->FindAttribute("V" + value.substr(2));
        copy->AddAttribute(attribute->Name(), given ? given->Value() : value);
    }
}

// The first template with the ID wins. A template without an ID attribute counts as having an
// empty one.
const TZelXMLTag* FindTemplate(const TZelXMLTag& Root, std::string_view ID) {
    for (const auto& child : Root.Tags()) {
        if (child->Name() != "CreatePattern") continue;
        const TZelParserAttribute* id = child->FindAttribute("ID");
        if ((id ? std::string_view(id->Value()) : std::string_view()) == ID) return child.get();
    }
    return nullptr;
}

// The buttons named in a "Mouse" text, in the order left, right, middle.
std::vector<TMouseButton> MouseButtons(std::string_view Text) {
    // Each name is looked for anywhere in the text, with case respected, so the separators do not
    // matter and "Right,Left" still gives left before right. A text naming none of them gives an
    // empty list.
    std::vector<TMouseButton> buttons;
    if (Text.find("Left") != std::string_view::npos) buttons.push_back(TMouseButton::mbLeft);
    if (Text.find("Right") != std::string_view::npos) buttons.push_back(TMouseButton::mbRight);
    if (Text.find("Middle") != std::string_view::npos) buttons.push_back(TMouseButton::mbMiddle);
    return buttons;
}

// Splits at the commas: "13,27" gives 13 from the first two characters, drops three, then takes 27
// as the rest because no comma is left. The list is never empty, since even an empty text adds one
// value.
TIntegers CommaIntegers(std::string_view Text) {
    TIntegers values;
    for (;;) {
        const auto comma = Text.find(',');
        values.push_back(IntVal(Text.substr(0, comma)));
        if (comma == std::string_view::npos) return values;
        Text.remove_prefix(comma + 1);
    }
}

// Stores one attribute of an event tag; a strict reading that fails raises.
void ReadEventAttribute(TDialogList& E, std::string_view Name, const std::string& Value) {
    // This helper and the four below return true when the name was theirs, whether or not the
    // value changed anything, so the || chains further down stop at the first match.
    const auto text = [&](std::string_view Key, std::string& Field) {
        if (Name != Key) return false;
        Field = Value;
        return true;
    };
    // Read with IntVal and cast to the field's own type, so one helper serves integer fields of
    // different types.
    const auto lenient = [&](std::string_view Key, auto& Field) {
        if (Name != Key) return false;
        Field = static_cast<std::remove_reference_t<decltype(Field)>>(IntVal(Value));
        return true;
    };
    // StrToInt raises on a text that is not a number, which ends the reading of the whole event in
    // GetDialogList.
    const auto strict = [&](std::string_view Key, std::int32_t& Field) {
        if (Name != Key) return false;
        Field = StrToInt(Value);
        return true;
    };
    const auto flag = [&](std::string_view Key, bool& Field) {
        if (Name != Key) return false;
        Field = StrToBool(Value);
        return true;
    };
    const auto point = [&](std::string_view Key, TPoint& Field) {
        if (Name != Key) return false;
        Field = StrToPoint(Value);
        return true;
    };
    if (text("ID", E.ID) || text("FileName", E.FileName) || text("BlikName", E.BlikName) ||
        text("Pattern", E.Pattern) || text("PictureOutputMode", E.PictureOutputMode) ||
        text("InterfaceObject", E.InterfaceObject) || text("Caption", E.Caption) ||
        text("AnimeFiles", E.AnimeFiles) || text("Type", E.Type) || text("Corner", E.Corner))
        return;
    if (lenient("Time", E.Time) || lenient("Alpha", E.Alpha) || lenient("AlphaFrom", E.AlphaFrom) ||
        lenient("AlphaTo", E.AlphaTo) || lenient("Duration", E.Duration) ||
        lenient("SelectOnFish", E.SelectOnFish) || lenient("Color", E.Color) ||
        lenient("MouseOverColor", E.MouseOverColor))
        return;
    if (strict("Width", E.Width) || strict("TextShiftLeft", E.TextShiftLeft)) return;
    if (flag("Visible", E.Visible) || flag("Enabled", E.Enabled) || flag("PrintPause", E.PrintPause) ||
        flag("NextButton", E.NextButton))
        return;
    if (point("Pos", E.Pos) || point("PosFrom", E.PosFrom) || point("PosTo", E.PosTo) ||
        point("Size", E.Size))
        return;
    // A name that matches nothing here or above is ignored without a message.
    if (Name == "MouseDownRect")
        E.MouseDownRect = StrToRect(Value);
    else if (Name == "Mouse")
        E.Mouse = MouseButtons(Value);
    else if (Name == "KeyDown")
        E.KeyDown = CommaIntegers(Value);
}

}  // namespace

// The kind is the tag's index in kDialogTags. The search starts at 1, so entry 0 is never matched,
// and empty entries are skipped so that an empty name cannot match one.
std::uint8_t DialogEventKind(std::string_view TagName) {
    for (std::size_t kind = 1; kind < kDialogTags.size(); ++kind)
        if (!kDialogTags[kind].empty() && kDialogTags[kind] == TagName)
            return static_cast<std::uint8_t>(kind);
    return dekNone;
}

void CreatePatterns(TZelParser& Document) {
    Guarded(
        [&] {
            const TZelXMLTag* root = Document.FirstElement();
            if (!root) return;
            // The expansion is built in a separate document, so an error thrown halfway leaves
            // Document untouched.
            TZelParser expanded;
            TZelXMLTag& out = *expanded.AddTag(root->Name(), root->Value());
            std::int32_t events = 0;
            const auto append = [&](const TZelXMLTag& Tag, const TZelXMLTag* Pattern) {
                // Counted before the copy: event 10000 still passes and the next one throws. Plain
                // children and template items share the one count.
                if (++events > kMaxDialogEvents)
                    throw EZelError("the macros give more than " + std::to_string(kMaxDialogEvents) +
                                    " events");
                AppendFlatCopy(out, Tag, Pattern);
            };
            // One pass in document order: a template with three children used by two Pattern tags
            // gives six events, each group standing where its Pattern stood. A Pattern inside a
            // template is copied as an ordinary tag and not expanded again.
            for (const auto& child : root->Tags()) {
                if (child->Name() == "CreatePattern") continue;
                if (child->Name() != "Pattern") {
                    append(*child, nullptr);
                    continue;
                }
                const TZelParserAttribute* id = child->FindAttribute("ID");
                const TZelXMLTag* pattern = id ? FindTemplate(*root, id->Value()) : nullptr;
                // A Pattern without an ID, or with one that no template has, gives no events and
                // no message.
                if (!pattern) continue;
                for (const auto& item : pattern->Tags()) append(*item, child.get());
            }
            // root and the loop's tags belong to Document, so it may be cleared only after the
            // last of them has been copied.
            Document.ClearTags();
            Document.Assign(&expanded);
        },
        "TDialog.CreatePatterns");
}

void GetDialogList(TDialog& Dialog, const TZelXMLTag& Tag, std::int32_t Index) {
    Guarded(
        [&] {
            if (Index < 0 || Index >= static_cast<std::int32_t>(Dialog.Events.size()))
                throw EZelError("no event " + std::to_string(Index));
            TDialogList& e = Dialog.Events[static_cast<std::size_t>(Index)];
            // An unknown tag name gives dekNone but keeps its place in the list, so event indexes
            // still follow the order of the children.
            e.Kind = DialogEventKind(Tag.Name());
            // With several such tags the last one read is the target.
            if (Tag.Name() == "EndForSkip") Dialog.SkipTarget = Index;
            const auto has = [&](std::string_view Name) -> std::uint8_t {
                return Tag.FindAttribute(Name) ? 1 : 0;
            };
            // These record that an attribute was written at all, which the field's value alone
            // cannot tell from its default. They are set before any value is parsed, so they stay
            // set even when the parsing fails.
            e.HasVisible = has("Visible");
            e.HasCaption = has("Caption");
            e.HasFileName = has("FileName");
            e.HasColor = has("Color");
            e.HasMouseOverColor = has("MouseOverColor");
            e.HasEnabled = has("Enabled");
            e.HasTextShiftLeft = has("TextShiftLeft");
            // Values are stored in the order of the attributes, so after a failure those that
            // follow the bad one keep their defaults.
            for (const auto& attribute : Tag.Attributes())
                ReadEventAttribute(e, attribute->Name(), attribute->Value());
        },
        "TDialog.GetDialogList");
}

void LoadFromFile(const TPlay& Play, TDialog& Dialog, const std::string& FileName,
                  const std::string& BaseFolder) {
    IHostData& data = Play.Host.Data();
    // Built outside the guard because it serves three times: in the warning, in the closing hint
    // and as the guard's own label.
    const std::string line =
        "TDialog.LoadFromFile (" + FileName + ", " + (data.FromArchive() ? "-1" : "0") + ",...)";
    Guarded(
        [&] {
            TZelParser document;
            const TDataRead read =
                data.ReadDocument(FileName, BaseFolder + std::string(kDialogFolder), document);
            if (read == TDataRead::NotInArchive || read == TDataRead::NoSuchFile) {
                // Said aloud: without it a story would be silently gone.
                LogWarning(line + " - file not found");
                return;
            }
            if (read == TDataRead::DoesNotParse) throw EZelError(FileName + " is not a whole document");
            Dialog.FileName = FileName;
            // Must come before root is fetched, since the expansion replaces the document's tags
            // and an earlier pointer would be left dangling.
            CreatePatterns(document);
            const TZelXMLTag* root = document.FirstElement();
            if (!root) throw EZelError(FileName + " has no root element");
            const TZelXMLTag* dialog = root->Name() == "Dialog" ? root : root->FindTagDeep("Dialog");
            if (dialog) {
                for (const auto& child : dialog->Tags()) {
                    // The event is appended first because GetDialogList fills an existing one by
                    // index. Events already in the list stay in front, and an event whose reading
                    // fails still keeps its slot while the loop goes on.
                    Dialog.Events.emplace_back();
                    GetDialogList(Dialog, *child, static_cast<std::int32_t>(Dialog.Events.size()) - 1);
                }
            }
            LogHint(line + " - Done");
        },
        line);
}

}  // namespace zel
