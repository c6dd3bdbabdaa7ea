/*
 * Converts text between bytes and 16-bit units in two ways, by the Windows-1252 table or by plain
 * value. The ways differ for bytes 0x80 to 0x9F, so a text must go back the way it came.
 */
#include "core/CodePage.h"

#include <array>

namespace zel {

namespace {

// Bytes 0x80..0x9F of Windows-1252; the undefined ones map to themselves.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside the table's range, byte and unit are equal. The rest is searched by value: 0x20AC stands
// at index 0 and gives byte 0x80, while 0x0080 is not in the table and gives "?".
char NarrowOne(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::u16string Cp1252ToWide(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char ch : s) {
        // Plain char may be signed; without the cast byte 0x80 could turn negative and miss the
        // table.
        const auto b = static_cast<unsigned char>(ch);
        out.push_back(b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : static_cast<char16_t>(b));
    }
    return out;
}

std::string WideToCp1252(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char16_t c : s) out.push_back(NarrowOne(c));
    return out;
}

std::u16string BytesToWide(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char ch : s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(ch)));
    return out;
}

std::string WideToBytes(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char16_t c : s) out.push_back(static_cast<char>(c & 0xFF));
    return out;
}

}  // namespace zel
