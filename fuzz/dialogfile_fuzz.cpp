// A dialog file: the input after its first byte as "Dialog_Story_1.xml" of a scratch loose
// installation (the first byte's low bit 0) or as that entry of an archive (1), read by the game
// window's host. Nothing may crash, hang or leak, and the dialog must hold what the file says:
//   no events for text that is not one whole document or has no root;
//   every event's kind one of the table's (never 12);
//   the skip target the last "EndForSkip" event or 0;
//   the events those of a reference expansion made here: the root's children flat, each "Pattern"
//   by its template's children with the "%%" values filled, the file as it stands when that would
//   give more than 10,000 events; each event's ID and FileName as its attributes give them, the
//   last one winning, up to a strict reading that fails.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/ZelParser.h"
#include "core/ZelText.h"
#include "fuzz/FuzzGameShell.h"
#include "game/play/Game.h"
#include "game/shell/ZelDialog.h"
#include "tests/core/TestArchive.h"

namespace {

using zel::fuzzing::Check;

constexpr const char* kFile = "Dialog_Story_1.xml";

struct TRefEvent {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
};

// The reference expansion of the document's root; false when it would pass the limit.
bool Expand(const zel::TZelXMLTag& Root, std::vector<TRefEvent>& Out) {
    for (const auto& child : Root.Tags()) {
        if (child->Name() == "CreatePattern") continue;
        std::vector<const zel::TZelXMLTag*> items;
        const zel::TZelXMLTag* pattern = nullptr;
        if (child->Name() != "Pattern") {
            items.push_back(child.get());
        } else if (const zel::TZelParserAttribute* id = child->FindAttribute("ID")) {
            const zel::TZelXMLTag* found = nullptr;
            for (const auto& t : Root.Tags()) {
                const zel::TZelParserAttribute* tid = t->FindAttribute("ID");
                if (t->Name() == "CreatePattern" && (tid ? tid->Value() : std::string()) == id->Value()) {
                    found = t.get();
                    break;
                }
            }
            if (found) {
                pattern = child.get();
                for (const auto& item : found->Tags()) items.push_back(item.get());
            }
        }
        for (const zel::TZelXMLTag* item : items) {
            if (Out.size() >= static_cast<std::size_t>(zel::kMaxDialogEvents)) return false;
            TRefEvent e{item->Name(), {}};
            for (const auto& a : item->Attributes()) {
                std::string value = a->Value();
                if (pattern && value.find("%%") != std::string::npos)
                    if (const zel::TZelParserAttribute* v = pattern->FindAttribute("V" + value.substr(2)))
                        value = v->Value();
                e.Attributes.emplace_back(a->Name(), value);
            }
            Out.push_back(std::move(e));
        }
    }
    return true;
}

std::vector<TRefEvent> Children(const zel::TZelXMLTag& Dialog) {
    std::vector<TRefEvent> out;
    for (const auto& child : Dialog.Tags()) {
        TRefEvent e{child->Name(), {}};
        for (const auto& a : child->Attributes()) e.Attributes.emplace_back(a->Name(), a->Value());
        out.push_back(std::move(e));
    }
    return out;
}

// The events the file must give.
std::vector<TRefEvent> Reference(std::string_view Bytes) {
    zel::TMemoryStream stream;
    stream.Assign(std::vector<std::uint8_t>(Bytes.begin(), Bytes.end()));
    zel::TZelParser document;
    document.LoadFromStream(stream);
    const zel::TZelXMLTag* root = document.FirstElement();
    if (!document.LoadedWhole() || !root) return {};
    std::vector<TRefEvent> expanded;
    if (!Expand(*root, expanded)) {
        const zel::TZelXMLTag* dialog = root->Name() == "Dialog" ? root : root->FindTagDeep("Dialog");
        return dialog ? Children(*dialog) : std::vector<TRefEvent>{};
    }
    // Flat: a "Dialog" below another root keeps no children.
    return root->Name() == "Dialog" ? expanded : std::vector<TRefEvent>{};
}

bool StrictFails(const std::string& Name, const std::string& Value) {
    if (Name == "Width" || Name == "TextShiftLeft") return !zel::TryStrToInt(Value);
    if (Name == "Visible" || Name == "Enabled" || Name == "PrintPause" || Name == "NextButton")
        return !zel::TryStrToBool(Value);
    return false;
}

void CheckEvents(const zel::TDialog& Dialog, const std::vector<TRefEvent>& Want) {
    Check(Dialog.Events.size() == Want.size(), "one event per reference event");
    std::int32_t skip = 0;
    for (std::size_t i = 0; i < Want.size(); ++i) {
        const zel::TDialogList& e = Dialog.Events[i];
        Check(e.Kind <= 15 && e.Kind != 12, "a kind of the table");
        Check(e.Kind == zel::DialogEventKind(Want[i].Name), "the kind of the tag");
        if (Want[i].Name == "EndForSkip") skip = static_cast<std::int32_t>(i);
        std::string id, file;
        for (const auto& [name, value] : Want[i].Attributes) {
            if (StrictFails(name, value)) break;
            if (name == "ID") id = value;
            if (name == "FileName") file = value;
        }
        Check(e.ID == id && e.FileName == file, "the ID and FileName of the tag");
    }
    Check(Dialog.SkipTarget == skip, "the last EndForSkip or 0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    zel::fuzzing::PrepareShellInput();
    if (Size == 0) return 0;
    const bool archive = (Data[0] & 1) != 0;
    const std::string_view text = zel::fuzzing::Rest(Data, Size);
    const zel::fuzzing::TScratchInstall& scratch = zel::fuzzing::Scratch();
    scratch.Reset();
    zel::TZelGameEngine engine(zel::TGamePlatform{}, zel::TGameFolders{});
    scratch.Place(engine);
    if (archive) {
        const std::string path =
            scratch.Put("bin/game.zxc", zel::testing::ArchiveOf({{kFile, std::string(text)}}));
        engine.Archive = std::make_unique<zel::TFileFolder>(path);
        engine.FromFileFolder = true;
    } else {
        scratch.Put(std::string("GameFolder/Data/Dialogs/") + kFile, text);
    }
    zel::TGame game;
    const zel::TPlay play{game, engine.Host};
    zel::TDialog dialog;
    zel::LoadFromFile(play, dialog, kFile, engine.ProgramFolder);
    CheckEvents(dialog, Reference(text));
    return 0;
}
