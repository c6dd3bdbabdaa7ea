#pragma once
// What decides a service's outcome in an item-choice window: the score of the candidates shown
// against the customer's wish, with the labels of the window, and the closing of the service by
// the windows' OK: hearts, effects and voice by the score, the price on the bill, the served wish
// counted, the customer (and a pair partner) into the station, the heroine on to her next job.
#include <cstdint>
#include <string_view>

#include "game/play/GamePersons.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

// The result kinds of a choice: some parts right, all, none, none with a partial payment
// (jewellery only); and their scores.
enum TChoiceResult : std::int32_t { crSome = 1, crAll = 2, crNone = 3, crPartial = 4 };
std::int32_t ChoiceScore(TChoiceResult Kind);

// The kind of a choice of Parts parts of which Right are right: all right is crAll, none crNone
// (a choice without parts too), else crSome; jewellery with none right draws one of crNone,
// crPartial and crSome instead.
TChoiceResult ChoiceKind(std::int32_t Right, std::int32_t Parts, bool Jewellery);

// Scores the served customer's shown candidates (TGame.SelectPerson at TGame.SelectZone, the
// demo's in PlayDemo) into its SelectScore and lays the shown pictures, the silhouette or hand,
// the emotion and the payment frame into the window's labels. A station kind without a choice
// window scores and writes no label. Failure "TGame.ChangeSelectKostums".
void ChangeSelectKostums(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones);

// The OK buttons that close a service; the podium's OK is the booth's.
enum class TSelectOk : std::uint8_t { Outfits, Hat, FootWears, Foot };
// The handler's name as its failure line writes it ("TZelGameEngine.WSelectHat_BOk_MouseUp").
std::string_view SelectOkHandler(TSelectOk Window);

// Closes the service of the open window by its OK. Failure: the handler's name; the steps before
// the failure stay done.
void SelectOk(const TPlay& Play, TSelectOk Window);

}  // namespace zel
