// Loads arbitrary bytes as an XML document, saves it, loads the saved text and saves again.
// Nothing may crash or leak, and the second save must equal the first: the writer writes back
// every tag the reader reads. The tree of the one-pass load must also equal the tree built again
// from the load's typed lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/MemoryStream.h"
#include "core/ZelParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::TMemoryStream input;
    input.Assign(data, size);
    zel::TZelParser first;
    first.LoadFromStream(input);
    const std::string loaded = first.GetText(0);
    first.BuildTree();
    if (first.GetText(0) != loaded) std::abort();
    zel::TMemoryStream firstSave;
    first.SaveToStream(firstSave);

    firstSave.SetPosition(0);
    zel::TZelParser second;
    second.LoadFromStream(firstSave);
    zel::TMemoryStream secondSave;
    second.SaveToStream(secondSave);

    if (firstSave.Bytes() != secondSave.Bytes()) std::abort();
    return 0;
}
