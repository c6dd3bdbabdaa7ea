#pragma once
// UTF-8 and UTF-16 conversions, header-only so that every layer, the window's text input included,
// decodes text by the same rule.
//
// The system's wide text holds one 16-bit code unit per character. Decoding UTF-8 therefore keeps
// the characters of the Basic Multilingual Plane and drops everything else: characters above
// U+FFFF, encoded surrogates, overlong forms, stray continuation bytes, bytes that begin no
// sequence and sequences cut short (the bytes of a cut sequence that begin a new one are decoded
// afresh). Encoding writes every code unit but a surrogate as its one to three bytes; a surrogate
// pair becomes its four-byte character and a lone surrogate is dropped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

namespace utf_detail {

// The code point of the sequence starting at Text[I], with I moved past it; -1 for bytes that are
// dropped (I then moved past the bad byte only, or past a cut sequence up to its next lead byte).
inline std::int32_t DecodeOne(std::string_view Text, std::size_t& I) {
    const auto lead = static_cast<unsigned char>(Text[I]);
    if (lead < 0x80) {
        ++I;
        return lead;
    }
    int extra = 0;
    std::uint32_t cp = 0;
    std::uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1Fu;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0Fu;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07u;
        least = 0x10000;
    } else {
        ++I;
        return -1;
    }
    ++I;
    for (int k = 0; k < extra; ++k) {
        if (I >= Text.size() || (static_cast<unsigned char>(Text[I]) & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (static_cast<unsigned char>(Text[I]) & 0x3Fu);
        ++I;
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return static_cast<std::int32_t>(cp);
}

inline void AppendUtf8(std::string& Out, std::uint32_t Cp) {
    if (Cp < 0x80) {
        Out += static_cast<char>(Cp);
    } else if (Cp < 0x800) {
        Out += static_cast<char>(0xC0 | (Cp >> 6));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    } else if (Cp < 0x10000) {
        Out += static_cast<char>(0xE0 | (Cp >> 12));
        Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Cp >> 18));
        Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    }
}

}  // namespace utf_detail

// Calls Emit(char16_t) for every character of the UTF-8 text that has one 16-bit code unit.
template <class EmitFn>
void ForEachUtf8Char16(std::string_view Text, EmitFn&& Emit) {
    std::size_t i = 0;
    while (i < Text.size()) {
        const std::int32_t cp = utf_detail::DecodeOne(Text, i);
        if (cp >= 0 && cp <= 0xFFFF) Emit(static_cast<char16_t>(cp));
    }
}

inline std::u16string Utf8ToUtf16(std::string_view Text) {
    std::u16string out;
    out.reserve(Text.size());
    ForEachUtf8Char16(Text, [&](char16_t c) { out += c; });
    return out;
}

inline std::string Utf16ToUtf8(std::u16string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
                const std::uint32_t cp = 0x10000 + ((static_cast<std::uint32_t>(c) - 0xD800) << 10) +
                                         (static_cast<std::uint32_t>(Text[i + 1]) - 0xDC00);
                utf_detail::AppendUtf8(out, cp);
                ++i;
            }
            continue;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) continue;
        utf_detail::AppendUtf8(out, c);
    }
    return out;
}

}  // namespace zel
