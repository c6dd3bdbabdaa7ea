// Virtual-key codes of the keys the game's handlers answer.
#pragma once

#include <cstdint>

namespace zel {

// Names key codes as 16-bit constants; letters use their capital character, which is their Windows
// virtual-key code.
inline constexpr std::uint16_t kKeyEscape = 27;
inline constexpr std::uint16_t kKeyNumSeparator = 108;
inline constexpr std::uint16_t kKeyNumMinus = 109;
inline constexpr std::uint16_t kKeyF1 = 112;
inline constexpr std::uint16_t kKeyF2 = 113;
inline constexpr std::uint16_t kKeyF4 = 115;
inline constexpr std::uint16_t kKeyF5 = 116;
inline constexpr std::uint16_t kKeyF6 = 117;
inline constexpr std::uint16_t kKeyF8 = 119;
inline constexpr std::uint16_t kKeyF9 = 120;
// The capital matters: 'L' is 76, while a lower-case 'l' is 108 and would equal kKeyNumSeparator.
inline constexpr std::uint16_t kKeyL = 'L';
inline constexpr std::uint16_t kKeyM = 'M';
inline constexpr std::uint16_t kKeyW = 'W';
inline constexpr std::uint16_t kKeyZ = 'Z';

}  // namespace zel
