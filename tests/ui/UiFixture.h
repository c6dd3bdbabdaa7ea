#pragma once
// The one global set-up of the widget tests: the captured log, the class registry with the font
// and widget classes in their start-up order, and a host engine with the test font. Classes of a
// test itself are registered after them with Register.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "render/ZelFont.h"
#include "tests/core/CapturedLog.h"
#include "tests/ui/FakeHost.h"
#include "tests/ui/TestFonts.h"
#include "ui/ZelCheckBox.h"
#include "ui/ZelEdit.h"
#include "ui/ZelForm.h"
#include "ui/ZelLabel.h"
#include "ui/ZelMemo.h"
#include "ui/ZelProgressBar.h"

namespace zel::testing {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : UiFixture({}) {}
    // StandIns go in right after the font class, before the widget classes: a stand-in named like
    // a widget class is then the one that lookups by that name find.
    explicit UiFixture(std::initializer_list<const TZelClassInfo*> StandIns) {
        TZelClassReg& registry = CreateGlobalClassReg();
        RegisterFontClasses(registry);
        for (const TZelClassInfo* standIn : StandIns) registry.RegisterClass(*standIn);
        // The widget classes built so far, in their start-up order.
        RegisterFormClasses(registry);
        RegisterLabelClass(registry);
        RegisterCheckBoxClasses(registry);
        RegisterMemoClass(registry);
        RegisterEditClass(registry);
        RegisterProgressBarClass(registry);
        RegisterLiteProgressClass(registry);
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
