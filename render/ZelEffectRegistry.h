#pragma once
// Keyed picture names of particle systems: a Resource is either a plain surface name or
// "%" + Key + ";" + Default, a picture that callers replace at run time by key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

class TZelSurfaceEngine;
class TZelParticleEffect;

// Resources are short strings: a longer one is cut to this many characters.
inline constexpr std::size_t kMaxResourceLength = 32;

// The name without its key part: when it holds both "%" and ";", the text from the "%" through the
// first ";" after it is removed ("%Picture;a.png" gives "a.png"); otherwise the name itself.
std::string StripResourceKey(std::string_view Resource);

// The resource a system gets when Key is set to Resource, starting from its template's resource
// TemplateResource; empty when the system keeps the one it has (Key does not occur in the
// template's resource, or nothing is left to set).
std::string ResolveEffectResource(std::string_view TemplateResource, std::string_view Key,
                                  std::string_view Resource);

// Prepares the loaded picture R of system i of Effect for the shader or the bump output mode: a
// shader system gets its shader planes, a bump system its normal map and work surfaces (deleted
// first when DeleteBumpSurfaces). A bump system pairs with the system before it; the first system
// has none, so it is left unprepared with a warning that starts with What.
void PrepareEffectPicture(TZelSurfaceEngine& engine, const TZelParticleEffect& effect, std::int32_t i,
                          const std::string& R, bool DeleteBumpSurfaces, const std::string& What);

}  // namespace zel
