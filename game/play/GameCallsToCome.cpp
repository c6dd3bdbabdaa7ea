// The calls to come: one hint per operation and run, nothing else.
#include "game/play/GameCallsToCome.h"

#include <set>

#include "core/ZelLogEngine.h"

namespace zel {

namespace {

std::set<std::string>& Hinted() {
    static std::set<std::string> lines;
    return lines;
}

void NotThereYet(std::string_view Name) { HintNotThereYet("TGame", Name); }

// A person's operation called on an empty person of no list.
template <auto Operation>
void OnNoPerson(const TPlay& Play) {
    tPerson person;
    tPersonArr persons;
    tZonesArr zones;
    Operation(Play, person, persons, -1, zones);
}

}  // namespace

void HintNotThereYet(std::string_view Owner, std::string_view Name) {
    std::string line = std::string(Owner) + "." + std::string(Name) + " - not there yet";
    if (Hinted().insert(line).second) LogHint(line);
}

void LoadVipKostums(const TPlay&, const std::string&, const std::string&) { NotThereYet("LoadVipKostums"); }
void LoadUpgrades(const TPlay&, const std::string&, const std::string&) { NotThereYet("LoadUpgrades"); }
void LoadZonesInShop(const TPlay&, const std::string&, const std::string&) { NotThereYet("LoadZonesInShop"); }
void LoadMapPoints(const TPlay&, const std::string&, const std::string&) { NotThereYet("LoadMapPoints"); }
void PreStartLevel(const TPlay&) { NotThereYet("PreStartLevel"); }
void StartLevel(const TPlay&) { NotThereYet("StartLevel"); }
void ArrivalAction(const TPlay&, tPerson&, tPersonArr&, std::int32_t, tZonesArr&) {
    NotThereYet("ArrivalAction");
}
void StandingAndPoses(const TPlay&, tPerson&, tPersonArr&, std::int32_t, tZonesArr&) {
    NotThereYet("StandingAndPoses");
}

const std::vector<TCallToCome>& CallsToCome() {
    static const std::vector<TCallToCome> kTable{
        {"LoadVipKostums", [](const TPlay& Play) { LoadVipKostums(Play, {}, {}); }},
        {"LoadUpgrades", [](const TPlay& Play) { LoadUpgrades(Play, {}, {}); }},
        {"LoadZonesInShop", [](const TPlay& Play) { LoadZonesInShop(Play, {}, {}); }},
        {"LoadMapPoints", [](const TPlay& Play) { LoadMapPoints(Play, {}, {}); }},
        {"PreStartLevel", PreStartLevel},
        {"StartLevel", StartLevel},
        {"ArrivalAction", OnNoPerson<ArrivalAction>},
        {"StandingAndPoses", OnNoPerson<StandingAndPoses>},
    };
    return kTable;
}

void ForgetCallsToComeHints() { Hinted().clear(); }

}  // namespace zel
