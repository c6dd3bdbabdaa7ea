#include "render/ZelBlits.h"

namespace zel {

// The per-pixel bump rule belongs with the shader and normal-map operations; until they exist the
// bump blits stop after their look-ups and clipping and change no pixel.
void BumpRule(const TBumpBlit& /*Blit*/, bool /*Flat*/) {}

}  // namespace zel
