#pragma once
// Reads the values of a fuzz input one after another; past its end every value is 0.
#include <cmath>
#include <cstddef>
#include <cstdint>

class TFuzzReader {
public:
    TFuzzReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t Int() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{Byte()} << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    // Mostly small positions around the pictures, sometimes any 32-bit value.
    std::int32_t Position() {
        const std::uint8_t kind = Byte();
        return kind < 224 ? static_cast<std::int32_t>(Byte()) - 64 : Int();
    }
    // Mostly moderate values, sometimes huge or not finite.
    double Real() {
        const std::uint8_t kind = Byte();
        if (kind >= 248) {
            const double special[] = {NAN, INFINITY, -INFINITY, 1e300, -1e300, -0.0, 1e15, -1e15};
            return special[kind - 248];
        }
        return (static_cast<double>(Int() % 40000) / 256.0) - 40.0;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
