#pragma once
// The runtime scope of the interface toolkit: the renderer's scope, then the widget classes in
// their fixed order (see core/ZelRuntime.h for the layers).
#include "render/ZelRenderRuntime.h"

namespace zel {

class TZelUIRuntime : public TZelRenderRuntime {
public:
    explicit TZelUIRuntime(const TZelRuntimeSetup& Setup);
};

}  // namespace zel
