#pragma once
// The one set-up of the widget tests: the renderer's runtime scope with its log in memory (so the
// font class is registered), stand-in classes of a test, then every widget class in its start-up
// order, and a host engine with the test font. Classes of a test itself are registered after them
// with Register.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "render/ZelRenderRuntime.h"
#include "tests/core/CapturedLog.h"
#include "tests/ui/FakeHost.h"
#include "tests/ui/TestFonts.h"
#include "ui/ZelInterfaceClasses.h"

namespace zel::testing {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : UiFixture({}) {}
    // StandIns go in right after the font class, before the widget classes: a stand-in named like
    // a widget class is then the one that lookups by that name find.
    explicit UiFixture(std::initializer_list<const TZelClassInfo*> StandIns) {
        TZelClassReg& registry = log_.Runtime().Classes();
        for (const TZelClassInfo* standIn : StandIns) registry.RegisterClass(*standIn);
        RegisterInterfaceClasses(registry);
        AddTestFont(host_.Fonts);
    }
    ~UiFixture() override {
        host_.Clear();
        host_.Fonts.Clear();
    }

    // A class of a test, registered after the widget classes.
    static void Register(const TZelClassInfo& Class) { GlobalClassReg()->RegisterClass(Class); }

    TWidgetGraphic& Graphic() { return *host_.GraphicFake; }

    TCapturedLogIn<TZelRenderRuntime> log_;
    TFakeHost host_;
};

}  // namespace zel::testing
