// Loads arbitrary bytes as an XML document, saves it, loads the saved text and saves again.
// Nothing may crash or leak, and the second save must equal the first whenever every tag name of
// the first document can be written back as the same tag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/MemoryStream.h"
#include "core/ZelParser.h"

namespace {

// The reader accepts a few tag names that its own writer cannot state unambiguously: a name that
// turns "<" into a comment, head or closing tag; without attributes, a name ending in a control
// character (trimmed away when read back); and, for a tag written with an opening and a closing tag
// and no attributes, an empty name or one ending in "/".
bool NameWritesBack(const zel::TZelXMLTag& tag) {
    const std::string& name = tag.Name();
    if (name.starts_with("!--") || name.starts_with("?") || name.starts_with("/")) return false;
    if (tag.AttributeCount() > 0) return true;
    if (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) return false;
    const bool openAndClose = !tag.Value().empty() || tag.TagCount() > 0;
    return !(openAndClose && (name.empty() || name.back() == '/'));
}

bool EveryNameWritesBack(const zel::TZelXMLTag& root) {
    std::vector<const zel::TZelXMLTag*> pending{&root};
    while (!pending.empty()) {
        const zel::TZelXMLTag* tag = pending.back();
        pending.pop_back();
        for (const auto& child : tag->Tags()) {
            if (!NameWritesBack(*child)) return false;
            pending.push_back(child.get());
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::MemoryStream input;
    input.Assign(data, size);
    zel::TZelParser first;
    first.LoadFromStream(input);
    zel::MemoryStream firstSave;
    first.SaveToStream(firstSave);

    firstSave.SetPosition(0);
    zel::TZelParser second;
    second.LoadFromStream(firstSave);
    zel::MemoryStream secondSave;
    second.SaveToStream(secondSave);

    if (EveryNameWritesBack(first) && firstSave.Bytes() != secondSave.Bytes()) std::abort();
    return 0;
}
