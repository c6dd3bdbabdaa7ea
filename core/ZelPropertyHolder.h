#pragma once
// The property holder: a fixed set of typed, named properties defined by a template, and any
// number of named states kept in an XML document that is loaded from and saved to one file.
// One state is current; its values are the ones read and written by property name, and they are
// copied back into the state's element before the holder switches states or saves.
//
// States file:
//   <Root CurrentState="n">
//       <State Name="...">            one per state, in the order of creation
//           <Prop>value as text</Prop>   one per property, in definition order
//           <Lines>                      a text array: one child per line, named Lines0, Lines1...
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ZelHash.h"
#include "core/ZelParser.h"
#include "core/ZelProperties.h"

namespace zel {

class TFileFolder;

class TZelPropertyHolder {
public:
    TZelPropertyHolder();
    ~TZelPropertyHolder();
    TZelPropertyHolder(const TZelPropertyHolder&) = delete;
    TZelPropertyHolder& operator=(const TZelPropertyHolder&) = delete;

    // Defining the properties, before any states file is loaded.
    // False when the file is missing or the definition failed with an error line.
    bool SetByTemplateFromFile(const std::string& FileName);
    // The same from an entry of the archive (name without regard to case); never deciphered.
    void SetByTemplateFromFileFolder(TFileFolder* Folder, const std::string& EntryName);
    // Type 0-5 (TZelPropertyType); refused once states were loaded, for a known name or another type.
    void AddProperty(const std::string& Name, int Type, const std::string& DefaultText);
    // Every property's value := its default.
    void SetDefault();

    // A missing file changes nothing; otherwise Doc becomes the file and the current state is read.
    // The file may be plain or, with a Key, enciphered.
    void LoadFromFile(const std::string& FileName);
    // Copies the values into the current state, then writes Doc through a temporary file that
    // replaces the old one only when it is complete. BeforeRename lets a test interrupt the save
    // after the temporary file is written. Enciphered with a non-empty Key, plain otherwise.
    // False, with the error line, when the file could not be written.
    bool SaveToFile(const std::string& FileName, const std::function<void()>& BeforeRename = {});
    void SaveCurrentState();
    void LoadCurrentState();

    // States, by their "Name" attribute (compared exactly).
    void AddState(const std::string& Name);
    void DeleteState(const std::string& Name);
    // Names in wide text that carry UTF-8 bytes one per character; narrowed byte for byte.
    void RenameStateByName(const std::u16string& OldName, const std::u16string& NewName);
    void SelectStateByName(const std::string& Name);
    void SelectStateByIndex(std::int32_t Index);
    // -1 when no child of Root has the name.
    std::int32_t FindStateByName(const std::string& Name);
    // Empty when there is no such state or it has no name.
    std::string FindStateByIndex(std::int32_t Index);

    // Values of the current state by property name; scalar properties ignore Index (pass -1).
    void SetInteger(const std::string& Name, std::int32_t Value, std::int32_t Index);
    std::int32_t GetInteger(const std::string& Name, std::int32_t Index);
    void SetString(const std::string& Name, const std::string& Value, std::int32_t Index);
    std::string GetString(const std::string& Name, std::int32_t Index);
    TIntegers GetIntegerArray(const std::string& Name);
    void SetIntegerArray(const std::string& Name, const TIntegers& Values);

    // Inner steps, public because the owner's tools and tests use them directly.
    // -1 when there is no property of that name.
    std::int32_t IndexOfProperty(const std::string& Name);
    // Root's "CurrentState" := CurrentState, then the current state is read.
    void SaveCurrentStateValueInStates();
    // Tag's children := one element per property holding its value (or its default).
    void SavePropertiesInTag(TZelXMLTag* Tag);
    void SaveDefaultPropertiesInTag(TZelXMLTag* Tag);
    // Values from Tag's children named after properties; properties without one keep theirs.
    void SetPropByTag(TZelXMLTag* Tag);

    std::vector<std::unique_ptr<TZelProperty>> Properties;
    std::unique_ptr<TZelHash> Hash;
    std::unique_ptr<TZelParser> Doc;
    // Index of the current state among Root's children; -1 for none.
    std::int32_t CurrentState = -1;
    // Root's children as the last LoadCurrentState counted them.
    std::int32_t StatesCount = 0;
    // Cipher key of the states file; empty: plain files.
    std::string Key;

    // The states' element, Doc's first child; none without a document or an element.
    TZelXMLTag* Root() const;

private:
    std::int32_t StateCount() const;
    // The current state's element; none, with the warning Operation + " Incorrect CurrentState" + n,
    // when CurrentState is outside Root's children.
    TZelXMLTag* CurrentStateTag(const TZelXMLTag& RootTag, std::string_view Operation) const;
    void FillTag(TZelXMLTag* Tag, bool Defaults);
    // The property of that name; none, with the warning MakeCall() + " Propery not found", when absent.
    template <class CallText>
    TZelProperty* FoundProperty(const std::string& Name, const CallText& MakeCall);
    // Adds the properties of a parsed template; false when it has no top-level element.
    bool DefineByTemplate(const TZelParser& Template, const std::function<void()>& OnMissingDefaults);
    // Parses bytes that are plain text or, with a Key, enciphered.
    void ParsePlainOrEnciphered(TZelParser& Target, std::vector<std::uint8_t> Bytes) const;
};

}  // namespace zel
