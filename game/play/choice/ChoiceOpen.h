#pragma once
// The opening of an item-choice window: the candidates of every part of the served customer's item
// (and of a pair partner's), the wanted sets, the scaled picture copies the windows draw, the
// window chosen by the station's kind and the player's choice-game variant, flown in from the
// station; then the screen state Select. The scoring and the OK handlers: ChoiceResult.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/play/GamePersons.h"
#include "game/play/GameRecords.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

// The choice windows and the shop window's black bar under them.
inline constexpr std::string_view kSelectOutfits = "WSelectOutfits";
inline constexpr std::string_view kSelectOutfits2 = "WSelectOutfits2";
inline constexpr std::string_view kSelectHat = "WSelectHat";
inline constexpr std::string_view kSelectFootWears = "WSelectFootWears";
inline constexpr std::string_view kSelectFoot = "WSelectFoot";
inline constexpr std::string_view kBlackBar = "WGame_TFStandart_FBlackBar";

// The item category (TKostum::Type) served at a station of that kind; 0 for a kind without
// candidates (the make-up station and every kind that is not an item station).
std::int32_t SelectCategory(tZoneTypes Type);
// The entry of TPlayer::MiniGames that chooses that kind's window; -1 for none.
std::int32_t SelectGroup(tZoneTypes Type);
// The window of that kind at choice-game variant Variant (0 browse, 1 podium, 2 carousel), or the
// demo's window while a demo runs; empty for a kind or a variant without one.
std::string_view SelectWindowFor(tZoneTypes Type, std::int32_t Variant, bool Demo);
// The carousel's picture at a station of that kind.
std::string_view CarouselPicture(tZoneTypes Type);

// Opens the choice window for customer PersonIndex of Persons, served at zone ZoneIndex of Zones,
// and sets the state Select. A kind without candidates opens no window but still sets Select.
// Failure "TGame.ShowSelect (<customer's picture>, <station's picture>) ex=<stage>": the work
// before it stays done and the state is not changed.
void ShowSelect(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones, std::int32_t PersonIndex,
                std::int32_t ZoneIndex);

// Draws Person's wanted set from Candidates, the lists made for that person from costume Kostum:
// one equal entry per part, a draw below the number of part 0's candidates; PickTime one 0 per
// part. Failure "TGame.GeneratePersSelect".
void GeneratePersSelect(const TPlay& Play, tPerson& Person, std::int32_t Kostum,
                        const TSelectKostumsList& Candidates);

// The carousel's strip starts now, its five pick buttons hidden. Failure "TGame.FillFootWears".
void FillFootWears(const TPlay& Play);

// The opening's path script that flies a window in from the middle of the station's picture.
std::string SelectOpeningPath(const TZones& Zone);

}  // namespace zel
