#pragma once
// Conversions between 8-bit text and wide text. The system's 8-bit code page is Windows-1252.
#include <string>
#include <string_view>

namespace zel {

// Windows-1252 bytes to UTF-16 code units (the five undefined bytes map to themselves).
std::u16string Cp1252ToWide(std::string_view s);
// UTF-16 to Windows-1252; a character the code page cannot hold becomes "?".
std::string WideToCp1252(std::u16string_view s);

// Byte for byte: each byte becomes the code unit of the same value, and back (values above 255
// keep their low byte). Used for texts that carry UTF-8 bytes one byte per character.
std::u16string BytesToWide(std::string_view s);
std::string WideToBytes(std::u16string_view s);

}  // namespace zel
