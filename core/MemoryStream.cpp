/*
 * Keeps a byte vector and a position that stays within 0 .. Size(). Reading, writing and taking
 * the remaining text rely on that bound, so every method that replaces or shortens the bytes also
 * adjusts the position.
 */
#include "core/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace zel {

void TMemoryStream::SetSize(std::int64_t size) {
    data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), 0);
    position_ = std::min(position_, Size());
}

void TMemoryStream::SetPosition(std::int64_t position) {
    position_ = std::clamp<std::int64_t>(position, 0, Size());
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    // Cannot go negative, since the position never passes the end. At the end it is 0 and the read
    // returns 0.
    const auto available = static_cast<std::size_t>(Size() - position_);
    const std::size_t n = std::min(count, available);
    if (n > 0) {
        std::memcpy(buffer, data_.data() + position_, n);
        position_ += static_cast<std::int64_t>(n);
    }
    return n;
}

void TMemoryStream::Write(const void* buffer, std::size_t count) {
    if (count == 0) return;
    const auto end = static_cast<std::size_t>(position_) + count;
    // Only a write past the end grows the data; one inside it overwrites in place and keeps the
    // bytes after it.
    if (end > data_.size()) data_.resize(end);
    std::memcpy(data_.data() + position_, buffer, count);
    position_ = static_cast<std::int64_t>(end);
}

void TMemoryStream::Assign(const void* buffer, std::size_t count) {
    data_.assign(static_cast<const std::uint8_t*>(buffer), static_cast<const std::uint8_t*>(buffer) + count);
    position_ = 0;
}

void TMemoryStream::Assign(std::vector<std::uint8_t> bytes) {
    data_ = std::move(bytes);
    position_ = 0;
}

std::string TMemoryStream::RemainingText() const {
    return std::string(reinterpret_cast<const char*>(data_.data()) + position_,
                       static_cast<std::size_t>(Size() - position_));
}

void TMemoryStream::Clear() {
    data_.clear();
    // clear alone keeps the capacity; this asks for the memory to be given back.
    data_.shrink_to_fit();
    position_ = 0;
}

}  // namespace zel
