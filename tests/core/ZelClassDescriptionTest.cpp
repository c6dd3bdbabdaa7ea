/*
 * Exercises run-time class descriptions and the dropping of links to dying objects. The shape
 * classes each share one static description, filled by a builder with properties, setters and a
 * step to run after creation, while the window probe builds its own per instance. The tests reach
 * properties and methods by name through those descriptions. The fixture then fills an engine with
 * objects that link to each other, removes them in several ways, and judges the order from what
 * the destructors and the engine's hook recorded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "core/ZelGuard.h"
#include "tests/core/CapturedLog.h"

namespace zel {
namespace {

// A widget-like class whose width default must go through the derived class's setter.
class TShape : public TZelObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
    virtual void SetWidth(std::int32_t Value) { Width = Value; }
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Links to another object of the engine, dropped when it goes.
    const TZelObject* Partner = nullptr;
    // Not owned; null means that nothing is recorded. The list must outlive each object that
    // points to it, since the destructor writes there.
    std::vector<std::string>* Obituary = nullptr;
    void ForgetObject(const TZelObject* Dying) override {
        TZelObject::ForgetObject(Dying);
        if (Partner == Dying) Partner = nullptr;
    }
    // Reads the partner's name, so a link not dropped in time would touch freed memory here. The
    // arrow in a record such as "A->C" shows that the link was still set at death.
    ~TShape() override {
        // Whatever a dying object can still reach must be alive.
        if (Obituary) Obituary->push_back(Name() + (Partner ? "->" + Partner->Name() : std::string()));
    }
};

class TWideShape : public TShape {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
    void SetWidth(std::int32_t Value) override { Width = Value * 2; }
    std::int32_t Depth = 0;
};

const TZelClassInfo& TShape::StaticClass() {
    static const TZelClassInfo info = TZelClassBuilder<TShape, TZelObject>("TShape")
                                          .Property("Width", &TShape::Width, &TShape::SetWidth)
                                          .Property("Height", &TShape::Height)
                                          .Creatable()
                                          .AfterCreate([](TShape& s) { s.SetWidth(5); })
                                          .Build();
    return info;
}

const TZelClassInfo& TWideShape::StaticClass() {
    // "height" differs from the base's "Height" in case only and is bound to Depth, so it shadows
    // the inherited property. It is added after "Depth", yet the walk lists it earlier, in the
    // base's place.
    static const TZelClassInfo info = TZelClassBuilder<TWideShape, TShape>("TWideShape")
                                          .Property("Depth", &TWideShape::Depth)
                                          .Property("height", &TWideShape::Depth)
                                          .Creatable()
                                          .AfterCreate([](TWideShape& s) { s.SetWidth(5); })
                                          .Build();
    return info;
}

std::vector<std::string> WalkNames(const TZelClassInfo& Class) {
    std::vector<std::string> names;
    for (const TZelPropInfo* p : Class.PublishedProperties()) names.push_back(p->Name());
    return names;
}

TEST(ZelClassDescription, WalkIsBaseFirstWithShadowedNamesInTheirFirstPlace) {
    EXPECT_EQ(WalkNames(TShape::StaticClass()),
              (std::vector<std::string>{"ParentName", "Name", "Tag", "Width", "Height"}));
    EXPECT_EQ(WalkNames(TWideShape::StaticClass()),
              (std::vector<std::string>{"ParentName", "Name", "Tag", "Width", "height", "Depth"}));
    // The shadowing entry is the one the walk gives.
    TWideShape wide;
    // The name is compared with its case, so if the walk gave the base's "Height", nothing would
    // be set and Depth would stay 0.
    for (const TZelPropInfo* p : TWideShape::StaticClass().PublishedProperties())
        if (p->Name() == "height") p->SetText(wide, "7");
    EXPECT_EQ(wide.Depth, 7);
    EXPECT_EQ(wide.Height, 0);
}

TEST(ZelClassDescription, CreateRunsThePostConstructionStepThroughTheOverride) {
    const std::unique_ptr<TZelObject> shape = TShape::StaticClass().Create();
    const std::unique_ptr<TZelObject> wide = TWideShape::StaticClass().Create();
    EXPECT_EQ(dynamic_cast<TShape&>(*shape).Width, 5);
    EXPECT_EQ(dynamic_cast<TShape&>(*wide).Width, 10);
    // A write by name reaches the override too.
    wide->SetPropText("WIDTH", "4");
    EXPECT_EQ(dynamic_cast<TShape&>(*wide).Width, 8);
}

TEST(ZelClassDescription, ExactAndDescendingClassTests) {
    TShape shape;
    TWideShape wide;
    EXPECT_TRUE(IsExactly(&shape, TShape::StaticClass()));
    EXPECT_FALSE(IsExactly(&wide, TShape::StaticClass()));
    EXPECT_TRUE(Is(&wide, TShape::StaticClass()));
    EXPECT_TRUE(Is(&wide, TZelObject::StaticClass()));
    EXPECT_FALSE(Is(&shape, TWideShape::StaticClass()));
    EXPECT_FALSE(Is(nullptr, TShape::StaticClass()));
    EXPECT_FALSE(IsExactly(nullptr, TShape::StaticClass()));
}

// An object whose handlers are known only at run time, like the game window's.
class TWindowProbe : public TZelObject {
public:
    explicit TWindowProbe(std::vector<std::string> Handlers) {
        TZelClassBuilder<TWindowProbe, TZelObject> builder("TWindowProbe");
        // Each callable keeps its own copy of the name, because Handlers is gone once the
        // constructor has returned.
        for (const std::string& name : Handlers)
            builder.Method(name, [name](TWindowProbe& w) { w.Calls.push_back(name); });
        // The description exists only from here on, so ClassInfo() must not be called earlier in
        // construction.
        info_ = std::make_unique<TZelClassInfo>(builder.Build());
    }
    const TZelClassInfo& ClassInfo() const override { return *info_; }
    std::vector<std::string> Calls;

private:
    std::unique_ptr<TZelClassInfo> info_;
};

TEST(ZelClassDescription, RunTimeDescriptionPublishesCallables) {
    TWindowProbe window({"WTitle_BPlay_MouseUp", "AddLogoMouseUp"});
    window.MethodAddress("wtitle_bplay_mouseup")->Call(window);
    window.MethodAddress("AddLogoMouseUp")->Call(window);
    EXPECT_EQ(window.Calls, (std::vector<std::string>{"WTitle_BPlay_MouseUp", "AddLogoMouseUp"}));
    EXPECT_EQ(window.MethodAddress("Other"), nullptr);
    EXPECT_EQ(window.ClassInfo().Base(), &TZelObject::StaticClass());
}

TEST(ZelClassDescription, BuildRefusesDuplicatesAndNullAccessors) {
    using B = TZelClassBuilder<TShape, TZelObject>;
    // Each case runs a whole chain, so the exception may come from the refused step or from
    // Build(). Names that differ only in case, such as "Width" and "WIDTH", count as duplicates.
    const std::vector<std::function<void()>> refused = {
        [] { B("T").Property("Width", &TShape::Width).Property("WIDTH", &TShape::Height).Build(); },
        [] { B("T").Method("Go", [](TShape&) {}).Method("go", [](TShape&) {}).Build(); },
        [] {
            B("T")
                .Property("Width", &TShape::Width, static_cast<void (TShape::*)(std::int32_t)>(nullptr))
                .Build();
        },
        [] { B("T").Property("Width", static_cast<std::int32_t TShape::*>(nullptr)).Build(); },
        [] { B("T").Method("Go", std::function<void(TShape&)>()).Build(); },
        [] { B("T").Method("Go", static_cast<void (*)(TShape&)>(nullptr)).Build(); },
        [] { B("T").AfterCreate(std::function<void(TShape&)>()).Build(); },
    };
    for (std::size_t i = 0; i < refused.size(); ++i) EXPECT_THROW(refused[i](), EZelError) << "case " << i;
    // A property and a method may share a name; a base's name may be published again.
    EXPECT_NO_THROW(B("T").Property("Go", &TShape::Width).Method("Go", [](TShape&) {}).Build());
    EXPECT_NO_THROW(B("T").Property("Name", &TShape::Width).Build());
}

class ZelEngineForget : public ::testing::Test {
protected:
    // Objects A, B, C where B and C link to A and A links to C.
    void Fill(std::vector<std::string>* Obituary) {
        for (const char* name : {"A", "B", "C"}) {
            auto shape = std::make_unique<TShape>();
            shape->SetName(name);
            shape->SetEngine(&engine_);
            shape->Obituary = Obituary;
            engine_.AddObject(std::move(shape));
        }
        // Links are set once all three are in, because Shape() looks them up in the engine. A and
        // C point at each other, so whichever of them goes first, the other holds a link to it.
        Shape("B").Partner = &Shape("A");
        Shape("C").Partner = &Shape("A");
        Shape("A").Partner = &Shape("C");
    }
    // Only for names the engine holds, since the result is dereferenced; an object of another
    // class makes the cast throw.
    TShape& Shape(const char* Name) { return dynamic_cast<TShape&>(*engine_.GetObjectByName(Name)); }

    // Records the engine's own hook.
    class TRecordingEngine : public TZelEngine {
    public:
        // Clears while this class is still whole: in the base destructor a virtual call would no
        // longer reach the override below, and Forgotten would be gone.
        ~TRecordingEngine() override { Clear(); }
        void ForgetObject(const TZelObject* Dying) override { Forgotten.push_back(Dying->Name()); }
        std::vector<std::string> Forgotten;
    };

    testing::CapturedLog log_;
    // Declared after log_, so it is destroyed first and the log capture still stands while the
    // remaining objects are freed.
    TRecordingEngine engine_;
};

TEST_F(ZelEngineForget, EveryWayOutDropsTheLinks) {
    std::vector<std::string> obituary;
    Fill(&obituary);
    // A goes first. Its own link to C is still set, as C lives on, hence "A->C"; the links from B
    // and C to A are dropped.
    engine_.DeleteObject(0);
    EXPECT_EQ(obituary, (std::vector<std::string>{"A->C"}));
    EXPECT_EQ(Shape("B").Partner, nullptr);
    EXPECT_EQ(Shape("C").Partner, nullptr);
    engine_.DeleteObjectByName("C");
    EXPECT_EQ(engine_.Forgotten, (std::vector<std::string>{"A", "C"}));

    // Clear: every object forgets the others before any is freed.
    engine_.Clear();
    EXPECT_EQ(obituary.back(), "B");
    obituary.clear();
    Fill(&obituary);
    engine_.Forgotten.clear();
    engine_.Clear();
    // No arrows here: had the objects been forgotten and freed one at a time, A would have been
    // recorded as "A->C".
    EXPECT_EQ(obituary, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(engine_.Forgotten, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(ZelEngineForget, ConstLookupGivesAConstObject) {
    Fill(nullptr);
    const TZelEngine& view = engine_;
    const TZelObject* found = view.GetObjectByName("B");
    EXPECT_EQ(found, engine_.GetObjectByName("B"));
    EXPECT_EQ(view.GetObjectByName("Z"), nullptr);
}

}  // namespace
}  // namespace zel
