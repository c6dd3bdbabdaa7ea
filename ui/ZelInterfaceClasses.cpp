/*
 * Fills the given registry by calling the widget units' register functions one after another. It
 * creates no widgets and keeps no state of its own; the sequence of calls alone fixes the order of
 * the classes.
 */
#include "ui/ZelInterfaceClasses.h"

#include "core/ZelBaseClasses.h"
#include "ui/ZelCheckBox.h"
#include "ui/ZelEdit.h"
#include "ui/ZelEffectLabel.h"
#include "ui/ZelFigure.h"
#include "ui/ZelForm.h"
#include "ui/ZelGrid.h"
#include "ui/ZelHint.h"
#include "ui/ZelInterfaceEffect.h"
#include "ui/ZelLabel.h"
#include "ui/ZelMemo.h"
#include "ui/ZelMoving.h"
#include "ui/ZelProgressBar.h"
#include "ui/ZelResourceStrings.h"
#include "ui/ZelRichLabel.h"
#include "ui/ZelSlider.h"
#include "ui/ZelTree.h"

namespace zel {

void RegisterInterfaceClasses(TZelClassReg& Registry) {
    RegisterFormClasses(Registry);
    RegisterLabelClass(Registry);
    RegisterCheckBoxClasses(Registry);
    RegisterMemoClass(Registry);
    RegisterEditClass(Registry);
    RegisterSliderClass(Registry);
    // Sliders and grids alternate here: slider, grid, slider plus, grid plus. Merging the two grid
    // calls into one would break that order.
    RegisterGridClass(Registry);
    RegisterSliderPlusClass(Registry);
    RegisterGridPlusClass(Registry);
    RegisterProgressBarClass(Registry);
    RegisterRichLabelClass(Registry);
    RegisterHintClass(Registry);
    RegisterMovingClass(Registry);
    RegisterFigureClass(Registry);
    RegisterInterfaceEffectClasses(Registry);
    RegisterTreeClass(Registry);
    RegisterEffectLabelClass(Registry);
    RegisterLiteProgressClass(Registry);
    RegisterResourceStringsClass(Registry);
}

}  // namespace zel
