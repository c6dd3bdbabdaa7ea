#pragma once
// Helpers of the game window's resource operations (ZelResources.cpp) that have rules of their
// own: the loose data tree's place, which files are language files, and the digit grouping of the
// developer dumps.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/shell/ZelDataFolders.h"

namespace zel {

// A language file of Code: a name ending in "lng" (any case), whose first three characters are
// Code without regard to case, and which does not contain "levels" (any case).
bool IsLanguageFileOf(std::string_view FileName, std::string_view Code);

// The decimal digits with a blank in front of every full group of three counted from the right:
// 1234567 gives "1 234 567", 123456 gives " 123 456", 999 gives " 999", 12 gives "12".
std::string GroupedDigits(std::int64_t Value);

}  // namespace zel
