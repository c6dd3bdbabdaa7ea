// Feeds arbitrary bytes to the text routines that read data files and score-server names.
// Nothing may crash; split parts join back to the text; escaping and unescaping give the wide
// text back unless it holds "&#" itself; distances and overlaps do not depend on the order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/SFunctions.h"

namespace {

std::string Join(const std::vector<std::string>& parts, char delimiter) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += delimiter;
        out += parts[i];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    zel::IntVal(text);
    const zel::TPoints points = zel::StrToPoints(text);
    const zel::TRect rect = zel::StrToRect(text);
    zel::StrToIntegers(text);
    zel::GetAttributeFromText(text, "Name");
    if (zel::WordCount(text) > static_cast<int>(size)) std::abort();

    for (const char delimiter : {',', ';'}) {
        if (Join(zel::SplitString(text, delimiter, false), delimiter) != text) std::abort();
        zel::SplitString(text, delimiter, true);
    }

    const std::u16string decoded = zel::EscapedTextToWide(text);
    if (decoded.size() > size) std::abort();
    std::u16string wide;
    for (std::size_t i = 0; i + 1 < size; i += 2) wide += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const std::string escaped = zel::WideToEscapedText(wide, 1 << 30);
    if (wide.find(u"&#") == std::u16string::npos && zel::EscapedTextToWide(escaped) != wide) std::abort();

    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (zel::PointDistance(points[i], points[i + 1]) != zel::PointDistance(points[i + 1], points[i]))
            std::abort();
        const zel::TRect other{points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y};
        if (zel::RectsOverlap(rect, other) != zel::RectsOverlap(other, rect)) std::abort();
    }
    return 0;
}
