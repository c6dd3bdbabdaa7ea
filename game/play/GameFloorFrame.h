#pragma once
// The shop floor's frame: the depth order in which customers, stations and the workers are drawn
// over one another, the decoration pictures, the shop door and the sixth boutique's balloon.
// Every routine draws by picture name through the host; a picture that was never loaded is
// skipped by the surface engine with its warning.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/play/Game.h"
#include "game/play/Play.h"

namespace zel {

// The kind of an entry of the scene's depth lists.
enum TSceneKind : std::int32_t {
    skCustomer = 0,
    skZone = 1,
    skHeroine = 2,
    skCleaner = 3,
    skDemoHeroine = 4,  // also the entry of the customer carried at the mouse
};

// What is subtracted from the bottom of a zone's picture to give the zone's depth key.
std::int32_t ZoneDepthOffset(tZoneTypes Type);

// Sorts Keys ascending by exchanges: for each position i, each later position j in turn, the
// entries are exchanged when key j is strictly smaller than key i. Every list of Together (of the
// length of Keys) is permuted with them. Of equal keys, the order is the one these exchanges give.
void ExchangeSort(TIntegers& Keys, std::initializer_list<TIntegers*> Together);

// Builds the depth lists of the game object: the customers by their feet, and the scene's entries
// (customers, zones, the heroine or the demo's heroine, the hired cleaner, the customer carried at
// the mouse). Writes "TGame.CreateSortPersByY" on failure.
void CreateSortPersByY(const TPlay& Play, const tPersonArr& Persons, const tZonesArr& Zones);

// The depth-ordered pass over customers, zones, heroine and cleaner onto Surface.
void DrawPersonsAndZones(const TPlay& Play, const std::string& Surface, tPersonArr& Persons,
                         tZonesArr& Zones);

// The decoration pictures in list order.
void DrawPictures(const TPlay& Play, const std::string& Surface, const PicturesArr& Pictures);

// How far the door stands open now: the opening in pixels (D) and the wings' shift (E, F).
struct TDoorOpening {
    std::int32_t D = 0;
    std::int32_t E = 0;
    std::int32_t F = 0;
};
// The door's opening at Now, its opening and closing taking DoorMs each (above 0).
TDoorOpening DoorOpeningAt(const TGame& Game, TTick Now, std::int32_t DoorMs);
// The frame picture of the door of Episode opened by D pixels; empty for an episode whose door is
// two wings or that has no door.
std::string DoorFramePicture(std::int32_t Episode, std::int32_t D);

// The shop door with its open and closed overlays. An episode outside 1 to 6, whose door takes no
// time, draws no door.
void DrawDoor(const TPlay& Play, const std::string& Surface);

// The balloon and its overlay, in the sixth boutique only.
void DrawLift(const TPlay& Play, const std::string& Surface);

// The unlit shop's overlays are not drawn: nothing.
void DrawShadow(const TPlay& Play, const std::string& Surface);

// The door, then the decoration pictures when the episode asks for the door first
// (BeforePicture); otherwise the pictures, then the door.
void DrawDoorAndPictures(const TPlay& Play, const std::string& Surface);

}  // namespace zel
