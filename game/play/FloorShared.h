#pragma once
// What the shop floor's input, its put-down and its day's end share: the frame's tick, the persons
// worked on, kind tests, tutorial steps, the names of the target marks and the floor's trace events.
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

// Tutorial steps that the press and the coupons both meet: at the first the coupons are out of
// reach and only a dirty station takes a press; at the second the coupon stack is to be pressed.
inline constexpr std::int32_t kStepCouponsOff = 105;
inline constexpr std::int32_t kStepCoupon = 204;
// The steps of the advice window's lesson, 700 to 719: its window lets presses through to the
// floor and the right button does nothing.
inline bool AdviceStep(std::int32_t Step) { return Step >= 700 && Step <= 719; }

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

// A trace event of the floor at the frame's tick.
inline void TraceFloor(const TPlay& Play, std::string_view Event,
                       std::initializer_list<TTraceField> Fields = {}) {
    // The clock is read only for a trace that wants lines.
    IGameTrace* trace = Play.Host.Trace();
    if (trace && trace->TraceOn()) TraceEvent(trace, FrameNow(Play), Play.Game, Event, Fields);
}

}  // namespace zel
