#include "ui/ZelInterfaceClasses.h"

#include "core/ZelBaseClasses.h"
#include "ui/ZelCheckBox.h"
#include "ui/ZelEffectLabel.h"
#include "ui/ZelForm.h"
#include "ui/ZelGrid.h"
#include "ui/ZelHint.h"
#include "ui/ZelLabel.h"
#include "ui/ZelProgressBar.h"
#include "ui/ZelRichLabel.h"
#include "ui/ZelSlider.h"
#include "ui/ZelTree.h"

namespace zel {

void RegisterInterfaceClasses(TZelClassReg& Registry) {
    RegisterFormClasses(Registry);
    RegisterLabelClass(Registry);
    RegisterCheckBoxClasses(Registry);
    RegisterSliderClass(Registry);
    RegisterGridClass(Registry);
    RegisterSliderPlusClass(Registry);
    RegisterGridPlusClass(Registry);
    RegisterProgressBarClass(Registry);
    RegisterRichLabelClass(Registry);
    RegisterHintClass(Registry);
    RegisterTreeClass(Registry);
    RegisterEffectLabelClass(Registry);
    RegisterLiteProgressClass(Registry);
}

}  // namespace zel
