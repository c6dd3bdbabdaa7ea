#pragma once
// The runtime scope of the renderer: the core scope, then the font class and the global morph
// libraries (see core/ZelRuntime.h for the layers and how a higher one adds its steps).
#include "core/ZelRuntime.h"

namespace zel {

class TZelRenderRuntime : public TZelCoreRuntime {
public:
    explicit TZelRenderRuntime(const TZelRuntimeSetup& Setup);
};

}  // namespace zel
