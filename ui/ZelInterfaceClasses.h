#pragma once
// The registration of the widget classes that an interface file may name in the "c" attribute of
// an object.

namespace zel {

class TZelClassReg;

// Registers the widget classes in their fixed order: TZelForm, TZelTabForm, TZelLabel,
// TZelCheckBox, TZelRadioButton, TZelMemo, TZelEdit, TZelSlider, TZelGrid, TZelSliderPlus,
// TZelGridPlus, TZelProgressBar, TZelRichLabel, TZelHint, TZelMoving, TZelFigure,
// TZelInterfaceEffect, TZelInterfaceEffectScript, TZelTree, TZelEffectLabel, TZelLiteProgress,
// TZelResourceStrings. The program calls it once at start-up, after the font class.
void RegisterInterfaceClasses(TZelClassReg& Registry);

}  // namespace zel
