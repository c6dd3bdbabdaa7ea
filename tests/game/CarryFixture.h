#pragma once
// Test support: the second boutique's floor with the player's hands. Stations the profile owns
// beyond the start (with their effect lists), seated customers measured as their picture is, and
// presses and releases at points of the floor.
#include <cstdint>
#include <initializer_list>

#include "game/play/FloorDrop.h"
#include "game/play/FloorInput.h"
#include "tests/game/FloorFixture.h"

#if defined(ZEL_GAME_INSTALL_LOOSE)

namespace zel::testing {

struct TCarryFloor : TFloorFixture {
    TCarryFloor() : TFloorFixture(2, 42) {}

    // The stations of those IDs are owned, with their effect lists.
    void Own(std::initializer_list<std::int32_t> IDs) {
        for (const std::int32_t id : IDs) {
            Zone(id).Active = 1;
            Zone(id).EffectList = "ZonesEffectList_" + IntToStr(ZoneIndex(id));
            Host.Effects().AddList(Zone(id).EffectList);
        }
    }
    tPerson& P(std::int32_t Index) { return Persons()[static_cast<std::size_t>(Index)]; }
    // A customer of M1 sitting on the seat with the wish Wish, its picture 60 x 120.
    std::int32_t Seated(std::int32_t SeatID, tZoneTypes Wish) {
        const std::int32_t c = AddCustomer("M1");
        Seat(c, SeatID);
        P(c).Wish = Wish;
        P(c).PictureWidth = 60;
        P(c).PictureHeight = 120;
        return c;
    }
    // The middle of the customer's body.
    TPoint Body(std::int32_t Index) {
        const TSize size = Game.Catalogue.PersonTypes[static_cast<std::size_t>(P(Index).TypeIndex)].Size;
        return {P(Index).X, P(Index).Y - size.Height / 2};
    }
    void Down(TPoint At) {
        Host.Mouse = At;
        LeftMouseDownInGame(Play());
    }
    void Up() { LeftUpInGame(Play()); }
    void Click(TPoint At) {
        Down(At);
        Up();
    }
    // Where the pointer puts the carried picture over the station.
    TPoint DropPoint(std::int32_t ID) {
        const TRect& r = Zone(ID).ClickRect;
        return {(r.Left + r.Right) / 2 - 25, (r.Top + r.Bottom) / 2 - 25};
    }
};

}  // namespace zel::testing

#endif
