// Decodes arbitrary bytes as a sound from memory, the way sounds from the archive are read. Nothing
// may crash, hang or leak; a sound that decodes has whole frames of its channels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzSetUp.h"
#include "platform/ZelAudio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::fuzzing::PrepareInput();
    zel::TAudioStream stream;
    if (!zel::DecodeAudioMemory(data, size, stream)) return 0;
    if (stream.Channels <= 0 || stream.Rate <= 0 ||
        stream.Samples.size() != stream.Frames * static_cast<std::uint64_t>(stream.Channels))
        std::abort();
    return 0;
}
