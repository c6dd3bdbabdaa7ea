#pragma once
// Walks on the walk graphs: the path search, starting, planning and pausing a walk, the node list
// a person walks on and the walk step that moves a walking person on every tick. A walk's
// position is computed afresh from the time since its start, so the frame rate never changes a
// speed; segment lengths are the nodes' distances rounded halves to even, in the search and in the
// step alike.
#include <cstdint>
#include <string>

#include "core/SFunctions.h"
#include "game/play/GamePersons.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"

namespace zel {

class TGame;

// How the path search runs. Prune cuts a branch once its length reaches the best length found: a
// branch that long never gives a strictly shorter trail, so the path, the cost and the result stay
// those of the full search, found in far fewer calls. Calls, when given, counts every call.
struct TPathSearchOptions {
    bool Prune = true;
    std::int64_t* Calls = nullptr;
};

// The length of a path: the sum of its entries' lengths. A node outside Nodes raises EZelError.
std::int64_t PathLengthOf(const TPoints& Path, const TPoints& Nodes);

// The depth-first search over trails (no edge twice) from Node to Target: Best receives the
// shortest trail that touches every node of Required (ties keep the first found, edges taken in
// index order), Cost its length; Current and Used are the branch walked so far (empty at the
// start, as Best). A trail ends at the target: none goes through it and comes back. Cost is
// written only when a trail reaches the target. True when this call or a deeper one found one.
bool GetPathGo(TPoints& Best, TPoints& Current, TIntegers& Used, std::int32_t Node, std::int32_t Target,
               std::int32_t& Cost, const TWalkGraph& WalkGraph, const TIntegers& Required,
               const TPathSearchOptions& Options = {});

// Starts a walk now + Delay along the shortest path of WalkGraph from FromNode to ToNode: Path,
// PathLength (kept when there is no path), WalkStart, ToNode, ArrivalScript, Walking, TargetZone,
// Graph (0 street, 1 shop) and Action. The person is not moved here: the walk step places it.
void MovePers(const TPlay& Play, tPerson& Person, std::int32_t FromNode, std::int32_t ToNode,
              std::int32_t TargetZone, const TWalkGraph& WalkGraph, std::int32_t Graph, std::int32_t Action,
              const TIntegers& RequiredNodes, const std::string& ArrivalScript, std::int32_t Delay);

// Plans a walk that the customer tick starts once WalkStart has passed: the same search and
// fields, with NextTargetZone and FreeZoneOnStart; Walking and TargetZone stay.
void WillMovePers(const TPlay& Play, tPerson& Person, std::int32_t FromNode, std::int32_t ToNode,
                  std::int32_t NextTargetZone, const TWalkGraph& WalkGraph, std::int32_t Graph,
                  std::int32_t Action, std::int32_t Delay, std::int32_t FreeZoneOnStart,
                  const TIntegers& RequiredNodes, const std::string& ArrivalScript);

// Freezes the person's walk for Ms milliseconds from now; a walk that has not started yet is not
// held.
void PausePers(const TPlay& Play, tPerson& Person, std::int32_t Ms);

// The node list the person walks and stands on at this tick: the mini-game's in the mini-game
// and while the editor edits it; else by the person's graph, the demo's lists in the demo, the
// light walk's for the heroine on the shop graph until the working day has begun.
const TPoints& PersonNodes(const TGame& Game, const tPerson& Person);

// The walk step of a walking person (Index in its list, -1 for the heroine and the cleaner) on
// Nodes: the pause, the distance walked, the lift, the door, the position, the direction, the
// walking frame and the following effect. True when the walk is over (the distance has reached
// PathLength): the arrival comes next, and nothing else of the step ran.
bool WalkStep(const TPlay& Play, tPerson& Person, std::int32_t Index, const TPoints& Nodes);

// The lift of the sixth boutique, asked for by walkers near the end of their walks: it has no
// effect.
void LiftAction(const TPlay& Play, std::int32_t Action, std::int32_t PersonIndex);

// The heroine and the cleaners of every hire level.
bool IsWorker(const tPerson& Person);

// The effect in "Coins" that follows the person moves with it; one that is gone is forgotten.
void MoveFollowingEffect(const TPlay& Play, tPerson& Person);

// The person as the trace names it: "rell", "cleaner", or its index in the persons (or the demo's
// persons); "-" for any other figure.
std::string PersonTraceName(const TGame& Game, const tPerson& Person);

}  // namespace zel
