#pragma once
// The interface engine under test: the class registry in its start-up order (the font class, the
// widget classes, then the probe widgets of the engine tests), a recording drawing interface and
// a recording sound interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "tests/core/CapturedLog.h"
#include "tests/ui/FakeHost.h"
#include "tests/ui/RecordingGraphic.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel::testing {

// A widget that records the input it receives and queues its mouse scripts as labels do: the
// mouse-down script on a press inside it, the mouse-up script on a release inside it.
class TEngineButton : public TZelFocusedObject {
public:
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TEngineButton, TZelFocusedObject>("TEngineButton").Creatable().Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void KeyDown(TZelObject*, std::uint16_t&, TShiftState) override { Received.push_back("key"); }
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override {
        TZelFocusedObject::MouseDown(Sender, Button, Shift, X, Y);
        Received.push_back("down");
        if (HitTest(X, Y)) QueueScript(OnMouseDown, SoundMouseDown);
    }
    void MouseMove(TZelObject*, TShiftState, std::int32_t, std::int32_t) override {
        Received.push_back("move");
    }
    void MouseUp(TZelObject*, TMouseButton, TShiftState, std::int32_t X, std::int32_t Y) override {
        Received.push_back("up");
        if (HitTest(X, Y)) QueueScript(OnMouseUp, SoundMouseUp);
    }
    void MouseWheel(TZelObject*, TShiftState, std::int32_t, TPoint, bool&) override {
        Received.push_back("wheel");
    }

    std::vector<std::string> Received;
};

// A widget linked to other widgets by name, as labels are to their sources: writing Source links
// this widget to that one, and writing a widget's Caption copies it to every widget linked to it.
class TEngineLink : public TZelInterfaceObject {
public:
    static const TZelClassInfo& StaticClass() {
        static const TZelClassInfo info =
            TZelClassBuilder<TEngineLink, TZelInterfaceObject>("TEngineLink")
                .Property("Caption", &TEngineLink::Caption, &TEngineLink::SetCaption)
                .Property("Source", &TEngineLink::SourceName, &TEngineLink::SetSource)
                .Creatable()
                .Build();
        return info;
    }
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void SetCaption(const std::string& Value) {
        Caption = Value;
        for (TEngineLink* destination : Destinations) destination->Caption = Value;
    }
    void SetSource(const std::string& Value) {
        SourceName = Value;
        Source = GetEngine() ? dynamic_cast<TEngineLink*>(GetEngine()->GetObjectByName(Value)) : nullptr;
        if (Source) Source->Destinations.push_back(this);
    }
    void ForgetObject(const TZelObject* Dying) override {
        TZelInterfaceObject::ForgetObject(Dying);
        std::erase(Destinations, Dying);
        if (Source == Dying) Source = nullptr;
    }

    std::string Caption;
    std::string SourceName;
    TEngineLink* Source = nullptr;
    std::vector<TEngineLink*> Destinations;
};

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        // The program's start-up order, then the probe widgets.
        TZelClassReg& registry = log.Runtime().Classes();
        registry.RegisterClass(TEngineButton::StaticClass());
        registry.RegisterClass(TEngineLink::StaticClass());
        engine.SetGraphic(graphic);
        engine.SetMusic(music);
    }
    ~EngineFixture() override { engine.Clear(); }

    template <class T = TZelForm>
    T& Add(const std::string& Name, const std::string& ClassName = "TZelForm",
           const std::string& ParentName = "") {
        const int index = engine.AddObject(Name, ParentName, ClassName);
        EXPECT_GE(index, 0) << Name;
        return dynamic_cast<T&>(*engine.Objects().at(static_cast<std::size_t>(index)));
    }
    template <class T = TZelForm>
    T& Get(const std::string& Name) {
        TZelObject* object = engine.GetObjectByName(Name);
        EXPECT_NE(object, nullptr) << Name;
        return dynamic_cast<T&>(*object);
    }
    // Resolves parents, children and focus lists, as loading does.
    void Link() {
        engine.SetParents();
        for (const auto& object : engine.Objects())
            if (auto* form = dynamic_cast<TZelForm*>(object.get())) form->CollectChildren();
        for (const auto& object : engine.Objects())
            if (auto* form = dynamic_cast<TZelForm*>(object.get())) form->BuildFocusList();
    }
    // A visible-sized form with a button child covering it.
    TEngineButton& FormWithButton(const std::string& Form, const std::string& Script,
                                  const std::string& Sound = "") {
        TZelForm& form = Add(Form);
        form.SetWidth(100);
        form.SetHeight(100);
        TEngineButton& button = Add<TEngineButton>(Form + "_B", "TEngineButton", Form);
        button.SetWidth(100);
        button.SetHeight(100);
        button.SetVisible(true);
        button.OnMouseUp = Script;
        button.SoundMouseUp = Sound;
        return button;
    }
    void Click(std::int32_t X = 10, std::int32_t Y = 10) {
        engine.MouseDown(nullptr, mbLeft, ssLeft, X, Y);
        engine.MouseUp(nullptr, mbLeft, 0, X, Y);
    }
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const TZelForm* form : engine.ModalList()) names.push_back(form->Name());
        return names;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& object : engine.Objects()) names.push_back(object->Name());
        return names;
    }
    // The log's lines of one kind, each run of identical lines as one.
    static std::vector<std::string> Distinct(std::vector<std::string> Lines) {
        Lines.erase(std::unique(Lines.begin(), Lines.end()), Lines.end());
        return Lines;
    }

    // The lines logged since Mark was taken from Lines.
    static std::vector<std::string> Since(const std::vector<std::string>& Lines, std::size_t Mark) {
        return {Lines.begin() + static_cast<std::ptrdiff_t>(std::min(Mark, Lines.size())), Lines.end()};
    }

    TCapturedLogIn<TZelUIRuntime> log;
    std::shared_ptr<TWidgetGraphic> graphic = std::make_shared<TWidgetGraphic>();
    std::shared_ptr<TFakeMusic> music = std::make_shared<TFakeMusic>();
    TZelInterfaceEngine engine;
};

inline std::string Fixture(const std::string& Name) { return std::string(ZEL_FIXTURES_DIR) + "/ui/" + Name; }

}  // namespace zel::testing
