#pragma once
// The one global set-up of the widget tests: the captured log, the class registry with the font
// and widget classes in their start-up order, and a host engine with the test font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "render/ZelFont.h"
#include "tests/core/CapturedLog.h"
#include "tests/ui/FakeHost.h"
#include "tests/ui/TestFonts.h"
#include "ui/ZelForm.h"

namespace zel::testing {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        TZelClassReg& registry = CreateGlobalClassReg();
        RegisterFontClasses(registry);
        RegisterFormClasses(registry);
        AddTestFont(host_.Fonts);
    }
    ~UiFixture() override {
        host_.Clear();
        host_.Fonts.Clear();
        FreeGlobalClassReg();
    }

    // A class of a test, registered after the widget classes.
    static void Register(const TZelClassInfo& Class) { GlobalClassReg()->RegisterClass(Class); }

    TWidgetGraphic& Graphic() { return *host_.GraphicFake; }

    CapturedLog log_;
    TFakeHost host_;
};

}  // namespace zel::testing
