/*
 * Transforms a stream in 8-byte blocks with a repeated key, and tests whether a stream holds only
 * text bytes. Applying the transform twice with one key gives the input back: the second pass's
 * first key step cancels the first pass's last one, and the transpose undoes itself.
 */
#include "core/CryptStream.h"

#include <array>
#include <cstdint>
#include <vector>

#include "core/ZelSettings.h"

namespace zel {

namespace {

using Block = std::array<std::uint8_t, 8>;

// Byte m, bit k of the result is byte k, bit m of the block: the bit matrix mirrored about its
// diagonal.
Block Transpose(const Block& x) {
    Block t{};
    for (unsigned m = 0; m < 8; ++m)
        for (unsigned k = 0; k < 8; ++k) t[m] = static_cast<std::uint8_t>(t[m] | (((x[k] >> m) & 1u) << k));
    return t;
}

Block KeyBlock(std::string_view key) {
    if (key.empty()) key = settings::DataFileCipherEmptyKey;
    Block k{};
    // The key "abc" becomes "abcabcab"; characters after the eighth have no effect.
    for (std::size_t i = 0; i < k.size(); ++i) k[i] = static_cast<std::uint8_t>(key[i % key.size()]);
    return k;
}

}  // namespace

void CryptStream(TMemoryStream& Source, TMemoryStream& Dest, std::string_view Key) {
    const Block k = KeyBlock(Key);
    const std::uint8_t* in = Source.Memory();
    const auto size = static_cast<std::size_t>(Source.Size());
    std::vector<std::uint8_t> out(size);
    std::size_t pos = 0;
    for (; pos + 8 <= size; pos += 8) {
        Block x;
        for (std::size_t i = 0; i < 8; ++i) x[i] = in[pos + i] ^ k[i];
        const Block y = Transpose(x);
        for (std::size_t i = 0; i < 8; ++i) out[pos + i] = y[i] ^ k[i];
    }
    for (std::size_t i = 0; pos + i < size; ++i) out[pos + i] = in[pos + i] ^ k[i];
    // Source and Dest may be one stream: the result is built in a separate buffer, and clearing
    // Source afterwards would wipe it.
    const bool sameStream = &Source == &Dest;
    Dest.Assign(std::move(out));
    if (!sameStream) Source.Clear();
}

bool IsPlainText(const TMemoryStream& Stream) {
    for (const std::uint8_t b : Stream.Bytes())
        if (b < 32 && b != '\t' && b != '\r' && b != '\n') return false;
    return true;
}

}  // namespace zel
