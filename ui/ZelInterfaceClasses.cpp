#include "ui/ZelInterfaceClasses.h"

#include "core/ZelBaseClasses.h"
#include "ui/ZelCheckBox.h"
#include "ui/ZelEffectLabel.h"
#include "ui/ZelForm.h"
#include "ui/ZelHint.h"
#include "ui/ZelLabel.h"
#include "ui/ZelProgressBar.h"
#include "ui/ZelRichLabel.h"

namespace zel {

void RegisterInterfaceClasses(TZelClassReg& Registry) {
    // The classes not built yet join in their places as they are built.
    Registry.RegisterClass(TZelForm::StaticClass());
    Registry.RegisterClass(TZelTabForm::StaticClass());
    RegisterLabelClass(Registry);
    RegisterCheckBoxClasses(Registry);
    RegisterProgressBarClass(Registry);
    RegisterRichLabelClass(Registry);
    RegisterHintClass(Registry);
    RegisterEffectLabelClass(Registry);
    RegisterLiteProgressClass(Registry);
}

}  // namespace zel
