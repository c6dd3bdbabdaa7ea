// The before-level windows: their shared settings, the three OK buttons, and the description of
// what the level start set.
#include <array>
#include <string>
#include <string_view>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameHost.h"
#include "game/play/GameLevelStart.h"
#include "game/play/GameLevelStartParts.h"
#include "game/play/GameTimers.h"
#include "render/ZelGraphic.h"

namespace zel {

namespace {

// Carries the player from the before-level window into the day, and sets up and describes what
// that window shows. Each OK press runs one step: present the level's new customer type, present
// its new station, or start the day. The step is chosen afresh at each press from the level's
// record, the ultimate mode flag and the window on top, so no step counter is kept. The setters
// reach widgets through names built from a form prefix and a number, and DescribeLevelStart reads
// the same widgets and records back as text lines.
constexpr std::array<std::string_view, 7> kWeekdayResources{
    "WResource_LMonday", "WResource_LTuesday",  "WResource_LWednesday", "WResource_LThursday",
    "WResource_LFriday", "WResource_LSaturday", "WResource_LSunday"};

// The group pictures by wish kind; a kind outside its group's list leaves the picture as it is.
struct TGroupPicture {
    // Compared with the zone type that the shop has in this group.
    tZoneTypes Type;
    std::string_view Picture;
};
// Searched with the episode's first zone type; kGroup1 and kGroup2 take the second and third, so
// the order of the three tables follows the columns of ShopZoneTypes.
constexpr std::array<TGroupPicture, 2> kGroup0{
    {{ztKabinka, "Instr_Zona_clothes.png"}, {ztBiju, "Instr_Zona_biju.png"}}};
constexpr std::array<TGroupPicture, 3> kGroup1{
    {{ztHat, "Instr_Zona_hat.png"}, {ztGlass, "Instr_Zona_glasses.png"}, {ztBags, "Instr_Zona_bag.png"}}};
constexpr std::array<TGroupPicture, 2> kGroup2{
    {{ztFootWears, "Instr_Zona_boots.png"}, {ztGlove, "Instr_Zona_glove.png"}}};

// The size is a template parameter because the group tables differ in length.
template <std::size_t N>
std::string_view GroupPicture(const std::array<TGroupPicture, N>& Group, tZoneTypes Type) {
    for (const TGroupPicture& entry : Group)
        if (entry.Type == Type) return entry.Picture;
    // The empty view stands for "no match"; SetGroupPictures tests for it before it touches a
    // label.
    return {};
}

// A surface name that is later handed to the widgets as if it were a picture name.
constexpr char kZoomedFeature[] = "PictZoneBeforeLevel";

// All three mouse states get the same picture, otherwise hovering over the widget or pressing it
// could bring back the previous one.
void SetPicture(IHostWidgets& Widgets, const std::string& Widget, const std::string& Picture) {
    for (const std::string_view property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
        Widgets.Set(Widget, property, Picture);
}

// The caption of the interface object Name when it exists.
bool CopyCaption(IHostWidgets& Widgets, const std::string& Name, std::string_view Target) {
    // On false the target keeps the caption it had. The empty name is sorted out first, so Exists
    // is asked about real names only.
    if (Name.empty() || !Widgets.Exists(Name)) return false;
    Widgets.Set(Target, "Caption", Widgets.Get(Name, "Caption").ToText());
    return true;
}

// Step 1 of the OK: the level's new customer type is shown.
void ShowAboutCustomer(const TPlay& Play) {
    const TGame& game = Play.Game;
    IHostWidgets& widgets = Play.Host.Widgets();
    // NewPersIndex must be a valid index here; the OK handler has already turned away negative
    // values.
    const TPersonType& type = At(game.Catalogue.PersonTypes, game.Run.Level.NewPersIndex);
    widgets.Set("WAboutCustomer_LNewActor", "Visible", "True");
    SetPicture(widgets, "WAboutCustomer_LCustomerPic", type.PictureName);
    // The type's Caption holds the name of an interface object, not the text itself; the text is
    // fetched from that object.
    CopyCaption(widgets, type.Caption, "WAboutCustomer_LCustomerDescription");
    widgets.Set("WAboutCustomer_LSuperStar", "Visible", "False");
    widgets.Set("WAboutCustomer_IEStars", "Visible", "False");
    // Hide comes before show: at this point the top window is WBeforeLevel. In the opposite order
    // the hide would hit the window just opened.
    widgets.HideTopModal();
    widgets.ShowModal("WAboutCustomer");
}

// Step 2 of the OK: the level's new station is shown, zoomed to the label's height when it is
// higher. False, with nothing shown, when no zone has the ID.
bool ShowNewFeature(const TPlay& Play) {
    TGame& game = Play.Game;
    // The caller has checked that AddZones is not empty, which front() needs. Only the first added
    // zone is presented.
    const std::int32_t index = game.GetZoneByID(game.Run.Level.AddZones.front());
    if (index < 0) return false;
    const TZones& zone = game.Scene.Zones[static_cast<std::size_t>(index)];
    IHostWidgets& widgets = Play.Host.Widgets();
    // Without the label or the picture's height the picture is shown as it is.
    const TZelVariant labelHeight = widgets.Get("WNewFeature_LFeaturePic", "Height");
    // A label 100 high and a picture 200 high give 0.5, so the picture is shrunk; a picture 80
    // high gives 1.25 and stays as it is. The cast keeps the division from being cut to a whole
    // number, and the height test keeps out a division by zero.
    const double ratio = labelHeight.IsNull() || zone.PictureSize.Height <= 0
                             ? 1.0
                             : static_cast<double>(labelHeight.ToInteger()) / zone.PictureSize.Height;
    std::string shown = zone.Picture;
    // Pictures are only ever made smaller, since a ratio of 1 or more skips this block.
    if (ratio < 1) {
        IHostDrawing& drawing = Play.Host.Drawing();
        // The surface gets the picture's full size and the ratio is applied by the zoom, so the
        // surface itself is not reduced to the label's height.
        drawing.CreateSurface(kZoomedFeature, zone.PictureSize);
        drawing.ZoomInto(zone.Picture, kZoomedFeature, ratio);
        shown = kZoomedFeature;
    }
    SetPicture(widgets, "WNewFeature_LFeaturePic", shown);
    widgets.HideTopModal();
    CopyCaption(widgets, zone.NewCaption, "WNewFeature_LFeatureDescription");
    widgets.ShowModal("WNewFeature");
    // WNewFeature_BOK_MouseUp tests this mark to tell a station shown before the level, whose OK
    // goes on to the day, from the same window opened elsewhere.
    game.Shell.PrevGameState = TGameState::gsBeforeLevel;
    return true;
}

// Step 3 of the OK: the day's clock counts from now.
void StartDay(const TPlay& Play) {
    TGame& game = Play.Game;
    // Runs before the start time is written, so the tick stored below is the one that stands.
    ReInitTimers(Play);
    game.Shell.GameState = TGameState::GamePlay;
    // The clock is read once; the film effect and the trace event reuse this tick and so agree
    // exactly with the level's start.
    game.Timers.LevelStartTime = Play.Host.Time().SystemTick();
    game.Scene.FilmEffect1.StartTime = game.Timers.LevelStartTime;
    // Closes whichever window led here: WBeforeLevel itself or the customer or station window that
    // took its place.
    Play.Host.Widgets().HideTopModal();
    TraceEvent(Play.Host.Trace(), game.Timers.LevelStartTime, game, "day-start",
               {{"time-left", IntToStr(game.Timers.TimeLeft)}});
}

// Appends one line, the name, a blank and the value. An empty value becomes "-", so a line never
// ends after its name.
void Add(std::vector<std::string>& Lines, std::string_view Name, const std::string& Value) {
    Lines.push_back(std::string(Name) + " " + (Value.empty() ? std::string("-") : Value));
}

// The numbers, one blank between two.
template <class TNumbers>
std::string Joined(const TNumbers& Values) {
    // The values 3, 0 and 2 give "3 0 2". An empty list gives an empty text, which Add then writes
    // as "-".
    std::string text;
    for (const std::int32_t v : Values) text += (text.empty() ? "" : " ") + IntToStr(v);
    return text;
}

std::string PersonText(const TGame& Game, const tPerson& Person) {
    // The index is checked against both ends of the type table, so a person without a valid type
    // is still described, with "-" as the type.
    const std::string type = Person.TypeIndex >= 0 && static_cast<std::size_t>(Person.TypeIndex) <
                                                          Game.Catalogue.PersonTypes.size()
                                 ? Game.Catalogue.PersonTypes[static_cast<std::size_t>(Person.TypeIndex)].ID
                                 : std::string("-");
    return "type=" + type + " graph=" + IntToStr(Person.Graph) + " node=" + IntToStr(Person.CurrentNode) +
           " at=" + IntToStr(Person.X) + "," + IntToStr(Person.Y) + " walking=" + IntToStr(Person.Walking) +
           " action=" + IntToStr(Person.Action) + " target=" + IntToStr(Person.TargetZone) +
           " walk-start=" + IntToStr(Person.WalkStart);
}

}  // namespace

// The names are built from the episode and a door number counted from 1: episode 3 gives
// "Shop3_D1.png" up to "Shop3_D5.png".
std::vector<std::string> DoorPictures(std::int32_t Episode) {
    std::int32_t count = 0;
    switch (Episode) {
        case 1:
        case 2:
            count = 4;
            break;
        case 3:
            count = 5;
            break;
        case 6:
            count = 3;
            break;
        // Episodes without door pictures leave the count at 0, so the loop below does not run and
        // the list is empty.
        default:
            break;
    }
    std::vector<std::string> pictures;
    for (std::int32_t n = 1; n <= count; ++n)
        pictures.push_back("Shop" + IntToStr(Episode) + "_D" + IntToStr(n) + ".png");
    return pictures;
}

// Indexes below 10 are the digits themselves; 10, 11 and 12 are the dollar, euro and plus signs.
// Index 11 with Vip gives "CashDigitEuroVip.png". Above 12 the checked at() throws
// std::out_of_range.
std::string DigitPicture(std::int32_t Index, bool Vip) {
    static constexpr std::array<std::string_view, 3> kSigns{"Dollar", "Euro", "Plus"};
    const std::string name =
        Index < 10 ? IntToStr(Index) : std::string(kSigns.at(static_cast<std::size_t>(Index - 10)));
    return "CashDigit" + name + (Vip ? "Vip" : "") + ".png";
}

// Level counts from 0, so 0 is Monday and 6 is Sunday; any other level gives an empty name.
std::string WeekdayResource(std::int32_t Level) {
    if (Level < 0 || Level >= static_cast<std::int32_t>(kWeekdayResources.size())) return {};
    return std::string(kWeekdayResources[static_cast<std::size_t>(Level)]);
}

void CheckVariantButtons(const TPlay& Play, std::string_view Form) {
    const TIntegers& variants = Play.Game.Progress.Player.MiniGames;
    // Bounded by the list's length too, so a player record with fewer entries than groups is read
    // only as far as it goes.
    for (std::int32_t g = 0; g < kShopWishCount && static_cast<std::size_t>(g) < variants.size(); ++g) {
        const std::int32_t v = variants[static_cast<std::size_t>(g)];
        // An unknown variant leaves the group's buttons as they are.
        if (v < 0 || v > 2) continue;
        // Variant 1 is the group's first button, 2 its second, 0 its third.
        const std::int32_t button = 3 * g + (v == 0 ? 3 : v);
        // In the second group (g = 1) variant 0 checks RB6 and variant 2 checks RB5. Nothing is
        // unchecked here.
        Play.Host.Widgets().Set(std::string(Form) + "_RB" + IntToStr(button), "Checked", "True");
    }
}

void SetGroupPictures(const TPlay& Play, std::string_view Form) {
    const TGame& game = Play.Game;
    const std::int32_t episode = game.Progress.Player.CurrentEpisod;
    // Episodes count from 1 and the rows of ShopZoneTypes from 0; this test keeps the "- 1" below
    // inside the table.
    if (episode < 1 || episode > kBoutiqueCount) return;
    const tZoneTypes* types = game.Catalogue.ShopZoneTypes[episode - 1];
    const std::string_view pictures[kShopWishCount]{
        GroupPicture(kGroup0, types[0]), GroupPicture(kGroup1, types[1]), GroupPicture(kGroup2, types[2])};
    // Groups count from 0 but the labels from 1, so the first group's picture goes to "_LPic1".
    for (std::int32_t g = 0; g < kShopWishCount; ++g)
        if (!pictures[g].empty())
            SetPicture(Play.Host.Widgets(), std::string(Form) + "_LPic" + IntToStr(g + 1),
                       std::string(pictures[g]));
}

void WBeforeLevel_BOk_MouseUp(const TPlay& Play) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            const bool ultimate = game.Progress.UltimateMode == 1;
            const TLevel& level = game.Run.Level;
            // The windows are offered only while WBeforeLevel is on top. A press that comes from a
            // window which replaced it matches neither test and starts the day, which keeps the
            // same window from being shown again.
            if (!ultimate && level.NewPersIndex >= 0 && Play.Host.Widgets().TopModal() == "WBeforeLevel") {
                ShowAboutCustomer(Play);
                return;
            }
            // ShowNewFeature stands last because it acts: it runs only when the other tests hold.
            // When it finds no zone it returns false, and the same press goes on to StartDay.
            if (!ultimate && !level.AddZones.empty() && Play.Host.Widgets().TopModal() == "WBeforeLevel" &&
                ShowNewFeature(Play))
                return;
            StartDay(Play);
        },
        "TZelGameEngine.WBeforeLevel_BOk_MouseUp");
}

void WAboutCustomer_BOK_MouseUp(const TPlay& Play) { WBeforeLevel_BOk_MouseUp(Play); }

void WNewFeature_BOK_MouseUp(const TPlay& Play) {
    Guarded(
        [&] {
            // In the before-level case the OK continues the chain. Otherwise the window is merely
            // closed, and only if it is still on top, so that no other window is closed by
            // mistake.
            if (Play.Game.Shell.PrevGameState == TGameState::gsBeforeLevel)
                WBeforeLevel_BOk_MouseUp(Play);
            else if (Play.Host.Widgets().TopModal() == "WNewFeature")
                Play.Host.Widgets().HideTopModal();
        },
        "TZelGameEngine.WNewFeature_BOK_MouseUp");
}

// Appends to Lines without clearing it, and takes the game as const, so describing changes no game
// state. Names such as "shifted-zone" can occur several times.
void DescribeLevelStart(const TGame& Game, IHostWidgets& Widgets, std::vector<std::string>& Lines) {
    const TPlayer& player = Game.Progress.Player;
    const TLevel& level = Game.Run.Level;
    const TGameTimers& timers = Game.Timers;
    Add(Lines, "state", std::string(GameStateName(Game.Shell.GameState)));
    Add(Lines, "prev-state", std::string(GameStateName(Game.Shell.PrevGameState)));
    Add(Lines, "top", Widgets.TopModal());
    Add(Lines, "game-window", Widgets.IsModal("WGame") ? "1" : "0");
    Add(Lines, "paused", IntToStr(timers.Paused));
    Add(Lines, "tutorial-step", IntToStr(Game.Tutorial.TutorialStep));
    Add(Lines, "minigames", Joined(player.MiniGames));
    // Nine buttons, three for each group, numbered as CheckVariantButtons numbers them.
    for (std::int32_t n = 1; n <= 9; ++n) {
        const std::string button = "WBeforeLevel_RB" + IntToStr(n);
        Add(Lines, button,
            "checked=" + Widgets.Get(button, "Checked").ToText() +
                " enabled=" + Widgets.Get(button, "Enabled").ToText());
    }
    Add(Lines, "vitrine-bonuses", Joined(player.VitrineBonuses));
    Add(Lines, "wish-weights", Joined(level.WishWeights));
    Add(Lines, "prop1", Joined(Game.Scene.Prop1));
    Add(Lines, "prop2", Joined(Game.Scene.Prop2));
    Add(Lines, "prop3", Joined(Game.Scene.Prop3));
    Add(Lines, "level-time", IntToStr(level.LevelTime));
    Add(Lines, "time-left", IntToStr(timers.TimeLeft));
    Add(Lines, "level-start-time", IntToStr(timers.LevelStartTime));
    Add(Lines, "spawn-interval", IntToStr(level.SpawnInterval));
    Add(Lines, "enter-gap", IntToStr(level.EnterGap));
    Add(Lines, "last-spawn-tick", IntToStr(Game.Floor.LastSpawnTick));
    Add(Lines, "last-entry-tick", IntToStr(Game.Floor.LastEntryTick));
    Add(Lines, "shop-closed", IntToStr(timers.ShopClosed));
    Add(Lines, "drag-wish", IntToStr(Game.Carrying.DragWish));
    Add(Lines, "goal", IntToStr(level.Goal));
    Add(Lines, "ex-goal", IntToStr(level.ExGoal));
    const TRect& coupons = Game.Day.CouponArea;
    Add(Lines, "coupon-area",
        IntToStr(coupons.Left) + "," + IntToStr(coupons.Top) + "," + IntToStr(coupons.Right) + "," +
            IntToStr(coupons.Bottom));
    Add(Lines, "upgrades", Joined(player.Upgrades));
    std::string active;
    for (const TZones& zone : Game.Scene.Zones)
        if (zone.Active) active += (active.empty() ? "" : " ") + IntToStr(zone.ID);
    Add(Lines, "active-zones", active);
    // Only zones with a shift in X or Y get a line; the others are skipped.
    for (const TZones& zone : Game.Scene.Zones) {
        if (zone.PosPersShift.X == 0 && zone.PosPersShift.Y == 0) continue;
        const TPoints& nodes = Game.Scene.InGraph.Points;
        // Stays "-" when PosPersIn is not an index into the graph's points; the raw number is
        // written beside it either way.
        std::string node = "-";
        if (zone.PosPersIn >= 0 && static_cast<std::size_t>(zone.PosPersIn) < nodes.size()) {
            const TPoint& p = nodes[static_cast<std::size_t>(zone.PosPersIn)];
            node = IntToStr(p.X) + "," + IntToStr(p.Y);
        }
        Add(Lines, "shifted-zone",
            IntToStr(zone.ID) + " active=" + IntToStr(zone.Active) + " in-node=" + IntToStr(zone.PosPersIn) +
                " at=" + node);
    }
    Add(Lines, "rell", PersonText(Game, Game.People.Rell));
    const tPerson& cleaner = Game.People.CharLady;
    Add(Lines, "cleaner-hired",
        IntToStr(cleaner.IsCharlady) + " " + IntToStr(cleaner.IsCharladyO) + " " +
            IntToStr(cleaner.IsCharladyOO));
    Add(Lines, "cleaner", PersonText(Game, cleaner));
    // Collects every weekday label that is visible, so more than one name in this line shows that
    // an earlier day's label was left on.
    std::string days;
    for (const std::string_view label : kWeekdayLabels)
        if (Widgets.Get(label, "Visible").ToText() == "True")
            days += (days.empty() ? "" : " ") + std::string(label);
    Add(Lines, "weekday-shown", days);
    Add(Lines, "WBeforeLevel_LDay", Widgets.Get("WBeforeLevel_LDay", "Caption").ToText());
    for (std::int32_t n = 1; n <= 3; ++n) {
        const std::string label = "WBeforeLevel_LPic" + IntToStr(n);
        Add(Lines, label, Widgets.Get(label, "Picture").ToText());
    }
    Add(Lines, "WAboutCustomer_LCustomerPic", Widgets.Get("WAboutCustomer_LCustomerPic", "Picture").ToText());
    Add(Lines, "WNewFeature_LFeaturePic", Widgets.Get("WNewFeature_LFeaturePic", "Picture").ToText());
    Add(Lines, "music", level.Music);
}

}  // namespace zel
