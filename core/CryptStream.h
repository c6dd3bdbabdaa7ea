#pragma once
// The data-file cipher: an 8-byte block transform keyed by a short text. It is its own inverse, so
// one routine both enciphers and deciphers. Obfuscation, not protection.
#include <string_view>

#include "core/MemoryStream.h"

namespace zel {

// Dest := the transformed bytes of Source (same length); Dest ends positioned at 0 and Source is
// emptied. Full 8-byte blocks are combined with the key, bit-transposed as an 8 x 8 matrix and
// combined with the key again; a short last block is only combined with the key. An empty key
// stands for settings::DataFileCipherEmptyKey; a key shorter than 8 characters is repeated.
void CryptStream(TMemoryStream& Source, TMemoryStream& Dest, std::string_view Key);

// True when every byte of the stream (all of it, whatever its position) is a text byte: code 32 or
// more, TAB, CR or LF. Readers use it to accept a data file either plain or enciphered.
bool IsPlainText(const TMemoryStream& Stream);

}  // namespace zel
