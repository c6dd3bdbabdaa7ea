#pragma once
// Keeping a damaged per-user file aside before anything replaces it: the profiles, the options
// and the other files the game writes call this one helper.
#include <string>
#include <string_view>

namespace zel {

// The N-th name a damaged file is kept under: Path + ".damaged", then ".damaged-2", "-3" and on.
std::string DamagedCopyPath(const std::string& Path, int N);

// Copies the file at Path aside under the first free name of its series, unless a copy of the
// same bytes is kept already; an earlier copy is never replaced. Writes the warning
// Path + " - " + Damage + "; the file is kept as " + copy (or "; the file was kept before as " +
// copy). True when a copy of the bytes is kept; false, with the error
// Path + " - " + Damage + "; no copy could be made (" + reason + ")", when the file could not be
// read or the copy not written: the caller must then leave the file as it is.
bool KeepDamagedFile(const std::string& Path, std::string_view Damage);

}  // namespace zel
