/*
 * Keeps the pairs in a vector in the order their keys came, with a hash from each key to its place
 * there. A write looks the key up first and either overwrites the text or appends a pair. The
 * methods never remove or reorder pairs, so the places in the hash stay right.
 */
#include "ui/ZelResourceStrings.h"

namespace zel {

const TZelClassInfo& TZelResourceStrings::StaticClass() {
    using T = TZelResourceStrings;
    static const TZelClassInfo kInfo = TZelClassBuilder<T, TZelObject>("TZelResourceStrings")
                                           .Property("AddString", &T::GetAddString, &T::SetAddString)
                                           .Creatable()
                                           .Build();
    return kInfo;
}

void RegisterResourceStringsClass(TZelClassReg& Registry) {
    Registry.RegisterClass(TZelResourceStrings::StaticClass());
}

void TZelResourceStrings::SetAddString(const std::string& Value) {
    // Only the first "~" splits: "a~b~c" is key "a" with the value "b~c".
    const std::size_t tilde = Value.find('~');
    if (tilde == std::string::npos || tilde == 0) return;
    std::string key = Value.substr(0, tilde);
    std::string text = Value.substr(tilde + 1);
    const std::int32_t at = IndexOf(key);
    if (at >= 0) {
        Strings[static_cast<std::size_t>(at)].Value = std::move(text);
        return;
    }
    // The size before the push is the new pair's place; the key is read here before it is moved
    // away.
    Index.Add(key, static_cast<std::int32_t>(Strings.size()));
    Strings.push_back({std::move(key), std::move(text)});
}

std::string TZelResourceStrings::GetAddString() const {
    std::string text;
    for (std::size_t i = 0; i < Strings.size(); ++i)
        text += (i ? "\r\n" : "") + Strings[i].Key + "~" + Strings[i].Value;
    return text;
}

std::int32_t TZelResourceStrings::IndexOf(const std::string& Key) const {
    int bucket = 0, index = 0;
    if (Strings.empty() || !Index.Find(Key, bucket, index)) return -1;
    return Index.Value(bucket, index);
}

}  // namespace zel
