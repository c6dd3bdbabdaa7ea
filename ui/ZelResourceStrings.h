#pragma once
// A key-to-text table held as a named object of the interface engine (never drawn). Its one
// published property, AddString, fills and reads it: each write of Key~Value adds the pair or
// replaces the value of a key already held; a read gives every pair as Key~Value, CR LF between
// them, in the order the keys were first added. Keys are compared exactly and found through the
// string hash.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "core/ZelHash.h"

namespace zel {

struct TZelResourceString {
    std::string Key;
    std::string Value;
};

class TZelResourceStrings : public TZelObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // The text before the first "~" is the key, the rest its value; a text without a "~" or with
    // nothing before it changes nothing.
    void SetAddString(const std::string& Value);
    std::string GetAddString() const;
    // The key's position in Strings; -1 when it is not held.
    std::int32_t IndexOf(const std::string& Key) const;

    std::vector<TZelResourceString> Strings;
    TZelHash Index;
};

void RegisterResourceStringsClass(TZelClassReg& Registry);

}  // namespace zel
