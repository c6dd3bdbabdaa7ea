#include "ui/ZelInterfaceClasses.h"

#include "core/ZelBaseClasses.h"
#include "ui/ZelCheckBox.h"
#include "ui/ZelFigure.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEffect.h"
#include "ui/ZelLabel.h"
#include "ui/ZelMoving.h"
#include "ui/ZelProgressBar.h"
#include "ui/ZelResourceStrings.h"

namespace zel {

void RegisterInterfaceClasses(TZelClassReg& Registry) {
    // The classes not built yet join in their places as they are built.
    Registry.RegisterClass(TZelForm::StaticClass());
    Registry.RegisterClass(TZelTabForm::StaticClass());
    Registry.RegisterClass(TZelLabel::StaticClass());
    Registry.RegisterClass(TZelCheckBox::StaticClass());
    Registry.RegisterClass(TZelRadioButton::StaticClass());
    // TZelMemo, TZelEdit, TZelSlider, TZelGrid, TZelSliderPlus, TZelGridPlus
    Registry.RegisterClass(TZelProgressBar::StaticClass());
    // TZelRichLabel, TZelHint
    RegisterMovingClass(Registry);
    RegisterFigureClass(Registry);
    RegisterInterfaceEffectClasses(Registry);
    // TZelTree, TZelEffectLabel
    Registry.RegisterClass(TZelLiteProgress::StaticClass());
    RegisterResourceStringsClass(Registry);
}

}  // namespace zel
