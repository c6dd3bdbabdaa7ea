#pragma once
// The game writes Windows paths ("..\GameFolder\Data\XMLS\"). These routines turn them into native
// paths and find loose data files without regard to the letter case of their names.
#include <string>
#include <string_view>

namespace zel {

// Backslashes become "/"; a drive prefix ("C:") is dropped. Nothing else changes.
std::string WinPathToNative(std::string_view path);

// Joins a native folder and a name with exactly one "/" between them.
std::string JoinPath(std::string_view folder, std::string_view name);

// Finds an existing file or folder whose path equals the given native path when every component
// is compared without regard to ASCII case; the exact spelling wins when it exists. Returns the
// path as it is on disk, or the empty text when nothing matches.
std::string ResolveCaseInsensitive(const std::string& nativePath);

// Both steps at once, for game paths: native and resolved, or the native path when nothing matches.
std::string ResolveGamePath(std::string_view winPath);

}  // namespace zel
