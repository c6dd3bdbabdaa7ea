/*
 * Checks how a TZelStaticCollection keeps its objects in slots that may be empty, finds them by
 * index or by name, and copies and initialises them. Small probe classes stand in for real items:
 * their Assign and Init can be told to fail, and their Create lets a deep copy rebuild the right
 * class. Each test fills its own list through Add, which takes over the item, and then reads back
 * indexes, names and pointers. No state is shared between tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "core/Base.h"

namespace zel {
namespace {

// Probe items: a value that Assign copies, an Init that can fail and counts its calls, and an
// Assign that refuses sources with a negative value.
class TProbeItem : public TZelBaseObject {
public:
    static constexpr std::string_view StaticClassName = "TProbeItem";
    TProbeItem() { SetDefaultName(StaticClassName); }
    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override { return std::make_unique<TProbeItem>(); }
    // A null source and one of another class both end up as a null cast, while a TOtherProbe
    // passes because it derives from this class. The checks stand before the base Assign, so a
    // refused source changes nothing here. InitCalls is not copied: it counts calls on this object
    // alone.
    bool Assign(const TZelBaseObject* Source) override {
        const auto* source = dynamic_cast<const TProbeItem*>(Source);
        if (source == nullptr || source->Value < 0 || !TZelBaseObject::Assign(Source)) return false;
        Value = source->Value;
        FailInit = source->FailInit;
        return true;
    }
    bool Init() override {
        // Counted before the result is known, so a failing call shows up too.
        ++InitCalls;
        return !FailInit;
    }

    int Value = 0;
    bool FailInit = false;
    int InitCalls = 0;
};

class TOtherProbe : public TProbeItem {
public:
    static constexpr std::string_view StaticClassName = "TOtherProbe";
    // The base constructor has already named the object after TProbeItem; this call replaces that
    // name.
    TOtherProbe() { SetDefaultName(StaticClassName); }
    std::string_view ClassName() const override { return StaticClassName; }
    // Without its own override, a copy made through Create would come out as a plain TProbeItem.
    std::unique_ptr<TZelBaseObject> Create() const override { return std::make_unique<TOtherProbe>(); }
};

// Serves only the name test: 40 characters remain without the leading T, so the cut at 32 falls
// inside the class name and the suffix is lost.
class TProbeWithAClassNameLongerThanThirtyThree : public TZelBaseObject {
public:
    static constexpr std::string_view StaticClassName = "TProbeWithAClassNameLongerThanThirtyThree";
    TProbeWithAClassNameLongerThanThirtyThree() { SetDefaultName(StaticClassName); }
};

// Returns the probe type rather than the base, so a test can still set FailInit before moving the
// item into a list.
std::unique_ptr<TProbeItem> Item(const std::string& name, int value) {
    auto item = std::make_unique<TProbeItem>();
    item->SetName(name);
    item->Value = value;
    return item;
}

TEST(StaticCollectionNames, DefaultNamesAndCutting) {
    EXPECT_EQ(TZelStaticCollection().Name, "ZelStaticCollection_Default");
    EXPECT_EQ(TZelBaseObject().Name, "ZelBaseObject_Default");
    // "ProbeWithAClassNameLongerThanThirtyThree_Default" cut to 32 characters.
    EXPECT_EQ(TProbeWithAClassNameLongerThanThirtyThree().Name, "ProbeWithAClassNameLongerThanThi");
    // The virtual constructor names the new object after its own class.
    const TOtherProbe other;
    EXPECT_EQ(other.Create()->Name, "OtherProbe_Default");
    const std::unique_ptr<TProbeItem> made = CreateOfClass<TProbeItem>(other);
    // typeid on a reference to a polymorphic object gives its real class, here the derived one
    // behind a base pointer.
    const TProbeItem& madeRef = *made;
    EXPECT_EQ(typeid(madeRef), typeid(TOtherProbe));

    TZelBaseObject object;
    object.SetName("0123456789012345678901234567890123456789");
    EXPECT_EQ(object.Name, "01234567890123456789012345678901");
}

TEST(StaticCollectionLookup, ItemsByIndexAndName) {
    TZelStaticCollection list;
    // An empty slot takes an index like any other, so "abc" lands at 1.
    EXPECT_EQ(list.Add(nullptr), 0);
    EXPECT_EQ(list.Add(Item("abc", 1)), 1);
    EXPECT_EQ(list.Add(Item("ABC", 2)), 2);
    EXPECT_EQ(list.Count(), 3);
    // Case is ignored and the first match wins, so this finds "abc" at 1 and not "ABC" at 2.
    EXPECT_EQ(list.IndexOfName("ABC"), 1);
    EXPECT_EQ(list.IndexOfName("aBc"), 1);
    EXPECT_EQ(list.IndexOfName("abd"), -1);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetItem(list.Count()), nullptr);
    // Null for a slot that exists but is empty, the same answer as for an index out of range.
    EXPECT_EQ(list.GetItem(0), nullptr);
    EXPECT_EQ(list.GetItem(2)->Name, "ABC");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetItem(0), nullptr);
}

TEST(StaticCollectionForEach, VisitsFilledSlotsAndMayFreeThem) {
    TZelStaticCollection list;
    list.Add(Item("a", 1));
    list.Add(nullptr);
    list.Add(Item("b", 2));
    list.Add(Item("c", 3));
    std::vector<std::string> seen;
    bool result = true;
    // The callback reads slot->Name unchecked, which relies on ForEach passing over the empty slot
    // 1.
    list.ForEach(
        7, result,
        [&](TZelStaticCollection& owner, std::unique_ptr<TZelBaseObject>& slot, std::int32_t data, bool&) {
            EXPECT_EQ(&owner, &list);
            EXPECT_EQ(data, 7);
            seen.push_back(slot->Name);
            if (slot->Name == "a") slot.reset();
            // The null test comes first because the slot of "a" has just been freed and has no
            // name to read.
            return slot == nullptr || slot->Name != "b";  // stops after "b"
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    // Freeing empties a slot without closing the gap, so the count stays 4 and "c" stays at 3.
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetItem(0), nullptr);
    EXPECT_EQ(list.IndexOfName("c"), 3);
}

TEST(StaticCollectionNames, LookupsFollowAddsFreedSlotsAndClearing) {
    TZelStaticCollection list;
    list.Add(Item("Spark", 1));
    EXPECT_EQ(list.IndexOfName("SPARK"), 0);
    // Added after a lookup: found too; the first of two equal names wins.
    list.Add(Item("spark", 2));
    list.Add(Item("Smoke", 3));
    EXPECT_EQ(list.IndexOfName("smoke"), 2);
    EXPECT_EQ(list.IndexOfName("spark"), 0);
    // A freed slot gives the name to the next item of that name.
    bool result = true;
    list.ForEach(0, result,
                 [](TZelStaticCollection&, std::unique_ptr<TZelBaseObject>& slot, std::int32_t, bool&) {
                     // The comparison is exact, so "spark" in slot 1 survives and answers the next
                     // lookup.
                     if (slot->Name == "Spark") slot.reset();
                     return true;
                 });
    EXPECT_EQ(list.IndexOfName("Spark"), 1);
    // After clearing, the old names are gone even when as many items come back.
    list.Clear();
    // Three items, as many as there were slots before, so a lookup that noticed changes only by
    // the count would still find the old names.
    for (const char* name : {"a", "b", "c"}) list.Add(Item(name, 0));
    EXPECT_EQ(list.IndexOfName("Smoke"), -1);
    EXPECT_EQ(list.IndexOfName("C"), 2);
    EXPECT_EQ(list.IndexOfName(""), -1);
}

TEST(StaticCollectionAssign, DeepCopyKeepsEachItemsClassAndEmptySlots) {
    TZelStaticCollection source;
    source.SetName("Library");
    source.Add(Item("A", 5));
    source.Add(nullptr);
    auto b = std::make_unique<TOtherProbe>();
    b->SetName("B");
    b->Value = 9;
    source.Add(std::move(b));

    TZelStaticCollection copy;
    // Must be gone after the copy: the count is 3 below, not 4.
    copy.Add(Item("old", 1));
    ASSERT_TRUE(copy.Assign(&source));
    EXPECT_EQ(copy.Name, "Library");
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.GetItem(1), nullptr);
    const auto* a = dynamic_cast<TProbeItem*>(copy.GetItem(0));
    const auto* other = copy.GetItem(2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(typeid(*a), typeid(TProbeItem));
    EXPECT_EQ(typeid(*other), typeid(TOtherProbe));
    // Equal contents at different addresses: the items were duplicated, not shared.
    EXPECT_NE(a, source.GetItem(0));
    EXPECT_NE(other, source.GetItem(2));
    EXPECT_EQ(a->Name, "A");
    EXPECT_EQ(a->Value, 5);
    EXPECT_EQ(other->Name, "B");
    EXPECT_EQ(dynamic_cast<const TProbeItem*>(other)->Value, 9);

    // A copy of a copy is as deep: changing the copy leaves the source alone.
    dynamic_cast<TProbeItem*>(copy.GetItem(0))->Value = 77;
    EXPECT_EQ(dynamic_cast<TProbeItem*>(source.GetItem(0))->Value, 5);
}

TEST(StaticCollectionAssign, RefusedSources) {
    TZelStaticCollection list;
    list.SetName("Kept");
    list.Add(Item("x", 1));
    // A null source or one that is no collection is refused before the list is touched, so its
    // name and item remain.
    EXPECT_FALSE(list.Assign(nullptr));
    TProbeItem notACollection;
    EXPECT_FALSE(list.Assign(&notACollection));
    EXPECT_EQ(list.Name, "Kept");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.IndexOfName("x"), 0);
    EXPECT_FALSE(TZelBaseObject().Assign(nullptr));

    // An item that refuses to be copied discards the whole copy.
    TZelStaticCollection source;
    source.Add(Item("good", 1));
    source.Add(Item("bad", -1));
    // "good" can be copied, but "bad" has value -1 and its Assign returns false. Unlike the
    // refusals above, this one also costs the list its earlier item "x".
    EXPECT_FALSE(list.Assign(&source));
    EXPECT_EQ(list.Count(), 0);
}

TEST(StaticCollectionInit, StopsAtTheFirstFailingItem) {
    TZelStaticCollection list;
    list.Add(Item("first", 1));
    list.Add(nullptr);
    auto failing = Item("second", 2);
    failing->FailInit = true;
    list.Add(std::move(failing));
    list.Add(Item("third", 3));
    EXPECT_FALSE(list.Init());
    // Only for filled slots: index 1 holds null, and the cast result is used unchecked.
    auto calls = [&](int i) { return dynamic_cast<TProbeItem*>(list.GetItem(i))->InitCalls; };
    EXPECT_EQ(calls(0), 1);
    EXPECT_EQ(calls(2), 1);
    // The failure in slot 2 ended the pass, so "third" was not reached; the empty slot 1 did not
    // count as a failure.
    EXPECT_EQ(calls(3), 0);

    dynamic_cast<TProbeItem*>(list.GetItem(2))->FailInit = false;
    // Init may be called again after a failure, and now gets as far as the last item.
    EXPECT_TRUE(list.Init());
    EXPECT_EQ(calls(3), 1);
}

}  // namespace
}  // namespace zel
