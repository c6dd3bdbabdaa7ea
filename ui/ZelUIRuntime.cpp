/*
 * Adds widget class registration to the render runtime's steps.
 */
#include "ui/ZelUIRuntime.h"

#include "ui/ZelInterfaceClasses.h"

namespace zel {

TZelUIRuntime::TZelUIRuntime(const TZelRuntimeSetup& Setup) : TZelRenderRuntime(Setup) {
    // The step captures this, so it must not outlive the runtime.
    AddStep([this] { RegisterInterfaceClasses(Classes()); }, {});
}

}  // namespace zel
