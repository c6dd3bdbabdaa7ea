// The game object's lookups and its current lists.
#include "game/play/Game.h"

#include <string>

#include "core/ZelLogEngine.h"

namespace zel {

namespace {

// The index of the first entry whose key equals Key, -1 when none.
template <class TList, class TKey, class TField>
std::int32_t FirstIndex(const TList& List, const TKey& Key, TField Field) {
    // The scan runs in list order and stops at the first match, so of two entries with the same
    // key the earlier one wins. Field is a pointer to member, which lets one template search
    // records with different key fields.
    for (std::size_t i = 0; i < List.size(); ++i)
        if (List[i].*Field == Key) return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace

std::int32_t TGame::FindPersTypeByName(std::string_view ID) const {
    return FirstIndex(Catalogue.PersonTypes, ID, &TPersonType::ID);
}

std::int32_t TGame::FindKostumsTypeByName(std::string_view ID) const {
    return FirstIndex(Catalogue.Kostums, ID, &TKostum::ID);
}

std::int32_t TGame::FindIconByName(std::string_view Name) const {
    return FirstIndex(Catalogue.Icons, Name, &TIcon::Name);
}

std::int32_t TGame::FindPriceByZoneID(std::int32_t ZoneID) const {
    const std::int32_t found = FirstIndex(Catalogue.ZonePrices, ZoneID, &TZonePrice::ZoneID);
    // Index 0 is a real hit, so the test is >= 0; only -1 falls through to the log.
    if (found >= 0) return found;
    LogError("TGame.FindPriceByZoneID(" + std::to_string(ZoneID) + ") not found price");
    // A miss returns the same 0 as a match on the first entry; only the log line tells them apart.
    return 0;
}

// The index fits only the list current at the call; once GameState enters or leaves PlayDemo, look
// it up again.
std::int32_t TGame::GetZoneByID(std::int32_t ID) const { return FirstIndex(CurrentZones(), ID, &TZones::ID); }

const tZonesArr& TGame::CurrentZones() const {
    return Shell.GameState == TGameState::PlayDemo ? Demo.DemoZones : Scene.Zones;
}

tZonesArr& TGame::CurrentZones() {
    // Must choose as the const overload does, because GetZoneByID searches through that one and
    // its index is used here.
    return Shell.GameState == TGameState::PlayDemo ? Demo.DemoZones : Scene.Zones;
}

const TWalkGraph& TGame::CurrentGraph(TWalkGraphKind Kind) const {
    const bool demo = Shell.GameState == TGameState::PlayDemo;
    switch (Kind) {
        case TWalkGraphKind::Rell:
            return demo ? Demo.DemoRellGraph : Scene.RellGraph;
        case TWalkGraphKind::Out:
            return demo ? Demo.DemoOutGraph : Scene.OutGraph;
        case TWalkGraphKind::In:
            return demo ? Demo.DemoInGraph : Scene.InGraph;
        case TWalkGraphKind::Sofit:
            // Leaves the switch for the shop's light graph below, whatever demo says.
            break;
    }
    return Scene.SofitGraph;
}

}  // namespace zel
