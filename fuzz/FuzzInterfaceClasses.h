#pragma once
// The runtime scope of the interface fuzz targets, made once per process: the toolkit's scope
// (the font class and the widget classes in their start-up order) with a log that writes nothing.
#include "ui/ZelUIRuntime.h"

inline void EnsureInterfaceClasses() {
    static const zel::TZelUIRuntime runtime(zel::TZelRuntimeSetup{.Log = zel::TRuntimeLog::Discard});
}
