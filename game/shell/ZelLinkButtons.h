#pragma once
// The link buttons of "AddLogo.xml": labels that an installation adds to existing forms, each
// opening its link when released. A link may name a per-user value instead of an address.
#include <string>
#include <string_view>

#include "platform/ZelGameSystem.h"

namespace zel {

// A link of Source "registry": Reference is a key path after its first "\" up to its first ".",
// then a value name. When the key path is ProductKey (ASCII case ignored, "\" or "/" between its
// parts), the per-user value of that name; any other key, a missing value or one of 255 bytes or
// more, the empty text. Without a "\" or a "." after it, Reference as it is.
std::string ResolveLinkReference(std::string_view Reference, std::string_view ProductKey,
                                 const TUserValues* Values);

}  // namespace zel
