// The one list of the person indexes that the game object stores beside its lists.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "game/play/Game.h"

namespace zel {
namespace {

// The number of fields of an aggregate: the most initialisers that brace it. Counted so that a
// field added to a group that holds person indexes stops the build here until it is looked at.
struct TAnyField {
    template <class T>
    operator T() const;
};

template <class T, class... TFields>
constexpr std::size_t FieldCount() {
    if constexpr (requires { T{TFields{}..., TAnyField{}}; })
        return FieldCount<T, TFields..., TAnyField>();
    else
        return sizeof...(TFields);
}

// The groups that hold person indexes, with their field counts. A new field: when it holds the
// index of a person, visit it in ForEachPersonIndex; then count it here.
static_assert(FieldCount<TGameCarrying>() == 8, "TGameCarrying gained a field");
static_assert(FieldCount<TGameFloor>() == 19, "TGameFloor gained a field");
// DemoDragPers1 and DemoDragPers2 index the demo's own customers, which no removal from the shop's
// list renumbers.
static_assert(FieldCount<TGameDemo>() == 26, "TGameDemo gained a field");

TEST(PersonIndexes, EveryStoredIndexIsVisitedOnceUnderItsName) {
    TGame game;
    std::vector<std::string> names;
    std::int32_t next = 100;
    ForEachPersonIndex(game, [&](std::string_view Name, std::int32_t& Index) {
        EXPECT_EQ(Index, -1) << Name << " starts as none";
        names.emplace_back(Name);
        Index = next++;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"DragPers1", "DragPers2", "DragPers3", "SelectPerson",
                                               "SelectPartner", "DemoSelectPerson"}));
    // Each name is the field it stands for.
    EXPECT_EQ(game.Carrying.DragPers1, 100);
    EXPECT_EQ(game.Carrying.DragPers2, 101);
    EXPECT_EQ(game.Carrying.DragPers3, 102);
    EXPECT_EQ(game.Floor.SelectPerson, 103);
    EXPECT_EQ(game.Floor.SelectPartner, 104);
    EXPECT_EQ(game.Demo.DemoSelectPerson, 105);
    // The zone indexes beside them are left alone.
    EXPECT_EQ(game.Floor.SelectZone, 0);
    EXPECT_EQ(game.Demo.DemoSelectZone, -1);
    EXPECT_EQ(game.Floor.Kamera.DragZone, -1);
}

// The door's users and the lift's passengers are visited entry by entry, under their list's name.
TEST(PersonIndexes, EveryEntryOfTheDoorAndTheLiftIsVisited) {
    TGame game;
    game.Floor.DoorUsers = {4, -1};
    game.Floor.LiftQueue = {7};
    std::vector<std::string> names;
    ForEachPersonIndex(game, [&](std::string_view Name, std::int32_t& Index) {
        names.emplace_back(Name);
        Index += 10;
    });
    EXPECT_EQ(std::vector<std::string>(names.begin() + 6, names.end()),
              (std::vector<std::string>{"DoorUsers", "DoorUsers", "LiftQueue"}));
    EXPECT_EQ(game.Floor.DoorUsers, (TIntegers{14, 9}));
    EXPECT_EQ(game.Floor.LiftQueue, (TIntegers{17}));
}

}  // namespace
}  // namespace zel
