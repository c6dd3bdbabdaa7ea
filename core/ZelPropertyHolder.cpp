/*
 * Keeps named properties in memory together with stored copies of their values, the states, which
 * are the child elements of one XML document's root. Properties come from single calls or a
 * template, and the hash maps each name to its position in Properties. CurrentState tells which
 * state the live values belong to: saving writes them into that element and loading reads them
 * back. Selecting, adding or deleting a state moves this index, records it on the root and
 * reloads. Files hold the document as plain text, or enciphered when Key is set. Guarded turns a
 * failure into a fallback result and, where given, a log line.
 */
#include "core/ZelPropertyHolder.h"

#include <utility>

#include "core/CodePage.h"
#include "core/CryptStream.h"
#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "platform/ZelFiles.h"

namespace zel {

namespace {

// Has to stay a separator that TStringArray::Read splits at, since ChildLines joins elements with
// it.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kCurrentStateAttribute = "CurrentState";
constexpr std::string_view kNameAttribute = "Name";

std::string Int(std::int64_t Value) { return IntToStr(Value); }

// "TZelPropertyHolder." + Operation + " (" + Arguments + ")".
std::string Head(std::string_view Operation, const std::string& Arguments) {
    return "TZelPropertyHolder." + std::string(Operation) + " (" + Arguments + ")";
}

std::string Head(std::string_view Operation) { return "TZelPropertyHolder." + std::string(Operation); }

std::string Args(const std::string& First, const std::string& Second) { return First + ", " + Second; }
std::string Args(const std::string& First, const std::string& Second, const std::string& Third) {
    return First + ", " + Second + ", " + Third;
}

// The texts of Element's children, each followed by CR LF (their names play no part).
std::string ChildLines(const TZelXMLTag& Element) {
    // Children "a" and "b" give "a\r\nb\r\n"; an empty child still adds its line end, so it keeps
    // its place among the lines.
    std::string text;
    for (const auto& child : Element.Tags()) {
        text += child->Value();
        text += kLineEnd;
    }
    return text;
}

// The text of a property element: its own text, or its children's lines.
std::string ElementText(const TZelXMLTag& Element) {
    // FillTag nests children only for string arrays; the other kinds are stored as the element's
    // own text and take the first branch.
    return Element.TagCount() == 0 ? Element.Value() : ChildLines(Element);
}

}  // namespace

TZelPropertyHolder::TZelPropertyHolder()
    : Hash(std::make_unique<TZelHash>()), Doc(std::make_unique<TZelParser>()) {}

TZelPropertyHolder::~TZelPropertyHolder() = default;

// Null as long as the document has no root element, so callers test the result before using it.
TZelXMLTag* TZelPropertyHolder::Root() const { return Doc ? Doc->GetTag(0) : nullptr; }

// Asks the document each time, whereas the StatesCount member holds the number taken at the last
// LoadCurrentState. Every child of the root counts as a state, whatever its element name.
std::int32_t TZelPropertyHolder::StateCount() const {
    const TZelXMLTag* root = Root();
    return root ? root->TagCount() : 0;
}

// The range check for CurrentState lives here, because the index can come unchecked from a file or
// be -1 when no state is current. Null means there is no such element, and the warning names the
// calling operation.
TZelXMLTag* TZelPropertyHolder::CurrentStateTag(const TZelXMLTag& RootTag, std::string_view Operation) const {
    if (CurrentState >= 0 && CurrentState < RootTag.TagCount()) return RootTag.GetTag(CurrentState);
    LogWarning(Head(Operation) + " Incorrect CurrentState" + Int(CurrentState));
    return nullptr;
}

// ---- defining the properties ----

void TZelPropertyHolder::AddProperty(const std::string& Name, int Type, const std::string& DefaultText) {
    const std::string head = Head("AddProperty", Args(Name, Int(Type), DefaultText));
    Guarded(
        [&] {
            // Properties have to be defined before states are loaded: state elements already
            // stored would have no entry for a property added later.
            if (StatesCount > 0) {
                LogWarning(head + " Unable to add property because states count greater then zero");
                return;
            }
            if (IndexOfProperty(Name) >= 0) {
                LogWarning(head + " Unable to add property because propery with such name already exists");
                return;
            }
            // Null for a type number outside 0-5; nothing has been added to Properties or Hash at
            // this point.
            std::unique_ptr<TZelProperty> property = CreateZelProperty(Type);
            if (!property) {
                LogWarning(head + " PropType not correct");
                return;
            }
            property->Name = Name;
            TZelProperty& added = *Properties.emplace_back(std::move(property));
            // Fills only Default. The current value stays zero or empty until SetDefault, a typed
            // setter or a loaded state fills it.
            added.SetDefaultValueByString(DefaultText);
            // The hash stores the position in Properties, not a pointer, so removing or reordering
            // entries of that vector would make names lead to the wrong property.
            Hash->Add(Name, static_cast<std::int32_t>(Properties.size() - 1));
        },
        [&] { return head; });
}

// Goes through the children of the template's root and hands each usable one to AddProperty, which
// does the checks for duplicates and existing states. False means only that there is no root;
// skipped or refused entries still give true.
bool TZelPropertyHolder::DefineByTemplate(const TZelParser& Template,
                                          const std::function<void()>& OnMissingDefaults) {
    const TZelXMLTag* root = Template.GetTag(0);
    if (!root) return false;
    for (const auto& entry : root->Tags()) {
        const TZelParserAttribute* type = entry->FindAttribute("Type");
        const TZelParserAttribute* name = entry->FindAttribute("Name");
        // Entries without a type or a name are passed over without a log line, as are those with
        // an unknown type text below.
        if (!type || !name) continue;
        const TZelParserAttribute* defaultAttribute = entry->FindAttribute("Default");
        std::string defaultText = defaultAttribute ? defaultAttribute->Value() : std::string();
        const int typeNumber = PropertyTypeFromText(type->Value());
        if (typeNumber < 0) continue;
        if (typeNumber == ptStringArray) {
            // The lines are appended to the text of the Default attribute, which is normally
            // absent here. With children "a" and "b" and no such attribute the default text is
            // "a\r\nb\r\n".
            if (const TZelXMLTag* lines = entry->FindTag("DefaultValues")) {
                defaultText += ChildLines(*lines);
            } else if (OnMissingDefaults) {
                OnMissingDefaults();
            }
        }
        AddProperty(name->Value(), typeNumber, defaultText);
    }
    return true;
}

// Adds the properties described in a template file, plain or enciphered. False stands for a file
// that does not exist or a failure caught by the outer guard; true does not promise that any
// property was defined.
bool TZelPropertyHolder::SetByTemplateFromFile(const std::string& FileName) {
    const std::string head = Head("SetByTemplateFromFile", FileName);
    return Guarded(
        [&] {
            const std::string path = ResolveGamePath(FileName);
            if (!FileExists(path)) {
                LogWarning(head + " File not Exist");
                return false;
            }
            std::vector<std::uint8_t> bytes;
            // A failed read is logged here and leaves bytes empty; parsing then goes on with no
            // data instead of leaving the function.
            Guarded(
                TGuardLevel::Warning, [&] { bytes = ReadWholeFile(path, kMaxTextFileBytes); },
                [&] { return head + "File not correct"; });
            TZelParser templateDoc;
            ParsePlainOrEnciphered(templateDoc, std::move(bytes));
            if (!DefineByTemplate(templateDoc, [&] { LogWarning(head + " Not default value!"); }))
                LogWarning(head + " Tag is nil");
            return true;
        },
        [&] { return head; }, false);
}

// The archive counterpart of SetByTemplateFromFile. The entry is parsed as it comes from the
// folder, without the Key, and failures show only in the log.
void TZelPropertyHolder::SetByTemplateFromFileFolder(TFileFolder* Folder, const std::string& EntryName) {
    const std::string head = "TZelPropertyHolder.SetByTemplateFromFileFolder (.., " + EntryName + ")";
    Guarded(
        [&] {
            // Thrown inside the guard, so a null folder ends in the same log line as other
            // failures.
            if (!Folder) throw EZelError("no archive");
            TMemoryStream* entry = Folder->GetFile(EntryName);
            if (!entry) {
                LogWarning(head + " File not found");
                return;
            }
            TZelParser templateDoc;
            // The folder hands out a pointer to a stream whose position may have been moved by an
            // earlier reader, so parsing starts from the beginning explicitly.
            entry->SetPosition(0);
            templateDoc.LoadFromStream(*entry);
            // The empty function turns off the report about missing DefaultValues;
            // DefineByTemplate tests it before calling.
            if (!DefineByTemplate(templateDoc, {})) LogWarning(head + " Tag is nil");
        },
        [&] { return head; });
}

// Changes the live values only. The document keeps the old ones until the current state is saved.
void TZelPropertyHolder::SetDefault() {
    Guarded(
        [&] {
            for (const auto& property : Properties) property->SetDefault();
        },
        [] { return Head("SetDefault"); });
}

// ---- one state ----

void TZelPropertyHolder::FillTag(TZelXMLTag* Tag, bool Defaults) {
    // Callers wrap this function in Guarded, which takes up the exception.
    if (!Tag) throw EZelError("no tag");
    // Old children go first; otherwise each further save would add a second set of property
    // elements.
    Tag->ClearTags();
    for (const auto& property : Properties) {
        // String arrays get one child per element instead of one joined text. A property Lines
        // holding two elements becomes an element Lines with children Lines0 and Lines1; reading
        // uses only the order of the children, not these names.
        if (const auto* lines = dynamic_cast<const TZelStringArrayProperty*>(property.get())) {
            TZelXMLTag* element = Tag->AddTag(property->Name);
            const TStrings& elements = Defaults ? lines->Default : lines->Value;
            for (std::size_t i = 0; i < elements.size(); ++i)
                element->AddTag(property->Name + UIntToStr(i), elements[i]);
        } else {
            // Numeric arrays also land here, as one text: the integers 1 and 2 are stored as "1 2
            // ".
            Tag->AddTag(property->Name,
                        Defaults ? property->GetDefaultValueAsString() : property->GetValueAsString());
        }
    }
}

void TZelPropertyHolder::SavePropertiesInTag(TZelXMLTag* Tag) {
    Guarded([&] { FillTag(Tag, false); }, [] { return Head("SavePropertiesInTag"); });
}

void TZelPropertyHolder::SaveDefaultPropertiesInTag(TZelXMLTag* Tag) {
    Guarded([&] { FillTag(Tag, true); }, [] { return Head("SaveDefaultPropertiesInTag"); });
}

// Takes the values from one state element by matching child names to property names. A property
// without a child keeps its present value, and if a name occurs twice the later child is applied
// last.
void TZelPropertyHolder::SetPropByTag(TZelXMLTag* Tag) {
    Guarded(
        [&] {
            if (!Tag) throw EZelError("no tag");
            for (const auto& child : Tag->Tags()) {
                const std::int32_t index = IndexOfProperty(child->Name());
                // Elements that match no defined property are ignored, so a state may hold more
                // than the current set of properties.
                if (index < 0) continue;
                Properties[static_cast<std::size_t>(index)]->SetValueByString(ElementText(*child));
            }
        },
        [] { return Head("SetPropByTag"); });
}

// Writes the live values into the element at CurrentState. It has to run before that index
// changes, or the values would land in another state.
void TZelPropertyHolder::SaveCurrentState() {
    Guarded(
        [&] {
            TZelXMLTag* root = Root();
            // Without a root there is nothing to save into; AddState relies on this silent return
            // when it is called for the first time.
            if (!root) return;
            if (TZelXMLTag* state = CurrentStateTag(*root, "SaveCurrentState")) SavePropertiesInTag(state);
        },
        [] { return Head("SaveCurrentState"); });
}

// Takes the index from the root's attribute, refreshes StatesCount and reads that state's values.
// Unsaved live values are overwritten for each property the state contains.
void TZelPropertyHolder::LoadCurrentState() {
    Guarded(
        [&] {
            TZelXMLTag* root = Root();
            if (!root) {
                LogWarning(Head("LoadCurrentState") + " Tag is nil");
                return;
            }
            // The attribute wins over the member, so code that changes CurrentState has to write
            // it to the root before loading. Without the attribute the member keeps its value.
            if (const TZelParserAttribute* attribute = root->FindAttribute(kCurrentStateAttribute)) {
                const auto index = ParseInt32(attribute->Value());
                // An index that is not a number stops the load before CurrentState, StatesCount or
                // any value has changed.
                if (!index) {
                    LogError(Head("LoadCurrentState"));
                    return;
                }
                CurrentState = *index;
            }
            // Updated before the range check, so the count is right even when no state can be
            // loaded.
            StatesCount = root->TagCount();
            if (TZelXMLTag* state = CurrentStateTag(*root, "LoadCurrentState")) SetPropByTag(state);
        },
        [] { return Head("LoadCurrentState"); });
}

// Records the index CurrentState on the root, not the property values, and then loads that state.
// Callers that want to keep the live values must call SaveCurrentState first.
void TZelPropertyHolder::SaveCurrentStateValueInStates() {
    Guarded(
        [&] {
            TZelXMLTag* root = Root();
            if (!root) {
                LogWarning(Head("SaveCurrentStateValueInStates") + " Tag is nil");
                return;
            }
            // Removed before being added again, so the root carries a single attribute with the
            // new index.
            root->DeleteAttributeByName(kCurrentStateAttribute);
            root->AddAttribute(std::string(kCurrentStateAttribute), Int(CurrentState));
            LoadCurrentState();
        },
        [] { return Head("SaveCurrentStateValueInStates"); });
}

// ---- files ----

void TZelPropertyHolder::ParsePlainOrEnciphered(TZelParser& Target, std::vector<std::uint8_t> Bytes) const {
    TMemoryStream stream;
    stream.Assign(std::move(Bytes));
    // With a key set, plain files are still accepted: the content decides, and only data not
    // recognised as plain text is run through the cipher.
    if (Key.empty() || IsPlainText(stream)) {
        Target.LoadFromStream(stream);
        return;
    }
    TMemoryStream plain;
    CryptStream(stream, plain, Key);
    Target.LoadFromStream(plain);
}

void TZelPropertyHolder::LoadFromFile(const std::string& FileName) {
    const std::string head = Head("LoadFromFile", FileName);
    // Nothing is written for a failure outside the reading step.
    Guarded(
        TGuardLevel::None,
        [&] {
            const std::string path = ResolveGamePath(FileName);
            if (!FileExists(path)) {
                LogWarning(head + " File not found");
                return;
            }
            Guarded(
                TGuardLevel::Warning,
                [&] {
                    // Doc is replaced only once the file has been read.
                    auto loaded = std::make_unique<TZelParser>();
                    ParsePlainOrEnciphered(*loaded, ReadWholeFile(path, kMaxTextFileBytes));
                    Doc = std::move(loaded);
                },
                [&] { return head + " File not correct"; });
            // Also runs when reading failed. Doc is then still the previous document, and the live
            // values are loaded again from its current state.
            LoadCurrentState();
        },
        kNoLine);
}

// Stores the live values in the document first, then writes the whole document with all states.
// True is returned only after AtomicWriteFile has come back; a failure gives false.
bool TZelPropertyHolder::SaveToFile(const std::string& FileName, const std::function<void()>& BeforeRename) {
    return Guarded(
        [&] {
            SaveCurrentState();
            const std::string path = ResolveGamePath(FileName);
            TMemoryStream text;
            Doc->SaveToStream(text);
            // Saving has moved the position to the end of the text, so it goes back to the start
            // before the content is taken out.
            text.SetPosition(0);
            if (Key.empty()) {
                AtomicWriteFile(path, text.RemainingText(), BeforeRename);
                return true;
            }
            TMemoryStream enciphered;
            // The same call with the same key as in ParsePlainOrEnciphered, so the two directions
            // have to be changed together.
            CryptStream(text, enciphered, Key);
            AtomicWriteFile(path, enciphered.RemainingText(), BeforeRename);
            return true;
        },
        [&] { return Head("SaveToFile", FileName); }, false);
}

// ---- states ----

void TZelPropertyHolder::AddState(const std::string& Name) {
    const std::string head = Head("AddState", Name);
    Guarded(
        [&] {
            // Names identify states in the calls by name, which use the first match, so a
            // duplicate is refused here.
            if (FindStateByName(Name) >= 0) {
                LogWarning(head + " StateName alredy exist");
                return;
            }
            SaveCurrentState();
            // The first state creates the root. This must come before the index is stored, because
            // SaveCurrentStateValueInStates gives up without a root.
            if (!Root()) {
                Doc->AddTag("Root");
                LogWarning(head + " Tag is nil");
            }
            // With one state and CurrentState 0 the index becomes 1, which is the place the new
            // element takes when it is appended below.
            ++CurrentState;
            // Runs before the new element exists: when the current state was the last one (or
            // there was none) it finds nothing at the new index and the values stay.
            SaveCurrentStateValueInStates();
            TZelXMLTag* state = Root()->AddTag("State");
            state->AddAttribute(std::string(kNameAttribute), Name);
            // Only the new element receives the defaults; the live values are not set to them
            // here.
            SaveDefaultPropertiesInTag(state);
        },
        [&] { return head; });
}

void TZelPropertyHolder::DeleteState(const std::string& Name) {
    const std::string head = Head("DeleteState", Name);
    Guarded(
        [&] {
            const std::int32_t index = FindStateByName(Name);
            if (index < 0) {
                LogWarning(head + " StateName not found");
                return;
            }
            // The current values are not saved first. Deleting the current state makes the one
            // before it current; deleting state 0 while it is current leaves none (-1).
            if (CurrentState >= index) --CurrentState;
            // The index is recorded while the old element still exists, so this load uses the
            // positions from before the deletion.
            SaveCurrentStateValueInStates();
            Root()->DeleteTag(index);
            // Needed because the deletion shifts later states. With A, B, C and C current (2),
            // deleting A makes the index 1; the load above reads B, and this one reads C at its
            // new place and sets StatesCount to 2.
            LoadCurrentState();
        },
        [&] { return head; });
}

void TZelPropertyHolder::RenameStateByName(const std::u16string& OldName, const std::u16string& NewName) {
    // Player names are UTF-8 bytes one per character: narrowed byte for byte, never by code page.
    const std::string oldName = WideToBytes(OldName);
    const std::string newName = WideToBytes(NewName);
    Guarded(
        [&] {
            const std::int32_t index = FindStateByName(oldName);
            if (index < 0) return;
            TZelXMLTag* state = Root()->GetTag(index);
            // Only the attribute changes: the state keeps its position, so CurrentState stays
            // valid and no reload is needed.
            state->DeleteAttributeByName(kNameAttribute);
            state->AddAttribute(std::string(kNameAttribute), newName);
        },
        [&] { return Head("RenameStateByName", Args(oldName, newName)); });
}

void TZelPropertyHolder::SelectStateByName(const std::string& Name) {
    const std::string head = Head("SelectStateByName", Name);
    Guarded(
        [&] {
            const std::int32_t index = FindStateByName(Name);
            if (index < 0) {
                LogWarning(head + "StateName not found");
                return;
            }
            // Saved while CurrentState still points to the old state; after the next line the same
            // call would overwrite the state being selected.
            SaveCurrentState();
            CurrentState = index;
            SaveCurrentStateValueInStates();
        },
        [&] { return head; });
}

void TZelPropertyHolder::SelectStateByIndex(std::int32_t Index) {
    const std::string head = Head("SelectStateByIndex", Int(Index));
    Guarded(
        [&] {
            if (!Root()) {
                LogWarning(head + " Tag is nil");
                return;
            }
            // Checked against the document's present count: with three states 0 to 2 are accepted.
            // A refused index leaves the current state and its values untouched.
            if (Index < 0 || Index >= StateCount()) {
                LogWarning(head + " StateIndex not correct");
                return;
            }
            SaveCurrentState();
            CurrentState = Index;
            SaveCurrentStateValueInStates();
        },
        [&] { return head; });
}

// Gives the position of the first state whose name matches exactly, including case. The result -1
// covers no root, no match and a failure; states without a name are passed over.
std::int32_t TZelPropertyHolder::FindStateByName(const std::string& Name) {
    return Guarded(
        [&] {
            const TZelXMLTag* root = Root();
            if (!root) return -1;
            for (std::int32_t i = 0; i < root->TagCount(); ++i) {
                const TZelParserAttribute* name = root->GetTag(i)->FindAttribute(kNameAttribute);
                if (name && name->Value() == Name) return i;
            }
            return -1;
        },
        [&] { return Head("FindStateByName", Name); }, -1);
}

std::string TZelPropertyHolder::FindStateByIndex(std::int32_t Index) {
    const std::string head = Head("FindStateByIndex", Int(Index));
    return Guarded(
        [&] {
            const TZelXMLTag* root = Root();
            if (!root) {
                LogWarning(head + " Tag is nil");
                return std::string();
            }
            if (Index < 0 || Index >= root->TagCount()) {
                LogWarning(head + " Index InCorrect");
                return std::string();
            }
            const TZelParserAttribute* name = root->GetTag(Index)->FindAttribute(kNameAttribute);
            // An empty result can thus mean a state without a name as well as a bad index or a
            // missing root; only the latter two are logged.
            return name ? name->Value() : std::string();
        },
        [&] { return head; }, std::string());
}

// ---- access by name ----

std::int32_t TZelPropertyHolder::IndexOfProperty(const std::string& Name) {
    return Guarded(
        [&] {
            int bucket = 0;
            int index = 0;
            // Find reports where the name sits in the hash through bucket and index; the value
            // stored there is the position in Properties. An unknown name gives -1 without a log
            // line, which AddProperty and SetPropByTag count on.
            return Hash->Find(Name, bucket, index) ? Hash->Value(bucket, index) : -1;
        },
        [&] { return Head("IndexOfProperty", Name); }, -1);
}

// The common lookup of the accessors by name. MakeCall runs only when the name is missing, so
// successful calls build no log text. The returned property stays owned by Properties.
template <class CallText>
TZelProperty* TZelPropertyHolder::FoundProperty(const std::string& Name, const CallText& MakeCall) {
    const std::int32_t index = IndexOfProperty(Name);
    if (index >= 0) return Properties[static_cast<std::size_t>(index)].get();
    LogWarning(MakeCall() + " Propery not found");
    return nullptr;
}

// The accessors build their call text only when a line is written.

void TZelPropertyHolder::SetInteger(const std::string& Name, std::int32_t Value, std::int32_t Index) {
    const auto head = [&] { return Head("SetInteger", Args(Name, Int(Value), Int(Index))); };
    Guarded(
        [&] {
            // A property of another kind ignores the call without a log line, since only the
            // matching typed setter does anything.
            if (TZelProperty* property = FoundProperty(Name, head)) property->SetInteger(Value, Index);
        },
        head);
}

std::int32_t TZelPropertyHolder::GetInteger(const std::string& Name, std::int32_t Index) {
    const auto head = [&] { return Head("GetInteger", Args(Name, Int(Index))); };
    // The one accessor whose catch-all line is a warning.
    return Guarded(
        TGuardLevel::Warning,
        [&]() -> std::int32_t {
            // A kind that holds no integers answers -1 too, so the result alone does not tell a
            // stored -1 from an unknown name or a wrong kind.
            if (TZelProperty* property = FoundProperty(Name, head)) return property->GetInteger(Index);
            return -1;
        },
        head, -1);
}

void TZelPropertyHolder::SetString(const std::string& Name, const std::string& Value, std::int32_t Index) {
    const auto head = [&] { return Head("SetString", Args(Name, Value, Int(Index))); };
    Guarded(
        [&] {
            if (TZelProperty* property = FoundProperty(Name, head)) property->SetString(Value, Index);
        },
        head);
}

std::string TZelPropertyHolder::GetString(const std::string& Name, std::int32_t Index) {
    const auto head = [&] { return Head("GetString", Args(Name, Int(Index))); };
    return Guarded(
        [&] {
            TZelProperty* property = FoundProperty(Name, head);
            return property ? property->GetString(Index) : std::string();
        },
        head, std::string());
}

TIntegers TZelPropertyHolder::GetIntegerArray(const std::string& Name) {
    const auto head = [&] { return Head("GetIntegerArray", Name); };
    return Guarded(
        [&] {
            TZelProperty* property = FoundProperty(Name, head);
            // An empty array stands for an unknown name, a property of another kind or an array
            // without elements; of these, the unknown name is logged here.
            return property ? property->GetIntegerArray() : TIntegers();
        },
        head, TIntegers());
}

void TZelPropertyHolder::SetIntegerArray(const std::string& Name, const TIntegers& Values) {
    // The log line shows dots in place of the values, so its length does not grow with the array.
    const auto head = [&] { return "TZelPropertyHolder.SetIntegerArray (" + Name + ", ... )"; };
    Guarded(
        [&] {
            // Replaces the whole array; single elements are changed through SetInteger with an
            // index.
            if (TZelProperty* property = FoundProperty(Name, head)) property->SetIntegerArray(Values);
        },
        head);
}

}  // namespace zel
