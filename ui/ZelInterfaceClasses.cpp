#include "ui/ZelInterfaceClasses.h"

#include "core/ZelBaseClasses.h"
#include "ui/ZelCheckBox.h"
#include "ui/ZelEdit.h"
#include "ui/ZelForm.h"
#include "ui/ZelLabel.h"
#include "ui/ZelMemo.h"
#include "ui/ZelProgressBar.h"

namespace zel {

void RegisterInterfaceClasses(TZelClassReg& Registry) {
    // The classes not built yet join in their places as they are built.
    Registry.RegisterClass(TZelForm::StaticClass());
    Registry.RegisterClass(TZelTabForm::StaticClass());
    Registry.RegisterClass(TZelLabel::StaticClass());
    Registry.RegisterClass(TZelCheckBox::StaticClass());
    Registry.RegisterClass(TZelRadioButton::StaticClass());
    Registry.RegisterClass(TZelMemo::StaticClass());
    Registry.RegisterClass(TZelEdit::StaticClass());
    // TZelSlider, TZelGrid, TZelSliderPlus, TZelGridPlus
    Registry.RegisterClass(TZelProgressBar::StaticClass());
    // TZelRichLabel, TZelHint, TZelMoving, TZelFigure, TZelInterfaceEffect,
    // TZelInterfaceEffectScript, TZelTree, TZelEffectLabel
    Registry.RegisterClass(TZelLiteProgress::StaticClass());
    // TZelResourceStrings
}

}  // namespace zel
