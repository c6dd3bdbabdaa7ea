/*
 * Turns text into 32-bit integers and booleans, with parsers that give an empty optional on
 * refusal and wrappers that raise EZelError instead. The boolean parser falls back on the integer
 * one, so both take the same number forms. No state is kept between calls.
 */
#include "core/ZelText.h"

#include <charconv>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "platform/AsciiCase.h"

namespace zel {

std::optional<std::int32_t> TryStrToInt(std::string_view Text) {
    bool negative = false;
    std::string_view digits = Text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    if (digits.front() == '$') {
        digits.remove_prefix(1);
        // Leading zeros count towards the eight, so "$000000001" is refused; the limit also keeps
        // the pattern within 32 bits.
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        std::uint32_t pattern = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pattern, 16);
        // The end check refuses trailing characters, as in "$1G", where from_chars stops after the
        // 1.
        if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        // "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
        const auto value = static_cast<std::int32_t>(pattern);
        // Negation of the pattern wraps like the 32-bit arithmetic it stands for.
        return negative ? static_cast<std::int32_t>(0u - pattern) : value;
    }
    // Refuses a second sign, as in "+-5", before ParseInt32 sees the text.
    if (digits.front() < '0' || digits.front() > '9') return std::nullopt;
    // ParseInt32 takes the sign itself, so the whole text goes to it.
    return ParseInt32(Text);
}

std::int32_t StrToInt(std::string_view Text) {
    if (const auto v = TryStrToInt(Text)) return *v;
    throw EZelError("\"" + std::string(Text) + "\" is not a valid integer value");
}

std::optional<bool> TryStrToBool(std::string_view Text) {
    if (SameText(Text, "true")) return true;
    if (SameText(Text, "false")) return false;
    if (const auto v = TryStrToInt(Text)) return *v != 0;
    return std::nullopt;
}

bool StrToBool(std::string_view Text) {
    if (const auto v = TryStrToBool(Text)) return *v;
    throw EZelError("\"" + std::string(Text) + "\" is not a valid boolean value");
}

}  // namespace zel
