#include "ui/ZelInterfaceClasses.h"

#include "core/ZelBaseClasses.h"
#include "ui/ZelForm.h"
#include "ui/ZelGrid.h"
#include "ui/ZelSlider.h"
#include "ui/ZelTree.h"

namespace zel {

void RegisterInterfaceClasses(TZelClassReg& Registry) {
    // The other widget classes join here, in the order of kInterfaceClassNames, as they are built.
    Registry.RegisterClass(TZelForm::StaticClass());
    Registry.RegisterClass(TZelTabForm::StaticClass());
    RegisterSliderClass(Registry);
    RegisterGridClass(Registry);
    RegisterSliderPlusClass(Registry);
    RegisterGridPlusClass(Registry);
    RegisterTreeClass(Registry);
}

}  // namespace zel
