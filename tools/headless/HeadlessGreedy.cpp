#include "tools/headless/HeadlessGreedy.h"

#include <array>
#include <cstddef>
#include <string>

#include "core/ZelGuard.h"
#include "game/play/FloorCoupon.h"
#include "game/play/FloorDrop.h"
#include "game/play/FloorInput.h"
#include "game/play/Game.h"
#include "game/play/GameWorkers.h"
#include "game/shell/ZelGameEngine.h"

namespace zel::headless {

namespace {

// The grid of the points tried in a station's click rectangle.
constexpr std::int32_t kGridStep = 8;
// The carried picture sits this far right of and below the pointer.
constexpr std::int32_t kCarryShift = 25;

enum class THit : std::uint8_t { None, Click, Take };
struct TFirstHit {
    THit Kind = THit::None;
    std::int32_t Person = -1;
};

TGame& GameOf(TZelGameEngine& Engine) { return *Engine.Game; }

// What a left press at Point does to the customers first, as the press asks them in index order:
// queue at the first waiting one it is on (nothing carried), or take the first it may take.
TFirstHit FirstHitAt(TZelGameEngine& Engine, TPoint Point) {
    const TPlay play = Engine.Play();
    TGame& game = GameOf(Engine);
    tPersonArr& persons = game.People.Persons;
    const bool carrying = game.Carrying.DragPers1 >= 0;
    for (std::size_t k = 0; k < persons.size(); ++k) {
        const auto i = static_cast<std::int32_t>(k);
        if (!carrying && CanClickOnPersonAt(play, persons, game.CurrentZones(), i, Point))
            return {THit::Click, i};
        if (CanTakePersonAt(play, i, Point)) return {THit::Take, i};
    }
    return {};
}

// The first active station (no seat) whose click rectangle holds Point, as a station press finds it.
std::int32_t StationAt(const TGame& Game, TPoint Point) {
    const tZonesArr& zones = Game.CurrentZones();
    for (std::size_t z = 0; z < zones.size(); ++z)
        if (zones[z].Active && zones[z].ZoneType != ztBegin && PointInRect(zones[z].ClickRect, Point))
            return static_cast<std::int32_t>(z);
    return -1;
}

TPoint BodyMiddle(const TGame& Game, const tPerson& P) {
    const TSize size = At(Game.Catalogue.PersonTypes, P.TypeIndex).Size;
    return {P.X, P.Y - size.Height / 2};
}

// A point of zone Z's click rectangle, on the 8 px grid, where a press reaches the station: off
// every customer and the coupon stack, and no station before it there.
std::optional<TPoint> StationPoint(TZelGameEngine& Engine, std::int32_t Z) {
    const TGame& game = GameOf(Engine);
    const TRect r = At(game.CurrentZones(), Z).ClickRect;
    for (std::int32_t y = r.Top + kGridStep / 2; y < r.Bottom; y += kGridStep)
        for (std::int32_t x = r.Left + kGridStep / 2; x < r.Right; x += kGridStep) {
            const TPoint p{x, y};
            if (PointInRect(game.Day.CouponArea, p) || StationAt(game, p) != Z) continue;
            if (FirstHitAt(Engine, p).Kind == THit::None) return p;
        }
    return std::nullopt;
}

// The pointer that puts the carried picture over the middle of zone Z's click rectangle.
TPoint DropPoint(const TZones& Zone) {
    const TRect& r = Zone.ClickRect;
    return {(r.Left + r.Right) / 2 - kCarryShift, (r.Top + r.Bottom) / 2 - kCarryShift};
}

// A press at Point puts the carried customers down: it takes nobody more, a station takes them,
// and a pair finds its second station.
bool PutsDownAt(TZelGameEngine& Engine, TPoint Point) {
    const TPlay play = Engine.Play();
    TGame& game = GameOf(Engine);
    if (FirstHitAt(Engine, Point).Kind != THit::None) return false;
    const std::int32_t a = DropTargetAt(play, Point);
    if (a < 0) return false;
    const TGameCarrying& carrying = game.Carrying;
    const tPerson& leader = At(game.People.Persons, carrying.DragPers1);
    return !leader.Pair ||
           GetZoneNear(play, a, -1, true, At(game.People.Persons, carrying.DragPers2).Vip) >= 0;
}

// Free clean active stations of kind Wish that a customer with the VIP byte Vip may use.
std::int32_t FreeStations(const TGame& Game, tZoneTypes Wish, std::uint8_t Vip) {
    std::int32_t n = 0;
    for (const TZones& zone : Game.CurrentZones())
        if (zone.Active && !zone.Busy && !zone.Dirty && zone.ZoneType == Wish && (!zone.VIP || Vip)) ++n;
    return n;
}

std::int32_t CarriedCount(const TGameCarrying& C) {
    return (C.DragPers1 >= 0) + (C.DragPers2 >= 0) + (C.DragPers3 >= 0);
}

bool QueueNames(const TGame& Game, std::int32_t Z) {
    const tZonesArr& zones = Game.CurrentZones();
    const bool desk = At(zones, Z).ZoneType == ztKassa;
    for (const TRellAction& job : Game.People.RellActions)
        if (job.Zone == Z || (desk && At(zones, job.Zone).ZoneType == ztKassa)) return true;
    return false;
}

// ---- The actions

// Carrying with room for one more of the group's kind: a seated customer that would join.
std::optional<TBotPress> FindJoin(TZelGameEngine& Engine) {
    TGame& game = GameOf(Engine);
    const TGameCarrying& carrying = game.Carrying;
    if (carrying.DragPers1 < 0 || carrying.DragPers3 >= 0) return std::nullopt;
    const tPersonArr& persons = game.People.Persons;
    for (std::size_t k = 0; k < persons.size(); ++k) {
        const tPerson& p = persons[k];
        const tZoneTypes wish = carrying.DragWish == ztAny ? p.Wish : carrying.DragWish;
        if (FreeStations(game, wish, p.Vip) < CarriedCount(carrying) + 1) continue;
        const TPoint at = BodyMiddle(game, p);
        const TFirstHit hit = FirstHitAt(Engine, at);
        if (hit.Kind == THit::Take && hit.Person == static_cast<std::int32_t>(k)) return TBotPress{at};
    }
    return std::nullopt;
}

// Carrying: the first station the put-down accepts, else the right button puts everything back.
std::optional<TBotPress> FindDrop(TZelGameEngine& Engine) {
    TGame& game = GameOf(Engine);
    if (game.Carrying.DragPers1 < 0) return std::nullopt;
    for (const TZones& zone : game.CurrentZones()) {
        if (!zone.Active || zone.ZoneType == ztBegin) continue;
        const TPoint at = DropPoint(zone);
        if (PutsDownAt(Engine, at)) return TBotPress{at};
    }
    return TBotPress{Engine.Input.MousePos, TMouseButton::mbRight};
}

// A station or desk whose customer waits for the heroine, or a dirty free station, not queued:
// the station itself, or at the glasses (which a press on the station leaves alone) the customer.
std::optional<TBotPress> FindJob(TZelGameEngine& Engine) {
    TGame& game = GameOf(Engine);
    if (game.Carrying.DragPers1 >= 0) return std::nullopt;
    const tZonesArr& zones = game.CurrentZones();
    const tPerson& heroine = game.People.Rell;
    for (std::size_t k = 0; k < zones.size(); ++k) {
        const auto z = static_cast<std::int32_t>(k);
        const TZones& zone = zones[k];
        if (!zone.Active || zone.ZoneType == ztBegin || QueueNames(game, z)) continue;
        if (heroine.TargetZone == zone.ID && (heroine.Walking || heroine.InService)) continue;
        std::int32_t waiting = -1;
        const tPersonArr& persons = game.People.Persons;
        for (std::size_t i = 0; i < persons.size() && waiting < 0; ++i)
            if (persons[i].WaitsRell && !persons[i].WaitsForCashDesk && !persons[i].InService &&
                persons[i].TargetZone == zone.ID)
                waiting = static_cast<std::int32_t>(i);
        const bool dirty = zone.Dirty && !zone.Busy;
        if (waiting < 0 && !dirty) continue;
        if (zone.ZoneType == ztGlass && waiting >= 0) {
            const TPoint at = BodyMiddle(game, At(persons, waiting));
            const TFirstHit hit = FirstHitAt(Engine, at);
            if (hit.Kind == THit::Click && hit.Person == waiting) return TBotPress{at};
            continue;
        }
        if (const std::optional<TPoint> at = StationPoint(Engine, z)) return TBotPress{*at};
    }
    return std::nullopt;
}

// Coupons in hand and somebody below the heart cap: the coupon stack.
std::optional<TBotPress> FindCoupon(TZelGameEngine& Engine) {
    TGame& game = GameOf(Engine);
    if (game.Carrying.DragPers1 >= 0 || game.Progress.Player.Discount <= 0 || DiscountTaker(game) < 0)
        return std::nullopt;
    const TRect& area = game.Day.CouponArea;
    return TBotPress{{(area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2}};
}

// Nothing carried: the first customer a press may take whose wish has a free clean station (two
// for a pair).
std::optional<TBotPress> FindPick(TZelGameEngine& Engine) {
    const TPlay play = Engine.Play();
    TGame& game = GameOf(Engine);
    if (game.Carrying.DragPers1 >= 0) return std::nullopt;
    tPersonArr& persons = game.People.Persons;
    tZonesArr& zones = game.CurrentZones();
    for (std::size_t k = 0; k < persons.size(); ++k) {
        const auto i = static_cast<std::int32_t>(k);
        const tPerson& p = persons[k];
        bool room = false;
        for (std::size_t z = 0; z < zones.size() && !room; ++z) {
            const auto zi = static_cast<std::int32_t>(z);
            if (!zones[z].Active || zones[z].Dirty || !CheckZoneAndPerson(play, zones, persons, zi, i))
                continue;
            room = !p.Pair || GetZoneNear(play, zi, -1, true, At(persons, p.Partner).Vip) >= 0;
        }
        if (!room) continue;
        const TPoint at = BodyMiddle(game, p);
        const TFirstHit hit = FirstHitAt(Engine, at);
        if (hit.Kind == THit::Take && hit.Person == i) return TBotPress{at};
    }
    return std::nullopt;
}

constexpr std::array<TGreedyAction, 5> kGreedyActions{{
    {"join", &FindJoin},
    {"drop", &FindDrop},
    {"job", &FindJob},
    {"coupon", &FindCoupon},
    {"pick", &FindPick},
}};

}  // namespace

void TPressSequence::AfterPass(const TSendEvent& Send) {
    if (stage_ == kDone) {
        if (waiting_.empty()) return;
        press_ = waiting_.front();
        waiting_.pop_front();
        stage_ = 0;
    }
    static constexpr TWindowEventKind kKinds[kDone] = {
        TWindowEventKind::MouseMove, TWindowEventKind::MouseDown, TWindowEventKind::MouseUp};
    TWindowEvent e;
    e.Kind = kKinds[stage_++];
    e.Button = press_.Button;
    e.X = press_.At.X;
    e.Y = press_.At.Y;
    Send(e);
}

std::optional<TPoint> PersonPressPoint(TZelGameEngine& Engine, std::int32_t Index) {
    return Guarded(
        [&]() -> std::optional<TPoint> {
            const TGame& game = GameOf(Engine);
            const TPoint at = BodyMiddle(game, At(game.People.Persons, Index));
            const TFirstHit hit = FirstHitAt(Engine, at);
            if (hit.Person != Index) return std::nullopt;
            return at;
        },
        "quenlow-headless press person", std::optional<TPoint>{});
}

std::optional<TPoint> ZonePressPoint(TZelGameEngine& Engine, std::int32_t ZoneID) {
    return Guarded(
        [&]() -> std::optional<TPoint> {
            const TGame& game = GameOf(Engine);
            const std::int32_t z = game.GetZoneByID(ZoneID);
            if (z < 0) return std::nullopt;
            if (game.Carrying.DragPers1 >= 0) return DropPoint(At(game.CurrentZones(), z));
            return StationPoint(Engine, z);
        },
        "quenlow-headless press zone", std::optional<TPoint>{});
}

std::span<const TGreedyAction> GreedyActions() { return kGreedyActions; }

void TGreedyBot::AfterPass(std::uint32_t RunTime, TPressSequence& Presses) {
    if (!engine_.Game || Presses.Busy() || RunTime < nextAt_) return;
    const TGame& game = *engine_.Game;
    if (game.Shell.GameState != TGameState::GamePlay || engine_.Host.Widgets().TopModal() != "WGame") return;
    nextAt_ = RunTime + kGreedyStepMs;
    for (const TGreedyAction& action : kGreedyActions) {
        const std::optional<TBotPress> press =
            Guarded([&] { return action.Find(engine_); },
                    [&] { return "quenlow-headless greedy " + std::string(action.Name); },
                    std::optional<TBotPress>{});
        if (press) {
            Presses.Add(*press);
            return;
        }
    }
}

}  // namespace zel::headless
