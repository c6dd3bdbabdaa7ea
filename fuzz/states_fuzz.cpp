// Loads arbitrary bytes as a states file through a template of all six property kinds, saves it,
// and loads and saves the saved file once more. Nothing may crash or leak; the file on disk must
// hold exactly the document the holder serialised (enciphered when the holder has a key); and a
// saved file whose document reads back unchanged must save again byte for byte (unless it holds an
// empty float array, which reads back as its default).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/CryptStream.h"
#include "core/MemoryStream.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelSettings.h"
#include "platform/ZelFiles.h"

namespace {

std::string Folder() {
    static const std::string folder = [] {
        const std::string shm = "/dev/shm";
        return (zel::DirectoryExists(shm) ? shm : std::string("/tmp")) + "/states_fuzz_" +
               std::to_string(::getpid()) + "_";
    }();
    return folder;
}

void DefineTemplate(zel::TZelPropertyHolder& holder, bool withKey) {
    if (withKey) holder.Key = std::string(zel::settings::DataFileCipherKey);
    holder.AddProperty("Version", zel::ptInteger, "3");
    holder.AddProperty("Speed", zel::ptFloat, "1.5");
    holder.AddProperty("Title", zel::ptString, "Shop");
    holder.AddProperty("Levels", zel::ptIntegerArray, "4 -2 17");
    holder.AddProperty("Weights", zel::ptFloatArray, "0.25 2");
    holder.AddProperty("Lines", zel::ptStringArray, "first\r\n\r\nthird\r\n");
    holder.SetDefault();
}

std::string DocumentText(zel::TZelPropertyHolder& holder) {
    zel::TMemoryStream text;
    holder.Doc->SaveToStream(text);
    text.SetPosition(0);
    return text.RemainingText();
}

// The plain text of a saved file.
std::string SavedText(const std::string& path, const zel::TZelPropertyHolder& holder) {
    zel::TMemoryStream bytes;
    bytes.Assign(zel::ReadWholeFile(path));
    if (holder.Key.empty()) return bytes.RemainingText();
    zel::TMemoryStream plain;
    zel::CryptStream(bytes, plain, holder.Key);
    return plain.RemainingText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses a plain or an enciphered holder; the rest is the file.
    const bool withKey = size > 0 && (data[0] & 1) != 0;
    const std::string input = Folder() + "in.dat";
    const std::string first = Folder() + "first.dat";
    const std::string second = Folder() + "second.dat";
    zel::WriteWholeFile(input, std::string(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                                           size > 0 ? size - 1 : 0));

    zel::TZelPropertyHolder holder;
    DefineTemplate(holder, withKey);
    holder.LoadFromFile(input);
    holder.SaveToFile(first);
    const std::string saved = DocumentText(holder);
    if (SavedText(first, holder) != saved) std::abort();

    zel::TZelPropertyHolder reloaded;
    DefineTemplate(reloaded, withKey);
    reloaded.LoadFromFile(first);
    // An empty float array is saved as an empty element, which reads back as the array's
    // default (the format's own rule), so such a file is not expected to save the same again.
    const bool emptyFloats = holder.Properties[4]->GetFloatArray().empty();
    if (!emptyFloats && DocumentText(reloaded) == saved) {
        reloaded.SaveToFile(second);
        if (SavedText(second, reloaded) != saved) std::abort();
    }
    zel::DeleteFileIfExists(input);
    zel::DeleteFileIfExists(first);
    zel::DeleteFileIfExists(second);
    return 0;
}
