/*
 * Encodes samples with libsndfile into a string instead of a file, then rewrites the pages so that
 * the stream serial is the caller's. The five Target functions are the callbacks through which the
 * library reads, writes and seeks in a TMemoryTarget, passed to them as the user pointer. The
 * encoder must be closed before SetOggSerial walks the bytes, since closing completes the last
 * page.
 */
#include "platform/ZelOggEncode.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace zel {

namespace {

// Byte positions inside an Ogg page, whose fixed header is followed by one length byte for each
// segment and then the data.
constexpr std::size_t kPageHeader = 27;
constexpr std::size_t kSerialAt = 14;
constexpr std::size_t kChecksumAt = 22;
constexpr std::size_t kSegmentCountAt = 26;

// A growing file image in memory, written by the encoder through its virtual I/O.
struct TMemoryTarget {
    std::string Bytes;
    sf_count_t Pos = 0;
};

sf_count_t TargetLength(void* User) {
    return static_cast<sf_count_t>(static_cast<TMemoryTarget*>(User)->Bytes.size());
}

sf_count_t TargetSeek(sf_count_t Offset, int Whence, void* User) {
    auto* t = static_cast<TMemoryTarget*>(User);
    const sf_count_t base = Whence == SEEK_CUR ? t->Pos : Whence == SEEK_END ? TargetLength(User) : 0;
    // A position past the end is accepted: a read there returns 0 bytes, and a write fills the gap
    // with zeros.
    if (base + Offset < 0) return -1;
    t->Pos = base + Offset;
    return t->Pos;
}

sf_count_t TargetRead(void* Ptr, sf_count_t Count, void* User) {
    auto* t = static_cast<TMemoryTarget*>(User);
    // The difference is negative when the position lies past the end, hence the lower bound of 0.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(Count, TargetLength(User) - t->Pos));
    if (n > 0) std::memcpy(Ptr, t->Bytes.data() + t->Pos, static_cast<std::size_t>(n));
    t->Pos += n;
    return n;
}

sf_count_t TargetWrite(const void* Ptr, sf_count_t Count, void* User) {
    auto* t = static_cast<TMemoryTarget*>(User);
    const auto end = static_cast<std::size_t>(t->Pos + Count);
    // Grows but never shrinks, so a write in the middle keeps what follows it. With 10 bytes,
    // position 8 and a count of 4, the end is 12 and two bytes are added.
    if (t->Bytes.size() < end) t->Bytes.resize(end);
    std::memcpy(t->Bytes.data() + t->Pos, Ptr, static_cast<std::size_t>(Count));
    t->Pos += Count;
    return Count;
}

sf_count_t TargetTell(void* User) { return static_cast<TMemoryTarget*>(User)->Pos; }

struct TSndFileCloser {
    void operator()(SNDFILE* File) const { sf_close(File); }
};

// The page checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected, starting at 0.
std::uint32_t PageChecksum(const unsigned char* Data, std::size_t Size) {
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            // Pushes one byte value through eight shift steps; for i = 1 the bit falls out on the
            // eighth and leaves 0x04C11DB7.
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            table[i] = r;
        }
        return table;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < Size; ++i) crc = (crc << 8) ^ kTable[((crc >> 24) ^ Data[i]) & 0xFF];
    return crc;
}

void PutLittle32(unsigned char* At, std::uint32_t Value) {
    // Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) At[i] = static_cast<unsigned char>(Value >> (8 * i));
}

}  // namespace

bool SetOggSerial(std::string& Bytes, std::uint32_t Serial) {
    auto* data = reinterpret_cast<unsigned char*>(Bytes.data());
    std::size_t at = 0;
    while (at < Bytes.size()) {
        if (Bytes.size() - at < kPageHeader || std::memcmp(data + at, "OggS", 4) != 0) return false;
        const std::size_t segments = data[at + kSegmentCountAt];
        // The length bytes must all be present before the loop below reads them.
        if (Bytes.size() - at < kPageHeader + segments) return false;
        std::size_t size = kPageHeader + segments;
        // The page size is header, length bytes and data: two segments of 255 and 10 bytes give 27
        // + 2 + 265 = 294.
        for (std::size_t s = 0; s < segments; ++s) size += data[at + kPageHeader + s];
        if (Bytes.size() - at < size) return false;
        PutLittle32(data + at + kSerialAt, Serial);
        // The checksum covers the whole page with its own field taken as zero, so the serial goes
        // in first and the field is cleared before the sum is made.
        PutLittle32(data + at + kChecksumAt, 0);
        PutLittle32(data + at + kChecksumAt, PageChecksum(data + at, size));
        at += size;
    }
    return true;
}

std::string EncodeOggVorbis(const std::vector<std::int16_t>& Samples, int Rate, std::uint32_t Serial) {
    TMemoryTarget target;
    SF_VIRTUAL_IO io{TargetLength, TargetSeek, TargetRead, TargetWrite, TargetTell};
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    {
        // The inner scope closes the file before target.Bytes is used below; target is declared
        // outside it because closing still writes through the callbacks.
        const std::unique_ptr<SNDFILE, TSndFileCloser> file(sf_open_virtual(&io, SFM_WRITE, &info, &target));
        if (!file) return {};
        if (sf_write_short(file.get(), Samples.data(), static_cast<sf_count_t>(Samples.size())) !=
            static_cast<sf_count_t>(Samples.size()))
            return {};
    }
    if (!SetOggSerial(target.Bytes, Serial)) return {};
    return target.Bytes;
}

}  // namespace zel
