/*
 * Checks how the engine keeps named lists of running effects, where an instance is a copy of a
 * registered effect's pristine copy. The fixture registers two effects that move a one-pixel
 * particle along a path, loads its picture, and prepares a black surface T and an empty list L.
 * The tests then add, update, draw, re-resource, re-script and delete instances by name or index.
 * Results are read from the engine's log, the order of names in a list, the pixels of T and the
 * particle positions. Take() empties the log, so a check of it covers the calls made since the
 * previous Take().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ZelSurfaceEngine.h"
#include "tests/render/EffectEngineFixture.h"

namespace zel {
namespace {

using testing::FlatPng;
using testing::OneParticleSystem;
using testing::PathEffect;
using testing::TRGB;
using testing_fx::ExpectVector;
using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;

const TRGB kWhite{255, 255, 255};
const TRGB kBlack{0, 0, 0};

class EffectListsTest : public testing::EffectEngineTest {
protected:
    void SetUp() override {
        // A one-pixel particle following the path, and an effect whose lifetime is 50 ms.
        Register("efDot.xml", PathEffect(OneParticleSystem("S", "dot.png")));
        Register("efShort.xml",
                 PathEffect(OneParticleSystem("S", "dot.png"), R"(Name="Short" Lifetime="0.05")"));
        Put("dot.png", FlatPng(1, 1, kWhite));
        // The effects must be registered and dot.png written before this call, because it loads
        // the pictures that the registered effects name from the folder.
        engine_->CreateSurfacesForAllEffects(Dir().string());
        // T starts black so that the white dot shows at exactly the pixel where the particle was
        // drawn.
        Make("T", 120, 20, kBlack);
        engine_->AddEffectList("L");
        // Drops the lines logged by the setup, so a test's first Take() holds what that test
        // caused.
        Take();
    }
    // Looks up the function by its name FPath inside this one effect. The reference points into E,
    // so a change made through it alters E's own path and leaves copies made earlier as they were.
    static TZelPiecewiseFunc& Path(TZelParticleEffect& E) {
        auto* path = dynamic_cast<TZelPiecewiseFunc*>(E.GetFunction(E.IndexOfFunction("FPath")));
        EXPECT_NE(path, nullptr);
        return *path;
    }
    // Gives the effect's path a new script, as game code sends an object elsewhere.
    static void Rescript(TZelParticleEffect& E, const std::string& Script) {
        // Reset leaves the path without points, a state the broken-instance test below relies on;
        // SetScript then fills it from the new text.
        Path(E).Reset();
        Path(E).SetScript(Script);
    }
};

TEST_F(EffectListsTest, ListsAreMadeOnceAndDeletedByName) {
    engine_->AddEffectList("Coins");
    engine_->AddEffectList("Coins");
    engine_->AddEffectList("Hearts");
    EXPECT_EQ(Take(), (Lines{" TZelSurfaceEngine.AddEffectList(Coins) - Done",
                             "Warning! TZelSurfaceEngine.AddEffectList (Coins) - List alredy exist",
                             " TZelSurfaceEngine.AddEffectList(Hearts) - Done"}));
    // Three lists, not four: L from SetUp, then Coins and Hearts, since the repeated Coins added
    // nothing. That puts Coins at index 1.
    ASSERT_EQ(engine_->EffectLists.size(), 3u);
    EXPECT_EQ(engine_->GetEffectListIndex("Coins"), 1);
    // List names are compared with case.
    EXPECT_EQ(engine_->GetEffectListIndex("coins"), -1);

    // This instance shows further down that a list keeps its contents when another list is
    // deleted.
    engine_->AddEffectToList("C1", "Coins", "efDot.xml", 0, 0, 0);
    // The last list takes the place of the deleted one.
    engine_->DeleteEffectList("L");
    engine_->DeleteEffectList("L");
    EXPECT_EQ(Take(),
              (Lines{" TZelSurfaceEngine.DeleteEffectList(L) - Done",
                     "Warning! TZelSurfaceEngine.DeleteEffectList(L) - Effect List does not exists!"}));
    // The order went from L, Coins, Hearts to Hearts, Coins. An index obtained before a deletion
    // may therefore mean another list afterwards and has to be looked up again.
    EXPECT_EQ(engine_->GetEffectListIndex("Hearts"), 0);
    EXPECT_EQ(engine_->GetEffectListIndex("Coins"), 1);
    EXPECT_EQ(ListNames("Coins"), Names{"C1"});
}

TEST_F(EffectListsTest, AnInstanceIsAFreshCopyOfThePristineCopy) {
    engine_->AddEffectToList("A", "L", "efDot.xml", 100, 7, 3);
    TZelParticleEffect& a = Instance("A", "L");
    EXPECT_EQ(a.Template, &Pristine("efDot.xml"));
    EXPECT_EQ(a.SourceName, "efDot.xml");
    // The time passed in becomes both the start and the current time, so the instance begins with
    // no time elapsed.
    EXPECT_EQ(a.StartTime, 100u);
    EXPECT_EQ(a.CurrentTime, 100u);
    EXPECT_FLOAT_EQ(a.X, 7);
    EXPECT_FLOAT_EQ(a.Y, 3);
    // The copy is already initialised: its particle exists before the first update.
    EXPECT_EQ(a.GetSystem(0)->GetParticleCount(), 1);
    // Different system objects show a deep copy, so updating the instance cannot move anything in
    // the pristine copy.
    EXPECT_NE(a.GetSystem(0), Pristine("efDot.xml").GetSystem(0));

    // The checks run in this order: the list, the instance name, the template.
    engine_->AddEffectToList("A", "None", "efNone.xml", 0, 0, 0);
    engine_->AddEffectToList("A", "L", "efNone.xml", 0, 0, 0);
    engine_->AddEffectToList("B", "L", "efNone.xml", 0, 0, 0);
    EXPECT_EQ(Take(),
              (Lines{"Warning! TZelSurfaceEngine.AddEffectToList(A,None,efNone.xml,...) - Effect List does "
                     "not exists!",
                     "Warning! TZelSurfaceEngine.AddEffectToList(A,L,efNone.xml,...) - Effect with such name "
                     "already exists!",
                     "Warning! TZelSurfaceEngine.AddEffectToList(B,L,efNone.xml,...) - Effect Template does "
                     "not exists!"}));
    EXPECT_EQ(ListNames("L"), Names{"A"});

    // A missing instance gives a null result without a log line, while a missing list gives null
    // and a warning.
    EXPECT_EQ(engine_->GetEffectFromList("B", "L"), nullptr);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine_->GetEffectFromList("A", "None"), nullptr);
    EXPECT_EQ(Take(),
              Lines{"Warning! TZelSurfaceEngine.GetEffectFromList(A,None) - Effect List does not exists!"});
}

TEST_F(EffectListsTest, InstancesWaitUntilAFrameTimePassesTheirStart) {
    engine_->AddEffectToList("Now", "L", "efDot.xml", 200, 0, 5);
    // Told to finish at its first update: it stays while the frame time equals its start.
    Instance("Now", "L").SetLifetime(0);
    engine_->AddEffectToList("Later", "L", "efDot.xml", 1000, 10, 5);

    // The frame time 200 equals Now's start, and drawing needs a later time, so T stays black.
    engine_->DrawEffectList("L", "T", 200, 0, 0);
    EXPECT_EQ(PixelAt(Get("T"), 0, 5), kBlack);
    engine_->UpdateEffectList("L", 200);
    EXPECT_EQ(ListNames("L"), (Names{"Now", "Later"}));

    // 201 is past Now's start of 200 but not past Later's 1000, so one dot appears and the other
    // does not.
    engine_->DrawEffectList("L", "T", 201, 0, 0);
    EXPECT_EQ(PixelAt(Get("T"), 0, 5), kWhite);
    EXPECT_EQ(PixelAt(Get("T"), 10, 5), kBlack);
    // This is the first update that reaches Now, so its zero lifetime takes effect and it leaves
    // the list.
    engine_->UpdateEffectList("L", 201);
    EXPECT_EQ(ListNames("L"), Names{"Later"});
    // An instance that has not begun keeps its start as the current time instead of taking the
    // frame time 201.
    EXPECT_EQ(Instance("Later", "L").CurrentTime, 1000u);

    // The list's offsets add to the instances' own.
    engine_->DrawEffectList("L", "T", 1001, 2, 1);
    EXPECT_EQ(PixelAt(Get("T"), 12, 6), kWhite);
    EXPECT_TRUE(Take().empty());

    engine_->UpdateEffectList("None", 0);
    engine_->DrawEffectList("None", "T", 0, 0, 0);
    engine_->DrawEffectList("L", "None", 0, 0, 0);
    EXPECT_EQ(Take(),
              (Lines{"Warning! TZelSurfaceEngine.UpdateEffectList(None,..) - Effect List does not exists!",
                     "Warning! TZelSurfaceEngine.DrawEffectList(None,T,...) - Effect List does not exists!",
                     "Warning! TZelSurfaceEngine.DrawEffectList(L,None,...) - Surface does not exists!"}));
}

TEST_F(EffectListsTest, FinishedInstancesLeaveAndTheLastTakesTheirPlace) {
    engine_->AddEffectToList("A", "L", "efShort.xml", 0, 0, 0);
    engine_->AddEffectToList("B", "L", "efDot.xml", 0, 0, 0);
    engine_->AddEffectToList("C", "L", "efDot.xml", 0, 0, 0);
    engine_->UpdateEffectList("L", 40);
    EXPECT_EQ(ListNames("L"), (Names{"A", "B", "C"}));
    // At 40 ms efShort was within its 50 ms lifetime; at 50 ms it is finished. A leaves index 0
    // and C, the last, moves there, while B keeps index 1.
    engine_->UpdateEffectList("L", 50);
    EXPECT_EQ(ListNames("L"), (Names{"C", "B"}));
    // B was updated in the same call that removed A.
    EXPECT_EQ(Instance("B", "L").CurrentTime, 50u);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EffectListsTest, InstancesAreDeletedByNameAndByIndex) {
    for (const char* name : {"A", "B", "C", "D"}) engine_->AddEffectToList(name, "L", "efDot.xml", 0, 0, 0);
    engine_->DeleteEffectFromList("A", "L");
    EXPECT_EQ(ListNames("L"), (Names{"D", "B", "C"}));
    // One lookup is enough here because no list is added or deleted in the rest of the test.
    const int list = engine_->GetEffectListIndex("L");
    EXPECT_EQ(engine_->GetEffectIndexInList("B", list), 1);
    // Index 1 of D, B, C is B. C moves from index 2 into the gap, which leaves D, C.
    engine_->DeleteEffectFromListByIndex(1, list);
    EXPECT_EQ(ListNames("L"), (Names{"D", "C"}));
    // The last one goes without a move; indexes outside the lists change nothing.
    engine_->DeleteEffectFromListByIndex(1, list);
    // Tries one past the last instance, a negative instance index, one past the last list and a
    // negative list index. The pair type is deduced from the first element, so the others can be
    // plain braces.
    for (const auto& [index, listIndex] : {std::pair{1, list}, {-1, list}, {0, list + 1}, {0, -1}})
        engine_->DeleteEffectFromListByIndex(index, listIndex);
    EXPECT_EQ(ListNames("L"), Names{"D"});
    EXPECT_EQ(engine_->GetEffectIndexInList("D", list + 1), -1);
    EXPECT_TRUE(Take().empty());

    engine_->DeleteEffectFromList("D", "None");
    engine_->DeleteEffectFromList("A", "L");
    engine_->SetPositionForEffectFromList("D", "None", 1, 1);
    engine_->SetPositionForEffectFromList("A", "L", 1, 1);
    EXPECT_EQ(
        Take(),
        (Lines{
            "Warning! TZelSurfaceEngine.DeleteEffectFromList(D,None) - Effect List does not exists!",
            "Warning! TZelSurfaceEngine.DeleteEffectFromList(A,L) - Effect does not exists in Effect List!",
            "Warning! TZelSurfaceEngine.SetPositionForEffectFromList(D,None,...) - Effect List does not "
            "exists!",
            "Warning! TZelSurfaceEngine.SetPositionForEffectFromList(A,L,...) - Effect does not exists in "
            "Effect List!"}));
    engine_->SetPositionForEffectFromList("D", "L", 30, -4);
    EXPECT_FLOAT_EQ(Instance("D", "L").X, 30);
    EXPECT_FLOAT_EQ(Instance("D", "L").Y, -4);
}

TEST_F(EffectListsTest, KeyedResourcesAreSetFromTheTemplateOnly) {
    Register("efKeyed.xml", PathEffect(OneParticleSystem("Keyed", "%Picture;a.png") +
                                       OneParticleSystem("Plain", "dot.png")));
    // These surfaces are made directly in the engine, because SetUp loaded pictures before
    // efKeyed.xml was registered.
    Make("a.png", 1, 1, {1, 2, 3});
    Make("b.png", 1, 1, {4, 5, 6});
    engine_->AddEffectToList("I", "L", "efKeyed.xml", 0, 0, 0);
    TZelParticleEffect& i = Instance("I", "L");
    // A fresh copy keeps its keyed resource: that system draws nothing until its key is set.
    EXPECT_EQ(ResourceOf(i, 0), "%Picture;a.png");
    engine_->DrawEffectList("L", "T", 1, 0, 0);
    // The log reads "%Picture;" in a message as a placeholder and writes "%Picture" for it.
    EXPECT_EQ(Take(), Lines{"Warning! DrawEffectToSurface surface %Picturea.png not exist. EffName=I"});

    // The key matches the "%Picture;" part of system 0's template name. System 1's template name
    // has no key, so it keeps dot.png.
    engine_->SetResourceForEffectFromList("I", "L", "Picture", "b.png");
    EXPECT_EQ(ResourceOf(i, 0), "b.png");
    EXPECT_EQ(ResourceOf(i, 1), "dot.png");
    // Again with the same key: the template's keyed name is read, not the name set before.
    engine_->SetResourceForEffectFromList("I", "L", "Picture", "a.png");
    EXPECT_EQ(ResourceOf(i, 0), "a.png");
    // "Picture1" does not occur in "%Picture;a.png", so nothing is substituted and the earlier
    // a.png stays.
    engine_->SetResourceForEffectFromList("I", "L", "Picture1", "b.png");
    EXPECT_EQ(ResourceOf(i, 0), "a.png");
    // The substitution writes to the instance alone. The pristine copy must keep its key, or later
    // substitutions would find nothing to match.
    EXPECT_EQ(ResourceOf(Pristine("efKeyed.xml"), 0), "%Picture;a.png");
    // Both systems find their pictures now.
    engine_->DrawEffectList("L", "T", 1, 0, 0);
    EXPECT_TRUE(Take().empty());

    engine_->SetResourceForEffectFromList("I", "None", "Picture", "b.png");
    engine_->SetResourceForEffectFromList("J", "L", "Picture", "b.png");
    EXPECT_EQ(Take(),
              (Lines{"Warning! TZelSurfaceEngine.SetResourceForEffectFromList(I,None,Picture,b.png) - Effect "
                     "List does not exists!",
                     "Warning! TZelSurfaceEngine.SetResourceForEffectFromList(J,L,Picture,b.png) - Effect "
                     "does not exists in Effect List!"}));
}

TEST_F(EffectListsTest, ReScriptingMovesOnlyThatInstance) {
    engine_->AddEffectToList("A", "L", "efDot.xml", 0, 0, 0);
    engine_->AddEffectToList("B", "L", "efDot.xml", 0, 0, 0);
    TZelParticleEffect& pristine = Pristine("efDot.xml");
    // A is re-scripted after it was added, so its particle takes the new path at the next update.
    // At 500 ms it is halfway along: 40 of 80 down, while B is at 50 of 100 across.
    Rescript(Instance("A", "L"), "Path (0,0) -- (0,80);");
    engine_->UpdateEffectList("L", 500);
    ExpectVector(FirstPosition(Instance("A", "L")), TVector{0, 40, 0});
    ExpectVector(FirstPosition(Instance("B", "L")), TVector{50, 0, 0});
    TVector onPath;
    Path(pristine).Evaluate(500, onPath);
    ExpectVector(onPath, TVector{50, 0, 0});

    // Re-scripting the pristine copy changes the instances made afterwards only.
    Rescript(pristine, "Path (0,0) -- (0,-20);");
    // C starts at time 0 although the list has already been updated to 500, so the update to 1000
    // brings it to the end of the new path in one step.
    engine_->AddEffectToList("C", "L", "efDot.xml", 0, 0, 0);
    engine_->UpdateEffectList("L", 1000);
    ExpectVector(FirstPosition(Instance("C", "L")), TVector{0, -20, 0});
    ExpectVector(FirstPosition(Instance("B", "L")), TVector{100, 0, 0});
    ExpectVector(FirstPosition(Instance("A", "L")), TVector{0, 80, 0});
    // The registry entry it was copied from keeps its own path.
    TZelParticleEffect& entry =
        *engine_->Effects[static_cast<std::size_t>(engine_->GetEffectIndex("efDot.xml"))];
    Path(entry).Evaluate(1000, onPath);
    ExpectVector(onPath, TVector{100, 0, 0});
}

TEST_F(EffectListsTest, OneFailingInstanceNeverStopsTheList) {
    // The path's first point follows a child morph, so a path without points cannot be updated.
    const std::string functions =
        testing::kPathFunctions +
        R"(<Function Name="FOff" Dim="2" Type="constant"><Value>(5,5)</Value></Function>)";
    const std::string morphs =
        R"(<Morph Name="MOff" Dim="2"><Functions><Function Name="FOff"/></Functions></Morph>
        <Morph Name="MPath" Dim="2"><Functions><Function Name="FPath"/></Functions>
        <Properties><Property Name="FPath.P[1]">MOff</Property></Properties></Morph>)";
    Register("efLinked.xml", testing::EffectText(functions, morphs, testing::kPathTemplate,
                                                 OneParticleSystem("S", "dot.png")));
    engine_->AddEffectToList("Broken", "L", "efLinked.xml", 0, 0, 0);
    engine_->AddEffectToList("Short", "L", "efShort.xml", 0, 0, 0);
    // Fine comes from the same template as Broken but keeps its points, so the failure belongs to
    // one instance and not to the effect.
    engine_->AddEffectToList("Fine", "L", "efLinked.xml", 0, 0, 0);
    // Takes the points away from this instance's path while its first point is still linked to
    // MOff, which makes its update fail.
    Path(Instance("Broken", "L")).Reset();
    Take();

    engine_->UpdateEffectList("L", 500);
    EXPECT_EQ(Take(), Lines{"ERROR !!! TZelSurfaceEngine.UpdateEffectList(L) ex=2 TemplateEff="});
    // The instances after the broken one were updated, and the sweep ran.
    EXPECT_EQ(ListNames("L"), (Names{"Broken", "Fine"}));
    EXPECT_EQ(Instance("Fine", "L").CurrentTime, 500u);
}

}  // namespace
}  // namespace zel
