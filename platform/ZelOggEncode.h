#pragma once
// Ogg Vorbis encoding of generated sounds, with the same bytes on every run: the encoder picks a
// random stream serial, which is replaced by a fixed one in every page (checksums made again).
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

// The Ogg Vorbis file of one channel of 16-bit Samples at Rate; empty when the encoder fails.
std::string EncodeOggVorbis(const std::vector<std::int16_t>& Samples, int Rate, std::uint32_t Serial);

// Sets the stream serial of every page of the Ogg file Bytes to Serial and recomputes each page's
// checksum; false (Bytes untouched past the last whole page) when a page is cut short or not a page.
bool SetOggSerial(std::string& Bytes, std::uint32_t Serial);

}  // namespace zel
