// The per-tick step of one person and the arrival that stands it at its zone.
#include "game/play/GamePersPos.h"

#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameArrivals.h"
#include "game/play/GameWalk.h"

namespace zel {

// Moves one person forward by a tick and settles it when its walk ends. While Walking is set,
// SetPersPos lets WalkStep carry it along the nodes and returns until that reports the end;
// ArriveAfterWalk then either runs an arrival action or puts the person at its target zone through
// StandAtTargetZone and PlacePers. A person that is not walking goes to StandingAndPoses instead,
// so one call takes one of the two branches.
void SetPersPos(const TPlay& Play, tPerson& Person, tPersonArr& Persons, std::int32_t Index,
                tZonesArr& Zones) {
    std::int32_t code = -1;
    Guarded(
        [&] {
            const TPoints& nodes = PersonNodes(Play.Game, Person);
            if (Person.Walking) {
                if (!WalkStep(Play, Person, Index, nodes)) return;
                code = Person.Action;
                ArriveAfterWalk(Play, Person, Persons, Index, Zones, nodes);
            } else {
                code = 0;
                StandingAndPoses(Play, Person, Persons, Index, Zones);
            }
        },
        [&] { return SetPersPosLine(Person, code); });
}

std::string SetPersPosLine(const tPerson& Person, std::int32_t Code) {
    return "TGame.SetPersPos (" + Person.Picture + ", ...) Ex=" + IntToStr(Code);
}

void ArriveAfterWalk(const TPlay& Play, tPerson& Person, tPersonArr& Persons, std::int32_t Index,
                     tZonesArr& Zones, const TPoints& Nodes) {
    if (HasArrivalAction(Person.Action))
        ArrivalAction(Play, Person, Persons, Index, Zones);
    else
        StandAtTargetZone(Play, Person, Zones, Nodes);
}

void StandAtTargetZone(const TPlay& Play, tPerson& Person, const tZonesArr& Zones, const TPoints& Nodes) {
    const std::int32_t zone = Play.Game.GetZoneByID(Person.TargetZone);
    // With no such zone the person keeps its CurrentNode, but it is still placed there and its
    // walk still ends.
    if (zone >= 0) {
        const TZones& target = At(Zones, zone);
        Person.CurrentNode = Person.IsRell ? target.PosRell : target.PosPers;
    }
    PlacePers(Person, Nodes);
    Person.Walking = 0;
    Person.WalkStart = 0;
}

void PlacePers(tPerson& Person, const TPoints& Nodes) {
    // A node outside the list leaves X and Y as they were.
    if (Person.CurrentNode < 0 || static_cast<std::size_t>(Person.CurrentNode) >= Nodes.size()) return;
    const TPoint& node = Nodes[static_cast<std::size_t>(Person.CurrentNode)];
    Person.X = node.X;
    Person.Y = node.Y;
}

}  // namespace zel
