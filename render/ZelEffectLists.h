#pragma once
// The effects the surface engine keeps: the registry of loaded effects, their pristine copies, and
// the named lists of effect instances that game screens update and draw once per frame.
#include <memory>
#include <string>
#include <vector>

#include "render/ZelFXParticleEffect.h"

namespace zel {

// Owned effects, in order.
using TZelEffects = std::vector<std::unique_ptr<TZelParticleEffect>>;

// A named list of effect instances, in insertion order and rearranged by removals (the last
// instance takes a freed place).
struct TEffectList {
    std::string Name;
    TZelEffects Effects;
};
using TEffectLists = std::vector<TEffectList>;

}  // namespace zel
