#pragma once
// A growable byte buffer with a read/write position, the engine's in-memory stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class TMemoryStream {
public:
    TMemoryStream() = default;
    // Streams are handed out by reference and refilled in place: their address stays stable.
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    const std::uint8_t* Memory() const { return data_.data(); }
    std::uint8_t* Memory() { return data_.data(); }
    const std::vector<std::uint8_t>& Bytes() const { return data_; }

    std::int64_t Size() const { return static_cast<std::int64_t>(data_.size()); }
    // Truncates or zero-extends; the position is kept inside the new size.
    void SetSize(std::int64_t size);

    std::int64_t Position() const { return position_; }
    // Clamped to 0 .. Size().
    void SetPosition(std::int64_t position);

    // Reads up to count bytes from the position; returns how many were read.
    std::size_t Read(void* buffer, std::size_t count);
    // Writes at the position, growing the stream as needed.
    void Write(const void* buffer, std::size_t count);
    void Write(std::string_view text) { Write(text.data(), text.size()); }

    // Replaces the contents and rewinds.
    void Assign(const void* buffer, std::size_t count);
    void Assign(std::vector<std::uint8_t> bytes);

    // Bytes from the position to the end, as text.
    std::string RemainingText() const;

    void Clear();

private:
    std::vector<std::uint8_t> data_;
    std::int64_t position_ = 0;
};

}  // namespace zel
