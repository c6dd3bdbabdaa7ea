// Drawing the heroine's queue marks, the heroine, the cleaner and the bucket.
#include <algorithm>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameArrivals.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameHost.h"
#include "game/play/GameWorkers.h"
#include "render/ZelInterfaces.h"

namespace zel {

namespace {

// The desk whose mark the queue places' entries share.
constexpr std::int32_t kDeskZoneID = 15;
// A queued bucket's mark: at the picture's right edge, this far above its bottom.
constexpr std::int32_t kBucketMarkRise = 40;
// A mark over a customer, from the pictogram's offset.
constexpr TPoint kMarkOnCustomer{15, 13};
// Three numbers on screen earn cup 2 once a level.
constexpr std::int32_t kQueueCup = 2;
// Compared with the last number drawn, not with the queue's length, because neighbouring bucket
// jobs share one number.
constexpr std::int32_t kQueueCupMarks = 3;

// Workers in the dark: the first ceiling light is off.
constexpr std::uint8_t kDarkTint = 200;
// The shadow is centred on the worker's X, with its middle this far above the worker's Y.
constexpr std::int32_t kShadowRise = 10;
// The cleaner's picture leans while she walks down or up.
constexpr std::int32_t kWalkDown = 3;
constexpr std::int32_t kWalkUp = 4;
// Added to X for both the picture and its shadow, so a negative lean goes left and a positive one
// right.
constexpr std::int32_t kLeanDown = -14;
constexpr std::int32_t kLeanUp = 15;
// The trays over a worker's head.
constexpr std::int32_t kTrayRise = 20;
constexpr std::int32_t kBurgerRise = 10;
// Added to Y, so the later tray is drawn lower on the screen than the first.
constexpr std::int32_t kTrayStep = 50;
// The bucket over its carrier's head.
constexpr TPoint kBucketOverHead{-25, -50};

// Dark is passed only for a worker's body and shadow; marks, trays and the bucket keep the default
// 0 and are not dimmed.
void DrawPicture(const TPlay& Play, const std::string& Picture, TPoint At, const std::string& Surface,
                 std::uint8_t Dark = 0) {
    Play.Host.Drawing().Graphic().Draw(Picture, At.X, At.Y, Surface, 255, nullptr, 0x000000, Dark);
}

std::string CheckPicture(std::int32_t Number) { return "Check" + IntToStr(Number) + ".png"; }

TPoint Plus(TPoint A, TPoint B) { return {A.X + B.X, A.Y + B.Y}; }

// Episodes count from 1 here but levels from 0. On this level the queue cup is not given and the
// workers are not darkened.
bool FirstLevelOfAll(const TGame& Game) {
    const TPlayer& player = Game.Progress.Player;
    return player.CurrentEpisod == 1 && player.CurrentLevel == 0;
}

// Entry.Zone is an index into Zones, not a zone ID.
bool IsBucket(const tZonesArr& Zones, const TRellAction& Entry) {
    return At(Zones, Entry.Zone).ZoneType == ztVedro;
}

// The mark of one queued job: where its number goes (two places for a pair).
void DrawMark(const TPlay& Play, const std::string& Surface, const TRellAction& Entry, std::int32_t Number) {
    TGame& game = Play.Game;
    const tZonesArr& zones = game.Scene.Zones;
    const TZones& zone = At(zones, Entry.Zone);
    const std::string picture = CheckPicture(Number);
    // A picture at (100, 200) of size 60 by 80 puts the mark at (160, 240).
    if (zone.ZoneType == ztVedro) {
        DrawPicture(Play, picture,
                    {zone.PosPicture.X + zone.PictureSize.Width,
                     zone.PosPicture.Y + zone.PictureSize.Height - kBucketMarkRise},
                    Surface);
        return;
    }
    // Jobs at the other ztKassa zones are marked at the desk, so several of them draw over one
    // another there. A negative index from GetZoneByID means no desk, and the zone then uses its
    // own place.
    if (zone.ZoneType == ztKassa && zone.ID != kDeskZoneID) {
        const std::int32_t desk = game.GetZoneByID(kDeskZoneID);
        const TZones& shown = desk >= 0 ? zones[static_cast<std::size_t>(desk)] : zone;
        DrawPicture(Play, picture, Plus(shown.PosPicture, shown.CheckPos), Surface);
        return;
    }
    // In a busy, clean station the mark goes over the customer. Dirty stations, the desk and the
    // burger counter keep the mark on the zone itself, as does a station whose customer is still
    // walking to it. The customer is matched by zone ID, although the queue entry holds an index.
    if (!zone.Dirty && zone.ZoneType != ztKassa && zone.ZoneType != ztBurger && zone.Busy) {
        tPersonArr& persons = game.People.Persons;
        const auto customer = std::find_if(persons.begin(), persons.end(), [&](const tPerson& P) {
            return P.TargetZone == zone.ID && !P.Walking;
        });
        if (customer != persons.end()) {
            // A customer at (300, 200) with pictogram offset (-20, -90) gets the mark at (295,
            // 123).
            const auto over = [&](const tPerson& P) {
                return Plus({P.X + P.PictogramDX, P.Y + P.PictogramDY}, kMarkOnCustomer);
            };
            DrawPicture(Play, picture, over(*customer), Surface);
            // Partner indexes the same persons array; both halves of the pair show the same
            // number, since they are one job.
            if (customer->Pair) DrawPicture(Play, picture, over(At(persons, customer->Partner)), Surface);
            return;
        }
    }
    DrawPicture(Play, picture, Plus(zone.PosPicture, zone.CheckPos), Surface);
}

// Three numbers on screen: cup 2, once a level.
void QueueCup(const TPlay& Play) {
    TGame& game = Play.Game;
    if (game.Progress.UltimateMode || FirstLevelOfAll(game)) return;
    const TIntegers& marks = game.Floor.CupMarks;
    // A CupMarks array too short to hold the slot counts as not yet marked.
    if (static_cast<std::size_t>(kQueueCup) < marks.size() && marks[kQueueCup]) return;
    TIntegers& cups = game.Progress.Player.Caps;
    // The array must reach the cup's index before the increment; growing it keeps the counts
    // already there and fills the new slots with 0.
    if (cups.size() < static_cast<std::size_t>(kCupAwardSlots)) cups.resize(kCupAwardSlots, 0);
    ++cups[kQueueCup];
    CreateCupEffect(Play, kQueueCup);
    // The check runs on every draw of the queue, so without this mark the cup would be counted
    // again while three numbers stay on screen.
    SetCupMark(game, kQueueCup, 1);
}

// A worker with its shadow, leaning by ShiftX, dark by Dark, with the trays of a taken burger.
void DrawWorker(const TPlay& Play, const std::string& Surface, const tPerson& Worker, std::int32_t ShiftX,
                std::uint8_t Dark) {
    TGame& game = Play.Game;
    const TSize shadow = game.Catalogue.PersShadowSize;
    // Drawn before the body so that the body covers it. Worker.X is the middle of the picture and
    // Worker.Y its bottom edge.
    DrawPicture(Play, "Pers_shadow.png",
                {Worker.X - shadow.Width / 2 + ShiftX, Worker.Y - shadow.Height / 2 - kShadowRise}, Surface,
                Dark);
    DrawPicture(Play, Worker.Picture,
                {Worker.X - Worker.PictureWidth / 2 + ShiftX, Worker.Y - Worker.PictureHeight}, Surface,
                Dark);
    if (!Worker.BurgerTaken) return;
    // The trays start at the picture's right edge and are measured from its top. ShiftX is not
    // applied to them.
    const std::int32_t x = Worker.X + Worker.PictureWidth / 2;
    const std::int32_t top = Worker.Y - Worker.PictureHeight;
    std::int32_t offset = 0;
    for (const TTray& tray : game.Choice.Trays) {
        // An empty tray takes no room: if only a later tray holds items, it is drawn at offset 0,
        // in the first place.
        if (tray.Items.empty()) continue;
        DrawPicture(Play, "b_podnos.png", {x, top - kTrayRise + offset}, Surface);
        // Drawn after its tray, so the burger lies on top, with a Y 10 below the tray's.
        DrawBurger(Play, Surface, 0, x, top - kBurgerRise + offset, tray.Items, 1);
        offset = kTrayStep;
    }
}

// The darkness of a worker on the shop floor before the first light comes on.
std::uint8_t WorkerDark(const TGame& Game, const tPerson& Worker, bool Demo) {
    if (Demo || FirstLevelOfAll(Game)) return 0;
    // Both conditions are needed: a worker whose Graph is not 1 stays bright even while the first
    // light is off.
    return !Game.Timers.LightsOn[0] && Worker.Graph == 1 ? kDarkTint : 0;
}

}  // namespace

void DrawRellActionList(const TPlay& Play, const std::string& Surface) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            // The demo has its own queue and zones. Its marks go straight to each zone's check
            // place, numbered by position, without the bucket, desk and customer cases and without
            // the cup.
            if (game.Shell.GameState == TGameState::PlayDemo) {
                const tRellActionList& queue = game.People.DemoRellActions;
                for (std::size_t i = 0; i < queue.size(); ++i) {
                    const TZones& zone = At(game.Demo.DemoZones, queue[i].Zone);
                    DrawPicture(Play, CheckPicture(static_cast<std::int32_t>(i) + 1),
                                Plus(zone.PosPicture, zone.CheckPos), Surface);
                }
                return;
            }
            const tRellActionList& queue = game.People.RellActions;
            const tZonesArr& zones = game.Scene.Zones;
            std::int32_t number = 1;
            std::int32_t shown = 0;
            for (std::size_t i = 0; i < queue.size(); ++i) {
                DrawMark(Play, Surface, queue[i], number);
                // Keeps the number just drawn, since number may already have moved on when the
                // loop ends; it stays 0 for an empty queue.
                shown = number;
                // Only bucket jobs directly after one another share a number. Bucket, bucket,
                // station shows 1, 1, 2 and earns no cup; station, bucket, bucket, desk shows 1,
                // 2, 2, 3 and does.
                const bool sharesNext =
                    i + 1 < queue.size() && IsBucket(zones, queue[i]) && IsBucket(zones, queue[i + 1]);
                if (!sharesNext) ++number;
            }
            if (shown >= kQueueCupMarks) QueueCup(Play);
        },
        [&] { return "TGame.DrawRellActionList (" + Surface + ")"; });
}

void DrawRell(const TPlay& Play, const std::string& Surface, tPerson Heroine) {
    Guarded(
        [&] {
            const TGame& game = Play.Game;
            DrawWorker(Play, Surface, Heroine, 0,
                       WorkerDark(game, Heroine, game.Shell.GameState == TGameState::PlayDemo));
        },
        [&] { return "TGame.DrawRell (" + Surface + ")"; });
}

void DrawCharLady(const TPlay& Play, const std::string& Surface) {
    Guarded(
        [&] {
            const tPerson& cleaner = Play.Game.People.CharLady;
            if (!CleanerOnDuty(cleaner)) return;
            std::int32_t lean = 0;
            // Walking is tested too, because Direction alone would leave a standing cleaner
            // leaning if it still held 3 or 4.
            if (cleaner.Walking && cleaner.Direction == kWalkDown) lean = kLeanDown;
            if (cleaner.Walking && cleaner.Direction == kWalkUp) lean = kLeanUp;
            // Passes false for Demo, so only the first level of all exempts her from the darkness.
            DrawWorker(Play, Surface, cleaner, lean, WorkerDark(Play.Game, cleaner, false));
        },
        [&] { return "TGame.DrawCharLady (" + Surface + ")"; });
}

void DrawVedro(const TPlay& Play, const std::string& Surface) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            const TIntegers& upgrades = game.Progress.Player.Upgrades;
            TVedro& bucket = game.Choice.Vedro;
            // The bucket needs both a zone on this level and the upgrade among the player's;
            // otherwise neither its picture nor its position is touched.
            if (bucket.Zone < 0 ||
                std::find(upgrades.begin(), upgrades.end(), kVedroZoneID) == upgrades.end())
                return;
            // In any other state there is no carrier, and the bucket is drawn at the position
            // already stored.
            const tPerson* carrier = bucket.State == kVedroWithRell      ? &game.People.Rell
                                     : bucket.State == kVedroWithCleaner ? &game.People.CharLady
                                                                         : nullptr;
            // Drawing writes the shared bucket position, not a local copy, so it follows the
            // carrier from draw to draw and keeps the last place once she no longer carries it,
            // until other code sets it. A carrier at (200, 300) with a picture 120 high puts it at
            // (175, 130).
            if (carrier)
                bucket.Pos = {carrier->X + kBucketOverHead.X,
                              carrier->Y - carrier->PictureHeight + kBucketOverHead.Y};
            DrawPicture(Play, "i_vedro.png", bucket.Pos, Surface);
        },
        [&] { return "TGame.DrawVedro (" + Surface + ")"; });
}

}  // namespace zel
