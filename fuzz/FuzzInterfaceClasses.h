#pragma once
// The class registry of the interface fuzz targets, made once per process: the font class and the
// widget classes in their start-up order.
#include "core/ZelBaseClasses.h"
#include "render/ZelFont.h"
#include "ui/ZelInterfaceClasses.h"

inline void EnsureInterfaceClasses() {
    if (zel::GlobalClassReg()) return;
    zel::TZelClassReg& registry = zel::CreateGlobalClassReg();
    zel::RegisterFontClasses(registry);
    zel::RegisterInterfaceClasses(registry);
}
