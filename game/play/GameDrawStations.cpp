// Drawing the stations: pictures, glow frames, the cash desk, dirt, the served customer, the
// cleaning pictogram, the camera's ghost and the packages.
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/FloorInput.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameDrawPeople.h"
#include "game/play/GameDrawShared.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "game/play/Indicators.h"
#include "render/ZelInterfaces.h"

namespace zel {

namespace {

// Draws the shop's stations one by one in layers: main picture, cash desk, zone effects, dirt,
// served customer, foreground pictures and packages. DrawZones takes one view of the mouse and the
// carried customers, hands it to a painter, and either paints a single bucket or runs over the
// active zones. Within a station the order of the calls is the depth order, so moving a call
// changes what covers what. Painting also acts on the game around it: it can set the cursor and
// start or remove the cleaning pictogram. The queue questions at the end only read the game's
// lists.
constexpr std::uint8_t kCarriedBucketAlpha = 100;
constexpr std::uint8_t kCameraGhostAlpha = 150;
// How long a station shows its first pictures once a service has begun.
constexpr std::int32_t kServiceOpeningMs = 300;
constexpr std::int32_t kGlowOffset = 6;
const std::string kGameForm = "WGame";
const std::string kCleaningPictogram = "efPictogramCleaning.xml";

// The zones with these IDs are skipped by the loop in DrawZones, even when they are active or
// asked for as Single. The bucket branch there runs before this test.
bool NeverDrawnInPlay(std::int32_t ID) { return (ID >= 110 && ID <= 112) || (ID >= 201 && ID <= 203); }

// States not listed, such as Edit, Shop and PlayDemo, draw the desk's station without its desk
// picture and discount.
bool KassaShown(TGameState State) {
    switch (State) {
        case TGameState::GamePlay:
        case TGameState::Menu:
        case TGameState::Lose:
        case TGameState::Complete:
        case TGameState::Select:
        case TGameState::Dialog:
        case TGameState::MenuBonus:
        case TGameState::MiniGame:
            return true;
        default:
            return false;
    }
}

TPoint Plus(TPoint A, TPoint B) { return {A.X + B.X, A.Y + B.Y}; }

// One frame's view of the mouse and of what the player carries.
struct TMouseView {
    TPoint Mouse{};
    const tPerson* Carried = nullptr;  // the carried group's leader
    // Set as soon as DragPers1 is not negative, so it can be true while Carried is null, namely
    // when the index lies past the end of the customer list.
    bool Carrying = false;
    std::string Top;  // the top window
};

// Lives for one DrawZones call and holds only references, so the view and the lists must outlast
// it. The frame tick is read once in the constructor, which makes all stations of a pass compare
// their times with the same moment.
class TStationPainter {
public:
    TStationPainter(const TPlay& Play, const std::string& Surface, tPersonArr& Persons, tZonesArr& Zones,
                    const TMouseView& View)
        : play_(Play),
          surface_(Surface),
          persons_(Persons),
          zones_(Zones),
          view_(View),
          graphic_(Play.Host.Drawing().Graphic()),
          effects_(Play.Host.Effects()),
          now_(Play.Host.Time().FrameTick()) {}

    void Bucket(const TZones& Zone) {
        const std::uint8_t alpha = BucketInPlace() ? kOpaque : kCarriedBucketAlpha;
        Draw(Zone.Picture, Zone.PosPicture, alpha, 0);
        if (Zone.DrawFrameOnMouseOver && MouseIn(Zone) && view_.Top == kGameForm)
            Draw(Zone.Picture + std::string(kFrameGlowSuffix), Glow(Zone), kOpaque, 0);
    }

    // Finds the customer aimed at this zone, settles tint and service phase from it, then draws
    // from back to front. Whatever is drawn later covers what came before.
    void Station(std::int32_t Index, bool DrawServed, bool DrawServedHearts) {
        TZones& zone = zones_[static_cast<std::size_t>(Index)];
        const TGameState state = play_.Game.Shell.GameState;
        const bool in = MouseIn(zone);
        const std::int32_t served = ServedCustomer(zone);
        const tPerson* customer = served >= 0 ? &persons_[static_cast<std::size_t>(served)] : nullptr;
        // A customer may target the zone while still on the way, so being served needs InService
        // and an end of the walk.
        const bool serving = customer && customer->InService && !customer->Walking;
        std::uint8_t h = Highlight(zone, customer, in);
        // With a service started at tick 1000 the station is opening up to tick 1299; at 1300 the
        // difference is 0 and the filled pictures take over.
        const bool opening =
            customer && TickDiff(now_, AddTicks(customer->ServiceStart, kServiceOpeningMs)) < 0;
        // The filled picture may have an empty name; then no main picture is drawn and the tint
        // below stays in force.
        const std::string& main = zone.Busy && serving && !opening ? zone.PictureZonaFill : zone.Picture;
        if (!main.empty()) {
            // A station with a main picture shows the mouse by its glow frame instead, so the
            // white tint and PictureFrame are left to stations without one.
            h = 0;
            Draw(main, zone.PosPicture, kOpaque, 0);
            if (zone.DrawFrameOnMouseOver && in && view_.Top == kGameForm && zone.ZoneType != ztBurger)
                Draw(main + std::string(kFrameGlowSuffix), Glow(zone), kOpaque, 0);
        }
        if (zone.ZoneType == ztKassa && KassaShown(state)) {
            const TPoint kassa = Plus(zone.PosPicture, zone.PosKassa);
            Draw(zone.PictureKassa, kassa, kOpaque, 0);
            if (in && !zone.PictureKassaFrame.empty() && !view_.Carrying && view_.Top == kGameForm)
                Draw(zone.PictureKassaFrame, kassa, kOpaque, 0);
            DrawDiscount(play_, "MemorySurface");
        }
        const bool playing = state != TGameState::Edit && state != TGameState::MiniGame;
        // The list is drawn before dirt and customer, so those cover its effects.
        if (playing && !zone.EffectList.empty() && effects_.HasList(zone.EffectList))
            effects_.Draw(zone.EffectList, surface_, kAllInstances, TPoint{0, 0});
        if (in && zone.ZoneType != ztBegin && !view_.Carrying && !zone.Busy && zone.Dirty)
            play_.Host.Shell().SetCursor("CursorClick.png", TPoint{0, 0});
        if (h == kHighlight && zone.ZoneType != ztKassa) Draw(zone.PictureFrame, zone.PosPicture, kOpaque, 0);
        if (zone.Dirty) Draw(zone.PictureHlamW, Plus(zone.PosPicture, zone.PicturePosHlamW), kOpaque, h);
        // A customer at the cash desk takes the other branch: the desk never draws its customer
        // from here.
        if (serving && zone.ZoneType != ztKassa) {
            if (DrawServed)
                DrawPersons(play_, surface_, 1, persons_, zones_, served, true, DrawServedHearts, false);
            // Comes after the customer so that the station's front part covers the figure.
            Draw(opening ? zone.Picture2 : zone.PictureZonaFill2, zone.PosPicture, kOpaque, h);
            const tPerson& person = persons_[static_cast<std::size_t>(served)];
            // DrawPersons was told to leave the effects out; they are drawn here, above the
            // station's second picture, and also when DrawServed is false.
            if (!IsCarried(play_.Game, served) && !person.Done && !person.EffectList.empty())
                effects_.Draw(person.EffectList, surface_, kAllInstances, TPoint{0, 0});
        } else {
            Draw(zone.Picture2, zone.PosPicture, kOpaque, h);
        }
        // The zone's effects were drawn further up, so a pictogram added now is first drawn by the
        // painter's next pass.
        if (playing) CleaningPictogram(zone, Index);
        Draw(zone.PictureAfterPers, zone.PosPicture, kOpaque, h);
        if (Index == GetZoneForKamera(play_, play_.Game.Floor.Kamera))
            graphic_.Draw("St_1_kamera1.png", zone.PosPicture.X + zone.KameraPos.X,
                          zone.PosPicture.Y + zone.KameraPos.Y, surface_, kCameraGhostAlpha, nullptr, kWhite,
                          255);
        if (state != TGameState::Shop) Packages(zone);
    }

private:
    // Ignores empty names, which lets the callers pass optional pictures without a test of their
    // own.
    void Draw(const std::string& Picture, TPoint At, std::uint8_t Alpha, std::uint8_t WhiteStrength) {
        if (Picture.empty()) return;
        graphic_.Draw(Picture, At.X, At.Y, surface_, Alpha, nullptr, WhiteStrength ? kWhite : 0,
                      WhiteStrength);
    }

    // The glow picture starts 6 px further left and up than the station: a station at (200,150)
    // has its glow at (194,144).
    static TPoint Glow(const TZones& Zone) {
        return {Zone.PosPicture.X - kGlowOffset, Zone.PosPicture.Y - kGlowOffset};
    }

    bool MouseIn(const TZones& Zone) const { return PointInRect(Zone.ClickRect, view_.Mouse); }

    bool BucketInPlace() const;

    // Compares with the zone's ID, not its index, and returns the first match in list order, or
    // -1. The match may still be walking, so callers check the service themselves.
    std::int32_t ServedCustomer(const TZones& Zone) const {
        for (std::size_t i = 0; i < persons_.size(); ++i)
            if (persons_[i].TargetZone == Zone.ID) return static_cast<std::int32_t>(i);
        return -1;
    }

    // The white tint of a station under the mouse that the player can act on.
    std::uint8_t Highlight(const TZones& Zone, const tPerson* Served, bool In) const {
        if (play_.Game.Shell.GameState != TGameState::GamePlay || !In) return 0;
        if (Zone.ZoneType == ztBegin || Zone.ZoneType == ztKassa) return 0;
        // Only the wish of the group's leader decides whether the station lights up for a drop.
        const bool dropHere =
            !Zone.Busy && !Zone.Dirty && view_.Carried && view_.Carried->Wish == Zone.ZoneType;
        const bool cleanHere = Zone.Dirty && !view_.Carrying && !Zone.Busy && !Zone.BeingCleaned;
        // Lit while the customer sits at the wished station and waits for the service to begin.
        const bool serveHere = !view_.Carrying && Zone.Busy && Served && Served->Wish == Zone.ZoneType &&
                               !Served->WaitsForCashDesk && !Served->InService;
        return dropHere || cleanHere || serveHere ? kHighlight : 0;
    }

    void CleaningPictogram(const TZones& Zone, std::int32_t Index) {
        // The pictogram needs both the zone's own list and an existing list named Coins; otherwise
        // nothing is added or removed.
        if (Zone.EffectList.empty() || !effects_.HasList("Coins")) return;
        // The index keeps the names apart between stations.
        const std::string name = "cleaning-" + IntToStr(Index);
        const bool shown = effects_.Present(Zone.EffectList, name);
        if (Zone.Dirty && !Zone.BeingCleaned && !Zone.Busy && !play_.Game.Timers.LevelComplete && !shown) {
            // Placed at the station's middle: a picture of 120x80 at (300,200) gives (360,240).
            effects_.Add(Zone.EffectList, name, kCleaningPictogram, now_,
                         {Zone.PosPicture.X + Zone.PictureSize.Width / 2,
                          Zone.PosPicture.Y + Zone.PictureSize.Height / 2});
        } else if ((!Zone.Dirty || Zone.BeingCleaned) && shown) {
            // Becoming busy does not remove a pictogram; only cleaning or a clean station does.
            effects_.Delete(Zone.EffectList, name);
        }
    }

    void Packages(const TZones& Zone) {
        for (std::size_t k = 0; k < Zone.PaketTimes.size(); ++k) {
            // A package appears once its time has passed; at exactly that tick it is still hidden.
            if (Zone.PaketTimes[k] >= now_) continue;
            const std::string& picture = At(Zone.PaketPictures, static_cast<std::int64_t>(k));
            const TPoint pos = At(Zone.PaketsPos, static_cast<std::int64_t>(k));
            const TSize size = play_.Host.Drawing().SurfaceSize(picture);
            // PaketsPos names the lower left corner, so the height is taken off: with the station
            // at Y 100, an offset of 50 and a height of 30, the picture starts at 120 and ends at
            // 150.
            Draw(picture, {Zone.PosPicture.X + pos.X, Zone.PosPicture.Y + pos.Y - size.Height}, kOpaque, 0);
        }
    }

    const TPlay& play_;
    const std::string& surface_;
    tPersonArr& persons_;
    tZonesArr& zones_;
    const TMouseView& view_;
    IZelGraphic& graphic_;
    IHostEffects& effects_;
    TTick now_;
};

bool TStationPainter::BucketInPlace() const { return play_.Game.Choice.Vedro.State == kVedroAtPlace; }

}  // namespace

bool ZoneQueued(const TGame& Game, const tPerson& Person) {
    const std::int32_t zone = Game.GetZoneByID(Person.TargetZone);
    if (zone < 0) return false;
    const tZonesArr& zones = Game.CurrentZones();
    // The demo has a queue of its own.
    const tRellActionList& queue =
        Game.Shell.GameState == TGameState::PlayDemo ? Game.People.DemoRellActions : Game.People.RellActions;
    const bool desk = zones[static_cast<std::size_t>(zone)].ZoneType == ztKassa;
    for (const TRellAction& action : queue) {
        if (action.Zone == zone) return true;
        // All cash desks count as one: a customer at desk zone 4 is queued when the action names
        // desk zone 7. The range test comes first because the action's zone is used as an index.
        if (desk && action.Zone >= 0 && action.Zone < static_cast<std::int32_t>(zones.size()) &&
            zones[static_cast<std::size_t>(action.Zone)].ZoneType == ztKassa)
            return true;
    }
    return false;
}

// Partner is an index into the customer list; one outside it, as for a customer without a partner,
// gives false.
bool PartnerZoneQueued(const TGame& Game, const tPerson& Person) {
    const tPersonArr& persons = Game.People.Persons;
    if (Person.Partner < 0 || Person.Partner >= static_cast<std::int32_t>(persons.size())) return false;
    return ZoneQueued(Game, persons[static_cast<std::size_t>(Person.Partner)]);
}

void DrawZones(const TPlay& Play, const std::string& Surface, tPersonArr& Persons, tZonesArr& Zones,
               std::int32_t Single, bool DrawServed, bool DrawServedHearts) {
    Guarded(
        [&] {
            const TGame& game = Play.Game;
            TMouseView view;
            view.Mouse = Play.Host.Shell().MousePos();
            view.Top = Play.Host.Widgets().TopModal();
            const std::int32_t carried = game.Carrying.DragPers1;
            view.Carrying = carried >= 0;
            if (carried >= 0 && carried < static_cast<std::int32_t>(Persons.size()))
                view.Carried = &Persons[static_cast<std::size_t>(carried)];
            TStationPainter painter(Play, Surface, Persons, Zones, view);
            const auto count = static_cast<std::int32_t>(Zones.size());
            // Only a call for a single zone takes the bucket's own path with its carried look; a
            // pass over all zones draws a bucket through Station.
            if (Single >= 0 && Single < count) {
                const TZones& zone = Zones[static_cast<std::size_t>(Single)];
                if (zone.Active && zone.ZoneType == ztVedro) {
                    painter.Bucket(zone);
                    return;
                }
            }
            for (std::int32_t p = 0; p < count; ++p) {
                if (Single >= 0 && p != Single) continue;
                const TZones& zone = Zones[static_cast<std::size_t>(p)];
                if (!zone.Active || NeverDrawnInPlay(zone.ID)) continue;
                painter.Station(p, DrawServed, DrawServedHearts);
            }
        },
        [&] { return "TGame.DrawZones (" + Surface + ")"; });
}

}  // namespace zel
