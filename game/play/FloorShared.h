#pragma once
// What the shop floor's input and its put-down share: the frame's tick, the persons worked on,
// kind tests, the names of the target marks and the floor's trace events.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameHost.h"
#include "game/play/GameTrace.h"

namespace zel {

inline TTick FrameNow(const TPlay& Play) { return Play.Host.Time().FrameTick(); }

// The customers the input works on: the demo's in the state PlayDemo, else the shop's.
inline tPersonArr& FloorPersons(TGame& Game) {
    return Game.Shell.GameState == TGameState::PlayDemo ? Game.Demo.DemoPersons : Game.People.Persons;
}

inline bool OneOfKinds(tZoneTypes Type, std::initializer_list<tZoneTypes> Kinds) {
    return std::find(Kinds.begin(), Kinds.end(), Type) != Kinds.end();
}

// The target mark's instance in the effect list of zone Index.
inline std::string SparkleName(std::size_t Index) { return "efSparkleFrame" + UIntToStr(Index); }

inline void TraceFloor(const TPlay& Play, std::string_view Event, std::initializer_list<TTraceField> Fields) {
    IGameTrace* trace = Play.Host.Trace();
    if (trace && trace->TraceOn()) TraceEvent(trace, FrameNow(Play), Play.Game, Event, Fields);
}

}  // namespace zel
