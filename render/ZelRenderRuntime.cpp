/*
 * Adds two setup steps once the core base is constructed.
 */
#include "render/ZelRenderRuntime.h"

#include "render/ZelFXMorph.h"
#include "render/ZelFont.h"

namespace zel {

TZelRenderRuntime::TZelRenderRuntime(const TZelRuntimeSetup& Setup) : TZelCoreRuntime(Setup) {
    // The empty second argument leaves this step without a teardown.
    AddStep([this] { RegisterFontClasses(Classes()); }, {});
    AddStep([] { CreateGlobalMorphLibraries(); }, [] { DestroyGlobalMorphLibraries(); });
}

}  // namespace zel
