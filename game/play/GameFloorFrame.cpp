// The shop floor's frame: depth order, decoration pictures, door and balloon.
#include "game/play/GameFloorFrame.h"

#include <algorithm>
#include <utility>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/GameDrawPeople.h"
#include "game/play/GameDrawShared.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "game/play/GameWorkers.h"
#include "render/ZelInterfaces.h"

namespace zel {

namespace {

// The boutique with the balloon and without a street pass.
constexpr std::int32_t kBalloonEpisode = 6;
// DrawDoor draws nothing for an episode outside this range.
constexpr std::int32_t kFirstDoorEpisode = 1;
constexpr std::int32_t kLastDoorEpisode = 6;

void DrawPlain(IZelGraphic& Graphic, const std::string& Picture, TPoint At, const std::string& Surface) {
    Graphic.Draw(Picture, At.X, At.Y, Surface, kOpaque, nullptr, 0, 0);
}

// Value limited to the range between 0 and Bound, whichever side of 0 Bound lies.
std::int32_t LimitTowards(std::int32_t Value, std::int32_t Bound) {
    // A shift may be negative, and std::clamp needs its lower limit first. For a bound of -20 the
    // range is -20 to 0, so -25 becomes -20 and 3 becomes 0.
    return std::clamp(Value, std::min(0, Bound), std::max(0, Bound));
}

}  // namespace

// Pixels taken off the bottom edge of a zone's picture to get its depth key. A larger value puts
// the zone further back, so that people standing over the lower part of the picture are drawn on
// top of it.
std::int32_t ZoneDepthOffset(tZoneTypes Type) {
    switch (Type) {
        case ztBegin:
            return 20;
        case ztKabinka:
            return 40;
        case ztFootWears:
        case ztGlove:
            return 85;
        case ztMakeUp:
        case ztFoto:
            return 50;
        case ztKassa:
            return 30;
        default:
            return 0;
    }
}

// Sorts Keys ascending and applies each swap to the other lists, which must be at least as long.
// Equal keys may change places: with 5, 5, 3 the first 5 is swapped behind the second.
void ExchangeSort(TIntegers& Keys, std::initializer_list<TIntegers*> Together) {
    const std::size_t n = Keys.size();
    // Written as i + 1 < n because n - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            if (Keys[j] >= Keys[i]) continue;
            std::swap(Keys[i], Keys[j]);
            for (TIntegers* list : Together) std::swap((*list)[i], (*list)[j]);
        }
}

// Rebuilds two orders from nothing: the customers alone, and the whole scene as three parallel
// lists of key, item index and kind. A smaller key means further back and is drawn earlier.
void CreateSortPersByY(const TPlay& Play, const tPersonArr& Persons, const tZonesArr& Zones) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            TGameDrawing& depth = game.Drawing;
            depth.PersDepthKeys.clear();
            depth.PersDepthOrder.clear();
            depth.SceneDepthKeys.clear();
            depth.SceneDepthItems.clear();
            depth.SceneDepthKinds.clear();
            const auto add = [&](std::int32_t Key, std::int32_t Item, TSceneKind Kind) {
                depth.SceneDepthKeys.push_back(Key);
                depth.SceneDepthItems.push_back(Item);
                depth.SceneDepthKinds.push_back(Kind);
            };
            for (std::size_t i = 0; i < Persons.size(); ++i) {
                depth.PersDepthKeys.push_back(Persons[i].Y);
                depth.PersDepthOrder.push_back(static_cast<std::int32_t>(i));
                add(Persons[i].Y, static_cast<std::int32_t>(i), skCustomer);
            }
            // The scene entries hold indices into Persons itself, so sorting this separate list
            // does not disturb them.
            ExchangeSort(depth.PersDepthKeys, {&depth.PersDepthOrder});
            for (std::size_t i = 0; i < Zones.size(); ++i) {
                const TZones& zone = Zones[i];
                // A till at Y 300 with a picture 200 high gets 300 + 200 - 30 = 470; a customer
                // with Y 480 is therefore drawn over it.
                add(zone.PosPicture.Y + zone.PictureSize.Height - ZoneDepthOffset(zone.ZoneType),
                    static_cast<std::int32_t>(i), skZone);
            }
            // One heroine is entered, the demo's or the player's. Her item is 0 as a filler, since
            // her kind alone says what to draw.
            if (game.Shell.GameState == TGameState::PlayDemo)
                add(game.People.DemoRell.Y, 0, skDemoHeroine);
            else
                add(game.People.Rell.Y, 0, skHeroine);
            const tPerson& cleaner = game.People.CharLady;
            if (CleanerOnDuty(cleaner)) add(cleaner.Y, 0, skCleaner);
            const std::int32_t carried = game.Carrying.DragPers1;
            if (carried >= 0 && carried < static_cast<std::int32_t>(Persons.size()))
                add(Persons[static_cast<std::size_t>(carried)].PictureHeight / 2 +
                        Play.Host.Shell().MousePos().Y,
                    0, skDemoHeroine);
            // Items and kinds must move with the keys, because DrawPersonsAndZones reads both at
            // the same position.
            ExchangeSort(depth.SceneDepthKeys, {&depth.SceneDepthItems, &depth.SceneDepthKinds});
        },
        "TGame.CreateSortPersByY");
}

// Rebuilds the depth order and then draws from back to front. The entries only say whose turn it
// is; the conditions below decide whether that figure is visible in the present game state.
void DrawPersonsAndZones(const TPlay& Play, const std::string& Surface, tPersonArr& Persons,
                         tZonesArr& Zones) {
    Guarded(
        [&] {
            CreateSortPersByY(Play, Persons, Zones);
            const TGame& game = Play.Game;
            const TGameState state = game.Shell.GameState;
            // These are references to the game's own lists, so nothing called from the loop may
            // rebuild the order while it runs.
            const TIntegers& items = game.Drawing.SceneDepthItems;
            const TIntegers& kinds = game.Drawing.SceneDepthKinds;
            for (std::size_t i = 0; i < kinds.size(); ++i) {
                switch (kinds[i]) {
                    case skCustomer:
                        DrawPersons(Play, Surface, 1, Persons, Zones, items[i], state == TGameState::PlayDemo,
                                    true, true);
                        break;
                    case skZone:
                        DrawZones(Play, Surface, Persons, Zones, items[i], true, true);
                        break;
                    case skHeroine:
                        // The heroine is entered in the order in editing, mini-games and the bonus
                        // menu too, and is held back only here.
                        if (game.People.Rell.Graph == 1 && state != TGameState::Edit &&
                            state != TGameState::MiniGame && state != TGameState::MenuBonus &&
                            state != TGameState::PlayDemo)
                            DrawRell(Play, Surface, game.People.Rell);
                        break;
                    case skDemoHeroine:
                        // Also the carried customer's entry: it draws the demo's heroine again.
                        if (state == TGameState::PlayDemo && game.People.DemoRell.Graph == 1)
                            DrawRell(Play, Surface, game.People.DemoRell);
                        break;
                    case skCleaner:
                        // Unlike the heroine, the cleaner is also drawn while editing.
                        if (game.People.CharLady.Graph == 1 && state != TGameState::MiniGame &&
                            state != TGameState::MenuBonus && state != TGameState::PlayDemo)
                            DrawCharLady(Play, Surface);
                        break;
                    default:
                        break;
                }
            }
        },
        [&] { return "TGame.DrawPersonsAndZones (" + Surface + ")"; });
}

void DrawPictures(const TPlay& Play, const std::string& Surface, const PicturesArr& Pictures) {
    Guarded(
        [&] {
            IZelGraphic& graphic = Play.Host.Drawing().Graphic();
            // List order is drawing order: a later picture covers an earlier one.
            for (const TPictureItem& item : Pictures)
                DrawPlain(graphic, item.FileName, {item.X, item.Y}, Surface);
        },
        [&] { return "TGame.DrawPictures (" + Surface + ")"; });
}

// Gives the door's opening width D and the leaf shifts E and F for one moment. DoorMs must be
// above zero, as it divides the elapsed time; DrawDoor sees to that. With both ticks 0 the door
// has not moved and the result is the default.
TDoorOpening DoorOpeningAt(const TGame& Game, TTick Now, std::int32_t DoorMs) {
    const TGameEpisode& scene = Game.Scene;
    const TTick start = Game.Floor.DoorOpenStart;
    const TTick close = Game.Floor.DoorCloseTick;
    if (start == 0 && close == 0) return {};
    const double w = scene.DoorSize.Width;
    const double o = scene.DoorOpenWidth;
    const TPoint s = scene.DoorsShift;
    const std::int32_t full = RoundToInt32(w * o);
    TDoorOpening door;
    if (TickDiff(Now, AddTicks(start, DoorMs)) < 0) {
        const double v = static_cast<double>(TickDiff(Now, start)) / DoorMs;
        // Opening: for a door 100 wide with an open share of 0.5, half of DoorMs gives D = 0.5 *
        // 100 * 0.5 = 25 of a full 50. A shift of -20 stands at -10 by then.
        door.D = std::clamp(RoundToInt32(v * w * o), 0, std::max(0, full));
        door.E = LimitTowards(RoundToInt32(v * s.X), s.X);
        door.F = LimitTowards(RoundToInt32(v * s.Y), s.Y);
        return door;
    }
    // Covers standing open as well as closing. Before the close tick v is negative and the limits
    // hold D and the shifts at their full values; halfway through closing D is 50 - 25 = 25. Once
    // DoorMs has passed, D keeps its initial value and the shifts stop at 0. The close tick must
    // thus be set by the time the opening ends.
    const double v = static_cast<double>(TickDiff(Now, close)) / DoorMs;
    if (TickDiff(Now, AddTicks(close, DoorMs)) < 0)
        door.D = std::clamp(RoundToInt32(w * o - o * v * w), 0, std::max(0, full));
    door.E = LimitTowards(s.X - RoundToInt32(v * s.X), s.X);
    door.F = LimitTowards(s.Y - RoundToInt32(v * s.Y), s.Y);
    return door;
}

// Names the picture for doors drawn as whole frames. Frames count from 0 here and from 1 in the
// file name: episode 1 with D 40 gives 40 / 32 = 1, so "Shop1_D2.png", and a D of 200 is held at
// the last one, "Shop1_D4.png".
std::string DoorFramePicture(std::int32_t Episode, std::int32_t D) {
    // Per episode: the pixels of opening per frame and the last frame index.
    std::int32_t step = 0;
    std::int32_t last = 0;
    switch (Episode) {
        case 1:
            step = 32, last = 3;
            break;
        case 2:
            step = 19, last = 3;
            break;
        case 3:
            step = 15, last = 4;
            break;
        case 6:
            step = 24, last = 2;
            break;
        default:
            // An empty name tells DrawDoor to slide two separate leaves instead.
            return {};
    }
    const std::int32_t n = std::min(last, D / step) + 1;
    return "Shop" + IntToStr(Episode) + "_D" + IntToStr(n) + ".png";
}

// Draws in layers: the open or closed background first, then either one door frame or two leaves.
// The shop being closed and the door's position are separate facts, so a closed shop may still
// show a door that is moving.
void DrawDoor(const TPlay& Play, const std::string& Surface) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            TGameEpisode& scene = game.Scene;
            const std::int32_t episode = game.Progress.Player.CurrentEpisod;
            if (game.Shell.GameState == TGameState::Shop && episode == kBalloonEpisode) return;
            const std::int32_t doorMs = DoorTime(episode);
            // The time check also keeps DoorOpeningAt from dividing by zero.
            if (episode < kFirstDoorEpisode || episode > kLastDoorEpisode || doorMs <= 0) return;
            IZelGraphic& graphic = Play.Host.Drawing().Graphic();
            const bool closed = game.Timers.ShopClosed != 0;
            if (!scene.PictureIfOpen.empty() && !closed)
                DrawPlain(graphic, scene.PictureIfOpen, scene.PosPictureIfOpen, Surface);
            const TDoorOpening door = DoorOpeningAt(game, Play.Host.Time().FrameTick(), doorMs);
            // In this mode a closed shop shows the open picture alone until D is back to 0, and
            // only then the closed picture and the door.
            if (scene.DoorRezim == 1 && closed) {
                // Changes the scene while drawing: DoorL keeps the closed leaf in later frames
                // too, until it is set again elsewhere.
                scene.DoorL = scene.DoorLClose;
                if (door.D > 0) {
                    DrawPlain(graphic, scene.PictureIfOpen, scene.PosPictureIfOpen, Surface);
                    return;
                }
            }
            if (!scene.PictureIfClose.empty() && closed)
                DrawPlain(graphic, scene.PictureIfClose, scene.PosPictureIfClose, Surface);
            // Tested after the open picture is drawn, so that picture still appears without a
            // door.
            if (!closed && scene.NotDrawIfOpen) return;
            const TPoint at = scene.DoorsPos;
            const std::string frame = DoorFramePicture(episode, door.D);
            if (!frame.empty()) {
                DrawPlain(graphic, frame, at, Surface);
                return;
            }
            const std::string& left = closed ? scene.DoorLClose : scene.DoorL;
            const std::string& right = closed ? scene.DoorRClose : scene.DoorR;
            // Brings both leaves 2 pixels nearer to each other in episode 5: the left one is moved
            // right and the right one left.
            const std::int32_t k = episode == 5 ? 2 : 0;
            const TPoint l = scene.DoorsShiftL;
            const TPoint r = scene.DoorsShiftR;
            // The leaves part by D while E and F act on them in opposite directions. With the door
            // at X 300, 100 wide, D 25, E 10 and no further shifts, the left leaf is at 285 and
            // the right one at 415.
            if (!left.empty())
                DrawPlain(graphic, left, {at.X + door.E + l.X + k - door.D, at.Y + door.F + l.Y}, Surface);
            if (!right.empty())
                DrawPlain(graphic, right,
                          {at.X + scene.DoorSize.Width + door.D + r.X - door.E - k, at.Y + r.Y - door.F},
                          Surface);
        },
        "TGame.DrawDoor");
}

void DrawLift(const TPlay& Play, const std::string& Surface) {
    Guarded(
        [&] {
            const TGame& game = Play.Game;
            if (game.Progress.Player.CurrentEpisod < kBalloonEpisode) return;
            IZelGraphic& graphic = Play.Host.Drawing().Graphic();
            const TGameDay& day = game.Day;
            // The balloon appears at its start point only with LiftUp at 1 and LiftMoveStart at 0;
            // "Shop6_.png" is drawn in either case, and after it, so it covers the balloon where
            // they overlap.
            if (day.LiftUp == 1 && day.LiftMoveStart == 0)
                DrawPlain(graphic, "Shar.png", day.LiftStartPoint, Surface);
            DrawPlain(graphic, "Shop6_.png", day.LiftEndPoint, Surface);
        },
        [&] { return "TGame.DrawLift (" + Surface + ")"; });
}

void DrawShadow(const TPlay&, const std::string&) {}

void DrawDoorAndPictures(const TPlay& Play, const std::string& Surface) {
    const TGameEpisode& scene = Play.Game.Scene;
    // Whichever is drawn second lies on top: with BeforePicture set the decoration pictures cover
    // the door, otherwise the door covers them.
    if (scene.BeforePicture) {
        DrawDoor(Play, Surface);
        DrawPictures(Play, Surface, scene.Pictures);
    } else {
        DrawPictures(Play, Surface, scene.Pictures);
        DrawDoor(Play, Surface);
    }
}

}  // namespace zel
