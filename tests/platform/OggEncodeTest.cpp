// Ogg Vorbis files of generated sounds: the same bytes on every run, the fixed serial in every
// page, checksums the decoder accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ZelAudio.h"
#include "platform/ZelOggEncode.h"

namespace zel {
namespace {

constexpr int kRate = 22050;
constexpr std::uint32_t kSerial = 0x01020304;

// A sine of amplitude 8000, well inside the 16-bit range, at about 175 Hz for kRate. It depends on
// Count alone, so equal counts give equal input.
std::vector<std::int16_t> Tone(std::size_t Count) {
    std::vector<std::int16_t> samples(Count);
    for (std::size_t i = 0; i < Count; ++i)
        samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
    return samples;
}

// The serial of every page, walking the pages by their segment tables.
std::vector<std::uint32_t> PageSerials(const std::string& Bytes) {
    std::vector<std::uint32_t> serials;
    std::size_t at = 0;
    // The fixed part of a page header is 27 bytes; its last byte, at 26, is the segment count read
    // below.
    while (at + 27 <= Bytes.size() && Bytes.compare(at, 4, "OggS") == 0) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(Bytes[at + i]); };
        // The serial is stored low byte first: 0x01020304 lies in the page as 04 03 02 01.
        serials.push_back(byte(14) | byte(15) << 8 | byte(16) << 16 |
                          static_cast<std::uint32_t>(byte(17)) << 24);
        // A page is its fixed header, one table byte per segment, and the sum of those bytes.
        // Segments of 255, 255 and 10 make 27 + 3 + 520 = 550 bytes.
        std::size_t size = 27 + byte(26);
        for (std::size_t s = 0; s < byte(26); ++s) size += byte(27 + s);
        at += size;
    }
    return serials;
}

TEST(OggEncode, TwoRunsGiveTheSameBytesWithTheFixedSerialInEveryPage) {
    const std::vector<std::int16_t> samples = Tone(kRate);
    const std::string first = EncodeOggVorbis(samples, kRate, kSerial);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(EncodeOggVorbis(samples, kRate, kSerial), first);
    const std::vector<std::uint32_t> serials = PageSerials(first);
    // The walk stops at the first thing that is not a page, so a short list would let the loop
    // below pass having checked little.
    ASSERT_GE(serials.size(), 3u) << "two header pages and audio";
    for (const std::uint32_t serial : serials) EXPECT_EQ(serial, kSerial);
}

TEST(OggEncode, TheDecoderReadsTheRewrittenPages) {
    const std::vector<std::int16_t> samples = Tone(kRate / 2);
    const std::string bytes = EncodeOggVorbis(samples, kRate, kSerial);
    TAudioStream stream;
    ASSERT_TRUE(DecodeAudioMemory(bytes.data(), bytes.size(), stream));
    EXPECT_EQ(stream.Rate, kRate);
    EXPECT_EQ(stream.Channels, 1);
    EXPECT_EQ(stream.Frames, samples.size());
}

TEST(OggEncode, ACutPageIsRefused) {
    std::string bytes = EncodeOggVorbis(Tone(1000), kRate, kSerial);
    ASSERT_GT(bytes.size(), 40u);
    // The last page now ends before the length its segment table gives.
    bytes.resize(bytes.size() - 5);
    EXPECT_FALSE(SetOggSerial(bytes, kSerial));
    // At 44 bytes this is longer than a page header, so it is the missing page mark that must
    // cause the refusal.
    std::string notOgg = "RIFF and more bytes than a page header holds";
    EXPECT_FALSE(SetOggSerial(notOgg, kSerial));
}

}  // namespace
}  // namespace zel
