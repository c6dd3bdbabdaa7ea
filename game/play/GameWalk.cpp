// The path search, the walks and the walk step.
#include "game/play/GameWalk.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTrace.h"

namespace zel {

namespace {

// The heroine's walking upgrades: 30 % faster for each.
constexpr std::int32_t kWalkUpgrade1 = 111;
constexpr std::int32_t kWalkUpgrade2 = 112;
constexpr double kWalkUpgradeGain = 0.3;
// The boutique with the lift, and how near the end of a walk the lift is asked for.
constexpr std::int32_t kLiftEpisode = 6;
constexpr double kLiftNear = 50;
// How near the end of a walk the door opens: in pixels, and in shares of the walk for the cleaners.
constexpr double kDoorNear = 100;
constexpr double kDoorShareCleaner = 0.9;
constexpr double kDoorShareCleanerOO = 0.7;
// The walking speeds a type of speed 0 walks with.
constexpr std::int32_t kFallbackSpeed = 150;
constexpr std::int32_t kFallbackAnimeH = 9;
constexpr std::int32_t kFallbackAnimeV = 8;
// The walking directions.
constexpr std::int32_t kRight = 1;
constexpr std::int32_t kLeft = 2;
constexpr std::int32_t kDown = 3;
constexpr std::int32_t kUp = 4;

// An entry is a pair of node indexes, not a position: X is the node left and Y the node reached.
// At checks both against Nodes.
std::int64_t SegmentLength(const TPoint& Entry, const TPoints& Nodes) {
    return PointDistance(At(Nodes, Entry.X), At(Nodes, Entry.Y));
}

// The same for the pruning, which must not raise where the search itself would not: a node
// outside the list counts 0, which only prunes less.
std::int64_t SegmentLengthOrZero(const TPoint& Entry, const TPoints& Nodes) {
    const auto inside = [&](std::int32_t Node) {
        return Node >= 0 && static_cast<std::size_t>(Node) < Nodes.size();
    };
    if (!inside(Entry.X) || !inside(Entry.Y)) return 0;
    return PointDistance(Nodes[static_cast<std::size_t>(Entry.X)], Nodes[static_cast<std::size_t>(Entry.Y)]);
}

// Every node of Required is the first or second node of an entry of Path.
bool TouchesAll(const TPoints& Path, const TIntegers& Required) {
    // An empty Required passes for every path, even an empty one, so a search whose start is its
    // target succeeds at once.
    return std::all_of(Required.begin(), Required.end(), [&](std::int32_t Node) {
        return std::any_of(Path.begin(), Path.end(),
                           [&](const TPoint& Entry) { return Entry.X == Node || Entry.Y == Node; });
    });
}

// What one search carries beside the Part's arguments: the options and, for the pruning, the
// length of the branch and that of the best trail found (-1 while none is).
struct TSearch {
    const TWalkGraph& WalkGraph;
    const TIntegers& Required;
    const TPathSearchOptions& Options;
    // Shared by the whole recursion, so a trail found in one branch shortens the search in all
    // later ones.
    std::int64_t BestLength = -1;
};

// Backtracking: each call stands at Node, tries every unused edge there, adds it to Current and
// Used, recurses from its far end and takes it off again. Best and Cost belong to the caller and
// are shared by all depths; CurrentLength is the length of Current, kept up just when pruning is
// on.
bool Search(TSearch& S, TPoints& Best, TPoints& Current, TIntegers& Used, std::int32_t Node,
            std::int32_t Target, std::int32_t& Cost, std::int64_t CurrentLength) {
    if (S.Options.Calls) ++*S.Options.Calls;
    bool found = false;
    return Guarded(
        [&] {
            const TPoints& nodes = S.WalkGraph.Points;
            if (Node == Target) {
                // A trail that reaches the target without the required nodes is dropped here and
                // not carried further, so Best and Cost stay as they were.
                if (!TouchesAll(Current, S.Required)) return false;
                const std::int64_t length = PathLengthOf(Current, nodes);
                // An empty Best means that none is found yet. When the start is the target,
                // Current is empty too: Best stays empty, Cost becomes 0 and the result is still
                // true, so an empty path alone does not mean failure.
                if (Best.empty()) {
                    Best = Current;
                    Cost = ClampToInt32(length);
                } else {
                    const std::int64_t best = PathLengthOf(Best, nodes);
                    if (length < best) {
                        Best = Current;
                        Cost = ClampToInt32(length);
                    } else {
                        Cost = ClampToInt32(best);
                    }
                }
                S.BestLength = Cost;
                return true;
            }
            const TPoints& edges = S.WalkGraph.Lines;
            for (std::size_t i = 0; i < edges.size(); ++i) {
                const auto index = static_cast<std::int32_t>(i);
                // Used holds edge indexes, so a node may be passed twice but an edge may not,
                // which also bounds the depth of the recursion by the number of edges.
                if (IntegersContain(index, Used)) continue;
                const TPoint& edge = edges[i];
                TPoint entry;
                // Edges can be walked both ways. The entry is turned so that its Y is the far end,
                // which the recursion and the walk step rely on.
                if (edge.X == Node)
                    entry = edge;
                else if (edge.Y == Node)
                    entry = TPoint{edge.Y, edge.X};
                else
                    continue;
                std::int64_t length = 0;
                if (S.Options.Prune) {
                    length = CurrentLength + SegmentLengthOrZero(entry, nodes);
                    // Lengths are not negative, so a branch can only grow. With a best of 300 and
                    // a branch of 250, an edge of 60 gives 310 and is skipped. Equal length is cut
                    // as well, because only a strictly shorter trail replaces Best.
                    if (S.BestLength >= 0 && length >= S.BestLength) continue;
                }
                Current.push_back(entry);
                Used.push_back(index);
                if (Search(S, Best, Current, Used, entry.Y, Target, Cost, length)) found = true;
                // Both lists must be as they were before the next edge is tried. The index stands
                // in Used once, as the test above kept duplicates out.
                Current.pop_back();
                Used.erase(std::find(Used.begin(), Used.end(), index));
            }
            return found;
        },
        [&] { return "TGame.GetPathGo (" + IntToStr(Node) + ", " + IntToStr(Target) + ")"; }, found);
}

// The search of a walk into the person's Path and PathLength, and the fields that a started and a
// planned walk both store.
void PrepareWalk(const TPlay& Play, tPerson& Person, std::int32_t FromNode, std::int32_t ToNode,
                 const TWalkGraph& WalkGraph, std::int32_t Graph, std::int32_t Action,
                 const TIntegers& RequiredNodes, const std::string& ArrivalScript, std::int32_t Delay) {
    // The search treats a filled Best as a rival to beat, so the old path has to go first or a
    // shorter old walk would survive.
    Person.Path.clear();
    TPoints current;
    TIntegers used;
    GetPathGo(Person.Path, current, used, FromNode, ToNode, Person.PathLength, WalkGraph, RequiredNodes);
    // A positive Delay puts the start in the future.
    Person.WalkStart = AddTicks(Play.Host.Time().FrameTick(), Delay);
    Person.ToNode = ToNode;
    Person.ArrivalScript = ArrivalScript;
    Person.Graph = Graph;
    Person.Action = Action;
    // Arms the end line of the new walk; TraceWalkEnd sets the flag again.
    Person.WalkEndTraced = 0;
}

void TraceWalkStart(const TPlay& Play, const tPerson& Person, std::int32_t FromNode, std::int32_t Zone) {
    IGameTrace* trace = Play.Host.Trace();
    // Tested before the fields are built, as they cost several strings that TraceEvent would throw
    // away.
    if (!trace || !trace->TraceOn()) return;
    const TGame& game = Play.Game;
    TraceEvent(trace, Play.Host.Time().FrameTick(), game, "walk-start",
               {{"pers", PersonTraceName(game, Person)},
                {"graph", IntToStr(Person.Graph)},
                {"from", IntToStr(FromNode)},
                {"to", IntToStr(Person.ToNode)},
                {"zone", IntToStr(Zone)},
                {"action", IntToStr(Person.Action)},
                {"length", IntToStr(Person.PathLength)},
                {"start", DayMsText(Person.WalkStart, game)}});
}

void TraceWalkEnd(const TPlay& Play, tPerson& Person, TTick Now) {
    // The walk step reports the end on every call until the arrival changes the walk, so the flag
    // keeps the trace to one line per walk.
    if (Person.WalkEndTraced) return;
    Person.WalkEndTraced = 1;
    const TGame& game = Play.Game;
    TraceEvent(Play.Host.Trace(), Now, game, "walk-end",
               {{"pers", PersonTraceName(game, Person)},
                {"node", IntToStr(Person.ToNode)},
                {"zone", IntToStr(Person.TargetZone)},
                {"action", IntToStr(Person.Action)}});
}

// The walking speeds of a type, a zero speed replaced by the fallback with one warning per type.
struct TWalkSpeeds {
    std::int32_t Speed = 0;   // pixels per second
    std::int32_t AnimeH = 0;  // pixels per walking frame, sideways
    std::int32_t AnimeV = 0;  // and up or down
};

// Works on a copy, so the catalogue keeps its zeros. A Speed of 0 would leave a walker at its
// first node for good, and a frame width of 0 would be a divisor in the walk step. As this runs on
// every step, WalkWarnedTypes remembers the type IDs already warned about.
TWalkSpeeds WalkSpeeds(TGame& Game, const TPersonType& Type) {
    TWalkSpeeds speeds{Type.Speed, Type.SpeedAnimeH, Type.SpeedAnimeV};
    std::string replaced;
    const auto fallBack = [&](std::int32_t& Value, std::int32_t Fallback, const char* Name) {
        if (Value != 0) return;
        Value = Fallback;
        replaced += (replaced.empty() ? " " : ", ") + std::string(Name) + "=0 taken as " + IntToStr(Fallback);
    };
    fallBack(speeds.Speed, kFallbackSpeed, "Speed");
    fallBack(speeds.AnimeH, kFallbackAnimeH, "SpeedAnimeH");
    fallBack(speeds.AnimeV, kFallbackAnimeV, "SpeedAnimeV");
    TStrings& warned = Game.Catalogue.WalkWarnedTypes;
    if (!replaced.empty() && std::find(warned.begin(), warned.end(), Type.ID) == warned.end()) {
        warned.push_back(Type.ID);
        LogWarning("TGame.SetPersPos (" + Type.ID + ")" + replaced);
    }
    return speeds;
}

// The door opens near the end of a walk into or out of the shop.
bool DoorWanted(const TGame& Game, const tPerson& Person, double D) {
    const double left = Person.PathLength - D;
    // The walk step returns at the end of the walk before it asks for the door, so PathLength is
    // above D and not 0 here.
    const double share = D / Person.PathLength;
    if (Person.Action == kActionEnter) {
        if (left < kDoorNear && (Person.IsRell || !Game.Timers.ShopClosed)) return true;
        // The cleaners' shares hold even while the shop is closed. On a walk of 2000 pixels the
        // door opens past 1800, or past 1400 for IsCharladyOO, well before the last 100 pixels.
        if (share > kDoorShareCleaner && (Person.IsCharlady || Person.IsCharladyO)) return true;
        if (share > kDoorShareCleanerOO && Person.IsCharladyOO) return true;
    }
    return Person.Action == kActionLeave && left < kDoorNear;
}

// The direction of a segment, the later rules overriding the earlier ones; |dx| = |dy| is
// sideways.
std::int32_t SegmentDirection(std::int64_t Dx, std::int64_t Dy, std::int32_t Direction) {
    const std::int64_t ax = Dx < 0 ? -Dx : Dx, ay = Dy < 0 ? -Dy : Dy;
    // For Dx = -30 and Dy = 40 the first rule says left and the third then says down, as 30 is
    // less than 40. With both 0 the old direction stays.
    if (Dx < 0) Direction = kLeft;
    if (Dx > 0) Direction = kRight;
    if (Dy > 0 && ax < ay) Direction = kDown;
    if (Dy < 0 && ax < ay) Direction = kUp;
    return Direction;
}

}  // namespace

bool IsWorker(const tPerson& Person) {
    return Person.IsRell || Person.IsCharlady || Person.IsCharladyO || Person.IsCharladyOO;
}

void MoveFollowingEffect(const TPlay& Play, tPerson& Person) {
    // An empty name means nothing follows, so forgetting a vanished effect also spares later steps
    // the question to the host.
    if (Person.FloatEffect.empty()) return;
    IHostEffects& effects = Play.Host.Effects();
    if (effects.Present(kCoinsList, Person.FloatEffect))
        effects.Move(kCoinsList, Person.FloatEffect,
                     TPoint{Person.X + Person.FloatDX, Person.Y + Person.FloatDY});
    else
        Person.FloatEffect.clear();
}

// Sums lengths that are already rounded one by one, as the walk step does, so that the two agree
// on where each segment ends. The sum is 64-bit; the search clamps it to the 32-bit cost.
std::int64_t PathLengthOf(const TPoints& Path, const TPoints& Nodes) {
    std::int64_t length = 0;
    for (const TPoint& entry : Path) length += SegmentLength(entry, Nodes);
    return length;
}

bool GetPathGo(TPoints& Best, TPoints& Current, TIntegers& Used, std::int32_t Node, std::int32_t Target,
               std::int32_t& Cost, const TWalkGraph& WalkGraph, const TIntegers& Required,
               const TPathSearchOptions& Options) {
    TSearch search{WalkGraph, Required, Options};
    std::int64_t length = 0;
    // A caller may hand over a branch already begun; its length has to count, or the pruning would
    // compare too small a length with the best.
    if (Options.Prune)
        for (const TPoint& entry : Current) length += SegmentLengthOrZero(entry, WalkGraph.Points);
    return Search(search, Best, Current, Used, Node, Target, Cost, length);
}

// TargetZone changes when the walk starts, not when it ends. Code that looks for people standing
// at a zone must therefore test Walking as well, as ServeAtDesk does.
void MovePers(const TPlay& Play, tPerson& Person, std::int32_t FromNode, std::int32_t ToNode,
              std::int32_t TargetZone, const TWalkGraph& WalkGraph, std::int32_t Graph, std::int32_t Action,
              const TIntegers& RequiredNodes, const std::string& ArrivalScript, std::int32_t Delay) {
    Guarded(
        [&] {
            PrepareWalk(Play, Person, FromNode, ToNode, WalkGraph, Graph, Action, RequiredNodes,
                        ArrivalScript, Delay);
            Person.Walking = 1;
            Person.TargetZone = TargetZone;
            TraceWalkStart(Play, Person, FromNode, TargetZone);
        },
        "TGame.MovePers");
}

// The plan already overwrites Path, ToNode, Graph and Action, so PersonNodes answers by the new
// graph from now on, although the person has not set off.
void WillMovePers(const TPlay& Play, tPerson& Person, std::int32_t FromNode, std::int32_t ToNode,
                  std::int32_t NextTargetZone, const TWalkGraph& WalkGraph, std::int32_t Graph,
                  std::int32_t Action, std::int32_t Delay, std::int32_t FreeZoneOnStart,
                  const TIntegers& RequiredNodes, const std::string& ArrivalScript) {
    Guarded(
        [&] {
            PrepareWalk(Play, Person, FromNode, ToNode, WalkGraph, Graph, Action, RequiredNodes,
                        ArrivalScript, Delay);
            Person.NextTargetZone = NextTargetZone;
            Person.FreeZoneOnStart = FreeZoneOnStart;
            TraceWalkStart(Play, Person, FromNode, NextTargetZone);
        },
        "TGame.WillMovePers");
}

// Saves how long the walk has run. With a start of 1000, a pause of 500 ms at 3000 stores 3500 and
// 2000; the walk step then keeps the start 2000 ms behind the present until the pause is over.
void PausePers(const TPlay& Play, tPerson& Person, std::int32_t Ms) {
    const TTick now = Play.Host.Time().FrameTick();
    Person.PauseUntil = AddTicks(now, Ms);
    Person.PausedWalkTime = TickDiff(now, Person.WalkStart);
}

const TPoints& PersonNodes(const TGame& Game, const tPerson& Person) {
    const TGameState state = Game.Shell.GameState;
    if (state == TGameState::MiniGame || (state == TGameState::Edit && Game.Editing.Editor.MiniGameMode))
        return Game.Progress.MiniGame.GraphPoints;
    // Asked before the worker test, so workers on the street use the same nodes as customers.
    if (Person.Graph == 0) return Game.CurrentGraph(TWalkGraphKind::Out).Points;
    if (!IsWorker(Person)) return Game.CurrentGraph(TWalkGraphKind::In).Points;
    // The demo has no light walk; its heroine walks her own graph.
    if (state != TGameState::PlayDemo && Person.IsRell && !Game.Timers.DayStarted)
        return Game.CurrentGraph(TWalkGraphKind::Sofit).Points;
    return Game.CurrentGraph(TWalkGraphKind::Rell).Points;
}

// At the end of the walk it returns before placing the person, so the arrival code has to set the
// final position and stop the walk, or the next step reports the end again.
bool WalkStep(const TPlay& Play, tPerson& Person, std::int32_t Index, const TPoints& Nodes) {
    TGame& game = Play.Game;
    const TTick now = Play.Host.Time().FrameTick();
    // Pause: the walk does not advance; the first tick after it resumes where it stopped.
    if (Person.PauseUntil > 0) {
        // Renewed on every paused step, including the one that ends the pause, so the walk resumes
        // without a jump. A walk that had not started saved 0 or less and is left alone.
        if (Person.PausedWalkTime > 0) Person.WalkStart = AddTicks(now, -Person.PausedWalkTime);
        if (Person.PauseUntil < now) {
            Person.PauseUntil = 0;
            Person.PausedWalkTime = 0;
        }
    }
    // The distance walked; only the heroine gains by the walking upgrades.
    const TPersonType& type = At(game.Catalogue.PersonTypes, Person.TypeIndex);
    const TWalkSpeeds speeds = WalkSpeeds(game, type);
    const TIntegers& upgrades = game.Progress.Player.Upgrades;
    const double u1 = IntegersContain(kWalkUpgrade1, upgrades) ? 1 : 0;
    const double u2 = IntegersContain(kWalkUpgrade2, upgrades) ? 1 : 0;
    const double speed = speeds.Speed;
    const double rell = Person.IsRell ? 1 : 0;
    // The two gains add up rather than multiply: at speed 150 with both upgrades the heroine
    // covers 240 pixels a second, 480 after 2000 ms, while a customer of that speed covers 300.
    double d = ((kWalkUpgradeGain * u1 + kWalkUpgradeGain * u2) * speed * rell + speed) *
               TickDiff(now, Person.WalkStart) / 1000;
    // A delayed walk has a negative time until its start and waits at the first node.
    d = std::max(0.0, d);
    d = std::min(static_cast<double>(Person.PathLength), d);
    if (game.Progress.Player.CurrentEpisod == kLiftEpisode && !Person.IsRell) {
        if (Person.Action == kActionEnter && Person.PathLength - d < kLiftNear) LiftAction(Play, 0, Index);
        if (Person.Action == kActionLeave && Person.PathLength - d < kLiftNear) LiftAction(Play, 1, Index);
    }
    if (Person.PathLength <= d) {
        TraceWalkEnd(Play, Person, now);
        return true;
    }
    if (DoorWanted(game, Person, d)) OpenDoor(Play, Index);
    // The segment: the first entry whose end lies beyond the distance walked.
    std::int64_t before = 0;
    // With segments of 100 and 80 and a distance of 130, the first is passed and the person stands
    // 30 along the second. A segment of length 0 always counts as passed, so the division below
    // never meets a zero length.
    for (std::size_t i = 0; i < Person.Path.size(); ++i) {
        const std::int64_t segment = SegmentLength(Person.Path[i], Nodes);
        if (static_cast<double>(before + segment) <= d) {
            before += segment;
            continue;
        }
        const TPoint from = At(Nodes, Person.Path[i].X);
        const TPoint to = At(Nodes, Person.Path[i].Y);
        const std::int64_t dx = static_cast<std::int64_t>(to.X) - from.X;
        const std::int64_t dy = static_cast<std::int64_t>(to.Y) - from.Y;
        const double length = static_cast<double>(segment);
        const double along = d - static_cast<double>(before);
        Person.X = RoundToInt32(static_cast<double>(dx) / length * along + from.X);
        Person.Y = RoundToInt32(static_cast<double>(dy) / length * along + from.Y);
        Person.Direction = SegmentDirection(dx, dy, Person.Direction);
        // The stride goes on across segments: the frame counts on the whole distance.
        const std::span<const std::vector<TWalkFrame>> walk(type.Walk);
        // Directions run from 1 to 4 and the lists from 0. A segment with a length has dx or dy
        // other than 0, so SegmentDirection has set one of the four.
        const std::vector<TWalkFrame>& frames = At(walk, Person.Direction - 1);
        if (!frames.empty()) {
            const bool sideways = Person.Direction == kRight || Person.Direction == kLeft;
            const std::int32_t step = sideways ? speeds.AnimeH : speeds.AnimeV;
            // At 100 pixels with 9 per frame the count is 11, which in a list of 8 shows frame 3.
            const std::int32_t frame = RoundToInt32(d / step) % static_cast<std::int32_t>(frames.size());
            const TWalkFrame& shown = At(frames, frame);
            Person.Picture = shown.Picture;
            Person.PictureWidth = shown.Size.Width;
            Person.PictureHeight = shown.Size.Height;
        }
        break;
    }
    // Comes after the new position, so the effect does not trail one step behind.
    MoveFollowingEffect(Play, Person);
    return false;
}

void LiftAction(const TPlay&, std::int32_t, std::int32_t) {}

std::string PersonTraceName(const TGame& Game, const tPerson& Person) {
    if (Person.IsRell) return "rell";
    if (Person.IsCharlady || Person.IsCharladyO || Person.IsCharladyOO) return "cleaner";
    for (const tPersonArr* list : {&Game.People.Persons, &Game.Demo.DemoPersons}) {
        if (list->empty()) continue;
        const tPerson* first = list->data();
        // The index comes from the address, so Person must be the list's own element; a copy would
        // be named "-".
        if (&Person >= first && &Person < first + list->size()) return IntToStr(&Person - first);
    }
    return "-";
}

}  // namespace zel
