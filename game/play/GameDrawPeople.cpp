// Drawing customers, their hearts and the carried customers; the wish pictogram and the couple
// heart that follow customers.
#include "game/play/GameDrawPeople.h"

#include <cmath>
#include <cstdlib>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/FloorDrop.h"
#include "game/play/FloorInput.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameDrawShared.h"
#include "game/play/GameFloorFrame.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "platform/AsciiCase.h"
#include "render/ZelInterfaces.h"

namespace zel {

namespace {

// Red sits in the lowest byte of the colour value, so this is the red tint passed to Draw and not
// blue, as an RRGGBB reading would suggest.
constexpr std::uint32_t kRed = 0x0000FF;
// Divisor of the fade in DrawCustomerPicture: a tick difference of this size gives full opacity,
// and smaller ones give proportionally less.
constexpr std::int32_t kGrannyFadeMs = 500;
// The sixth boutique has no street pass; in the fifth, street customers show in the shop pass too.
constexpr std::int32_t kNoStreetEpisode = 6;
constexpr std::int32_t kStreetInShopEpisode = 5;
// The women's customer types, whose pictograms are the women's.
constexpr std::int32_t kFirstWomanType = 5;
// Both bounds belong to the range, so types 5, 6, 7 and 8 get the women's pictures.
constexpr std::int32_t kLastWomanType = 8;

// Tutorial steps of the first slot's drop preview: at the first the place is found but not drawn,
// at the second it is not looked for.
constexpr std::int32_t kNoPreviewStep = 176;
constexpr std::int32_t kNoSlot0PreviewStep = 706;

// These are prefixes: FreeInstanceName appends a number to form the instance name.
// CreatePersEffect also appends ".xml" to the two below to name the effect file, so renaming one
// changes which file is loaded.
const std::string kThinking = "efPictogramThinking";
const std::string kPictogramMove = "efPictogramMove";
const std::string kPictogramComeToMe = "efPictogramComeToMe";

// The carried customers and the demo's.
bool Carried(const TGame& Game, std::int32_t Index) {
    // The demo's pair counts as carried here, so the customers' pass leaves it out as well.
    // DrawIcons asks plain IsCarried instead, because it places hearts at the mouse for the real
    // drag slots.
    return IsCarried(Game, Index) || Index == Game.Demo.DemoDragPers1 || Index == Game.Demo.DemoDragPers2;
}

// The smallest k from 0 for which the list holds no instance Prefix + k.
std::string FreeInstanceName(IHostEffects& Effects, const std::string& List, const std::string& Prefix) {
    // With Prefix0 and Prefix1 present the result is Prefix2, and a gap left by a deleted instance
    // is reused. A customer without an effect list gets Prefix0 without asking the host. The name
    // is not reserved: until an instance is added, a second call returns the same one.
    for (std::int32_t k = 0;; ++k) {
        std::string name = Prefix + IntToStr(k);
        if (List.empty() || !Effects.Present(List, name)) return name;
    }
}

bool InstancePresent(IHostEffects& Effects, const std::string& List, const std::string& Name) {
    // The emptiness tests come first so that the host is not asked about an unnamed list or
    // instance. Callers use this as the guard before they move or read an instance.
    return !List.empty() && !Name.empty() && Effects.Present(List, Name);
}

// The PairEffect of a carried pair leader, whose couple heart the customers' pass leaves out.
std::string CarriedPairHeart(const TGame& Game) {
    // Looks at the first two drag slots and returns the heart of the first pair leader found. With
    // nobody carried, or no leader among them, the name is empty and the caller excludes nothing
    // by name.
    const tPersonArr& persons = Game.People.Persons;
    for (const std::int32_t index : {Game.Carrying.DragPers1, Game.Carrying.DragPers2}) {
        if (index < 0 || index >= static_cast<std::int32_t>(persons.size())) continue;
        const tPerson& person = persons[static_cast<std::size_t>(index)];
        if (person.Pair && person.PairLeader) return person.PairEffect;
    }
    return {};
}

// The customer's picture in the customers' pass: highlighted when active, faded, tinted red while
// dissatisfied.
void DrawCustomerPicture(const TPlay& Play, const std::string& Surface, tPerson& Person, std::int32_t Index,
                         tPersonArr& Persons, tZonesArr& Zones, TTick Now) {
    TGame& game = Play.Game;
    IZelGraphic& graphic = Play.Host.Drawing().Graphic();
    const TGameState state = game.Shell.GameState;
    // Read before this call can overwrite it: it holds the customer highlighted earlier in the
    // same pass. That lets a pair's second member, drawn later in depth order, light up together
    // with its partner.
    const std::int32_t highlighted = game.Drawing.HighlightedPers;
    const bool takeable =
        CanTakePerson(Play, Index) || (Person.Pair && highlighted >= 0 && Person.Partner == highlighted);
    const bool active =
        takeable || (state != TGameState::PlayDemo && CanClickOnPerson(Play, Persons, Zones, Index));
    // X is the middle of the picture and Y its bottom edge, where the feet are. A customer at
    // (300, 400) with an 80 by 150 picture is drawn from (260, 250).
    const std::int32_t x = Person.X - Person.PictureWidth / 2;
    const std::int32_t y = Person.Y - Person.PictureHeight;
    // An empty picture skips only the drawing. An active customer without one can still become the
    // highlighted customer and set the cursor.
    const bool drawn = !Person.Picture.empty();
    if (active) {
        // Once the customer's zone, or that of the pair's partner, is already queued, the customer
        // is drawn plainly and does not become the highlighted one, though the cursor still
        // reacts.
        const bool queued = ZoneQueued(game, Person) || (Person.Pair && PartnerZoneQueued(game, Person));
        if (!queued && state == TGameState::GamePlay && !Person.Walking) {
            if (drawn) graphic.Draw(Person.Picture, x, y, Surface, kOpaque, nullptr, kWhite, kHighlight);
            game.Drawing.HighlightedPers = Index;
        } else if (drawn) {
            graphic.Draw(Person.Picture, x, y, Surface, kOpaque, nullptr, 0, 0);
        }
        if (takeable)
            Play.Host.Shell().SetCursor("CursorMove.png", TPoint{0, 0});
        else
            Play.Host.Shell().SetCursorOffset(TPoint{0, 0});
        // Active customers leave here, so neither the fade nor the red tint below applies to them.
        return;
    }
    if (!drawn) return;
    std::uint8_t alpha = kOpaque;
    // The fade applies to this one picture, compared without regard to case. The remaining ticks
    // are scaled to 0..255: a difference of 100 gives 100 * 255 / 500 = 51. The clamp keeps a
    // difference outside 0..500 from wrapping in the narrowing to a byte.
    if (Armed(game.Drawing.GrannyFadeEnd) && SameText(Person.Picture, "OLDW.PNG"))
        alpha = static_cast<std::uint8_t>(
            std::clamp(RoundToInt32(static_cast<double>(TickDiff(game.Drawing.GrannyFadeEnd, Now)) * 255 /
                                    kGrannyFadeMs),
                       0, 255));
    // The tint strength follows the colour value of the running effect: 0.4 gives 102. Without an
    // effect list it is 0. This branch draws opaque and so takes precedence over the fade.
    if (!Person.DissatisfiedEffect.empty()) {
        const double c = Person.EffectList.empty() ? 0.0
                                                   : Play.Host.Effects().ColorValue(
                                                         Person.EffectList, Person.DissatisfiedEffect, 0, 0);
        const auto strength = static_cast<std::uint8_t>(std::clamp(RoundToInt32(c * 255), 0, 255));
        graphic.Draw(Person.Picture, x, y, Surface, kOpaque, nullptr, kRed, strength);
        return;
    }
    graphic.Draw(Person.Picture, x, y, Surface, alpha, nullptr, 0, 0);
}

// Moves the customer's wish pictogram, VIP or press marker and stars with it.
void FollowCustomer(const TPlay& Play, tPerson& Person, tZoneTypes TargetType) {
    IHostEffects& effects = Play.Host.Effects();
    // Only the name is set here; no instance is added. Because the name was chosen as not present,
    // the move below does nothing until an instance of that name exists. A set name also makes
    // CreatePersEffect return early.
    if (Person.InService && TargetType != ztBegin && Person.PictogramEffect.empty())
        Person.PictogramEffect = FreeInstanceName(effects, Person.EffectList, kThinking);
    if (InstancePresent(effects, Person.EffectList, Person.PictogramEffect)) {
        // The same 40 pixel shift CreatePersEffect applies when it adds the pictogram, with the
        // same exception for ztBegin. The two must agree, or the pictogram jumps on the first
        // frame after its creation.
        const std::int32_t shift = TargetType == ztBegin ? 0 : 40;
        effects.Move(Person.EffectList, Person.PictogramEffect,
                     {Person.X + Person.PictogramDX + shift, Person.Y + Person.PictogramDY + shift});
    }
    if (!(Person.Vip || Person.Press) || Person.MarkerEffect.empty()) return;
    const TPoint top{Person.X, Person.Y - Person.PictureHeight};
    if (InstancePresent(effects, Person.EffectList, Person.MarkerEffect))
        effects.Move(Person.EffectList, Person.MarkerEffect, top);
    // The stars are a separate instance whose name is derived from the marker's, so they can be
    // present or absent independently of it.
    const std::string stars = Person.MarkerEffect + "Stars";
    if (InstancePresent(effects, Person.EffectList, stars)) {
        // The stars go to the top of the picture for a VIP and to its middle for the press. With
        // both flags set the press position wins, as it is applied last.
        if (Person.Vip) effects.Move(Person.EffectList, stars, top);
        if (Person.Press)
            effects.Move(Person.EffectList, stars, {Person.X, Person.Y - Person.PictureHeight / 2});
    }
}

// The white silhouette of the carried customer at the node of Zone.
void DrawSilhouette(const TPlay& Play, const std::string& Surface, const TPersonType& Type,
                    std::int32_t Node) {
    // The node is where the feet go, so the picture is centred on it and raised by its full
    // height. Picture and size both come from the type, not from the walk frame the customer
    // currently shows.
    const TPoint node = At(Play.Game.CurrentGraph(TWalkGraphKind::In).Points, Node);
    Play.Host.Drawing().Graphic().Draw(Type.PictureName, node.X - Type.Size.Width / 2,
                                       node.Y - Type.Size.Height, Surface, kOpaque, nullptr, kWhite, 255);
}

// Where the carried customer of Slot would be put down: the first zone that takes it, drawn as a
// white silhouette at its place (slot 0) or at the places near it (slots 1 and 2).
void DrawDropPreview(const TPlay& Play, const std::string& Surface, tPersonArr& Persons, tZonesArr& Zones,
                     std::int32_t Index, std::int32_t Slot) {
    const TGame& game = Play.Game;
    const std::int32_t step = game.Tutorial.TutorialStep;
    if (Slot == 0 && step == kNoSlot0PreviewStep) return;
    const tPerson& person = At(Persons, Index);
    const TPersonType& type = At(game.Catalogue.PersonTypes, person.TypeIndex);
    const tZoneTypes wish = game.Carrying.DragWish;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(Zones.size()); ++i) {
        const TZones& zone = Zones[static_cast<std::size_t>(i)];
        // The zone must be active, accept this customer and not be dirty. A zone that fails is
        // passed over and the search goes on in list order, so the order of Zones decides between
        // several candidates.
        if (!zone.Active || !CheckZoneAndPerson(Play, Zones, Persons, i, Index) || zone.Dirty) continue;
        const bool matches = zone.ZoneType == wish || wish == ztAny;
        if (!CanDropPerson(Play, i, Index, Persons, Zones)) continue;
        // Slot 0 stands in the zone itself, at its second place when the first is busy. The search
        // ends here even in the tutorial step that draws nothing.
        if (Slot == 0) {
            if (!matches) continue;
            if (step != kNoPreviewStep)
                DrawSilhouette(Play, Surface, type, zone.Busy ? zone.PosPers2 : zone.PosPers);
            return;
        }
        // Slot 1 takes the first answer. Slot 2 passes that answer into a second call to get a
        // further place, so the two companions are not previewed on one spot. A negative result
        // means no place, and the next zone is tried.
        std::int32_t near = GetZoneNear(Play, i, -1, person.Vip != 0, 1);
        if (Slot == 2) near = GetZoneNear(Play, i, near, person.Vip != 0, 1);
        if (near < 0 || !matches) continue;
        DrawSilhouette(Play, Surface, type, At(Zones, near).PosPers);
        return;
    }
}

}  // namespace

// The "wo" prefix turns "man" into "woman": for boots, type 6 gives Pic_boots_woman.png and type 4
// gives Pic_boots_man.png. Cash desk, glasses and bags have one picture for everybody. An empty
// result means the wish has no picture, and CreatePersEffect then creates no effect.
std::string WishPictogram(tZoneTypes Wish, std::int32_t TypeIndex) {
    const std::string wo = TypeIndex >= kFirstWomanType && TypeIndex <= kLastWomanType ? "wo" : "";
    switch (Wish) {
        case ztKabinka:
            return "Pic_clothes_" + wo + "man.png";
        case ztFootWears:
            return "Pic_boots_" + wo + "man.png";
        case ztHat:
            return "Pic_hat_" + wo + "man.png";
        case ztKassa:
            return "Pic_baks.png";
        case ztGlass:
            return "Pic_glasses.png";
        case ztGlove:
            return "Pic_hand_" + wo + "man.png";
        case ztBiju:
            return "Pic_access_" + wo + "man.png";
        case ztBags:
            return "Pic_bag_man.png";
        default:
            return {};
    }
}

// Draws one pass of the customers of Graph, where 0 is the street. A Single of 0 or more limits
// the pass to that customer, and a negative one draws them all. Besides drawing, the pass updates
// the highlighted customer, the cursor, finished dissatisfaction effects and the positions of the
// effects that follow customers.
void DrawPersons(const TPlay& Play, const std::string& Surface, std::int32_t Graph, tPersonArr& Persons,
                 tZonesArr& Zones, std::int32_t Single, bool ShowBoothCustomers, bool DrawHearts,
                 bool DrawEffects) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            const std::int32_t episode = game.Progress.Player.CurrentEpisod;
            if (Graph == 0 && episode == kNoStreetEpisode) return;
            // Each pass starts without a highlight. DrawCustomerPicture sets it and also reads it
            // for pairs, so a value left from an earlier pass would light up the wrong partner.
            // The early return above leaves the old value untouched.
            game.Drawing.HighlightedPers = -1;
            const TTick now = Play.Host.Time().FrameTick();
            const TGameState state = game.Shell.GameState;
            IZelGraphic& graphic = Play.Host.Drawing().Graphic();
            IHostEffects& effects = Play.Host.Effects();
            // Later entries are painted over earlier ones, so this order decides who stands in
            // front. The list is kept apart from Persons, hence the range check on each index.
            for (const std::int32_t e : game.Drawing.PersDepthOrder) {
                if (e < 0 || e >= static_cast<std::int32_t>(Persons.size())) continue;
                if (Single >= 0 && e != Single) continue;
                tPerson& person = Persons[static_cast<std::size_t>(e)];
                if (state == TGameState::MiniGame && !person.Visible) continue;
                const tZoneTypes target = TargetZoneType(game, person);
                // A customer being served in a booth is hidden unless the caller asks for booth
                // customers. One still walking there is drawn.
                if (person.InService && !person.Walking && target == ztKabinka && !ShowBoothCustomers)
                    continue;
                const bool onGraph = person.Graph == Graph ||
                                     (episode == kStreetInShopEpisode && person.Graph == 0 && Graph == 1);
                if (!onGraph || Carried(game, e)) continue;
                // The shadow is drawn before the picture so that it lies under the feet. Standing
                // customers and those on the street have none.
                if (person.Graph != 0 && person.Walking) {
                    const TSize shadow = game.Catalogue.PersShadowSize;
                    graphic.Draw("Pers_shadow.png", person.X - shadow.Width / 2,
                                 person.Y - shadow.Height / 2 - 10, Surface, kOpaque, nullptr, 0, 0);
                }
                // When the effect has ended its name is cleared, which stops the red tint. This
                // must come before DrawCustomerPicture, which would otherwise ask for the colour
                // of an instance that is gone.
                if (!person.DissatisfiedEffect.empty() &&
                    !InstancePresent(effects, person.EffectList, person.DissatisfiedEffect))
                    person.DissatisfiedEffect.clear();
                DrawCustomerPicture(Play, Surface, person, e, Persons, Zones, now);
                if (DrawEffects && !person.Done && !person.EffectList.empty())
                    effects.Draw(person.EffectList, Surface, kAllInstances, TPoint{0, 0});
                if (DrawHearts) DrawIcons(Play, e, Surface, TPoint{0, 0}, Persons);
                if (person.CarriesBurger) {
                    graphic.Draw("m_burder_ikonka.png", person.X - 30, person.Y - person.PictureHeight - 60,
                                 Surface, kOpaque, nullptr, 0, 0);
                    DrawBurger(Play, Surface, 0, person.X - 40, person.Y - person.PictureHeight - 50,
                               person.BurgerOrder, 1);
                }
                // Pair hearts live in one shared list and not in the customers' own lists, so they
                // need a draw of their own. The heart of a carried pair is left out by name.
                if (!game.Demo.DemoRunning && now >= 0 && effects.HasList(kParaEffectList))
                    effects.DrawExcept(kParaEffectList, Surface, now, TPoint{0, 0}, CarriedPairHeart(game));
                // Runs after the customer's effects were drawn, so the positions set here show
                // from the next draw of that list.
                FollowCustomer(Play, person, target);
            }
        },
        [&] { return "TGame.DrawPersons (" + Surface + ", " + IntToStr(Graph) + ")"; });
}

// Draws the row of hearts of one customer: full ones, one partly filled by Patience, then empty
// ones. Offset is used only for a carried customer, whose row follows the mouse, so the customers'
// pass hands in zero.
void DrawIcons(const TPlay& Play, std::int32_t Index, const std::string& Surface, TPoint Offset,
               const tPersonArr& Persons) {
    Guarded(
        [&] {
            const TGame& game = Play.Game;
            const TGameState state = game.Shell.GameState;
            if (game.Demo.DemoRunning || state == TGameState::MenuBonus || state == TGameState::MiniGame)
                return;
            if (Index < 0 || Index >= static_cast<std::int32_t>(Persons.size())) return;
            const tPerson& person = Persons[static_cast<std::size_t>(Index)];
            const tZoneTypes target = TargetZoneType(game, person);
            if (person.InService && StationHidesHearts(target)) return;
            // Street customers show no hearts, including those the shop pass draws in the fifth
            // boutique.
            if (person.HideHearts || person.Graph == 0) return;
            const TPersonType& type = At(game.Catalogue.PersonTypes, person.TypeIndex);
            // The sizes the level start measured: no lookup per customer and frame.
            const TSize full = game.Day.HeartSizes[kHeartFullIndex];
            const TSize empty = game.Day.HeartSizes[kHeartEmptyIndex];
            // The larger of the two, so that a customer holding more hearts than the maximum still
            // gets every one drawn.
            const std::int32_t count = std::max(person.MaxHearts, person.Hearts);
            const std::int32_t d = type.DeltaBetweenHeart;
            // Half the width of the row, which is count - 1 steps plus one whole heart. Five
            // hearts at step 20 and width 24 give (100 + 24 - 20) / 2 = 52. Subtracting it from a
            // middle point centres the row.
            const std::int32_t half = (count * d + full.Width - d) / 2;
            TPoint row{person.X + type.HeartsShift.X + 40, person.Y + type.HeartsShift.Y + 40};
            if (IsCarried(game, Index)) {
                const TPoint mouse = Play.Host.Shell().MousePos();
                row = {mouse.X + Offset.X + type.Size.Width / 2 - half,
                       person.PictureHeight + mouse.Y + type.HeartsShift.Y + Offset.Y + 25};
            } else if (target == ztBegin || target == ztKassa) {
                // At these two targets the row is centred on the customer instead of starting to
                // the side.
                row = {person.X - half, person.Y + type.HeartsShift.Y};
            }
            IZelGraphic& graphic = Play.Host.Drawing().Graphic();
            // Counted from 1 so that i compares directly with Hearts: below it full, above it
            // empty, equal to it the heart being used up. With Hearts at 0 all are empty.
            for (std::int32_t i = 1; i <= count; ++i) {
                const std::int32_t x = row.X + (i - 1) * d;
                if (i < person.Hearts) {
                    graphic.Draw(kHeartFull, x, row.Y - full.Height / 2, Surface, kOpaque, nullptr, 0, 0);
                } else if (i > person.Hearts) {
                    graphic.Draw(kHeartEmpty, x, row.Y - empty.Height / 2, Surface, kOpaque, nullptr, 0, 0);
                } else {
                    // The current heart is drawn in two layers: the empty one, then the lower part
                    // of the full one over it.
                    graphic.Draw(kHeartEmpty, x + 1, row.Y - empty.Height / 2, Surface, kOpaque, nullptr, 0,
                                 0);
                    const std::int32_t h = full.Height;
                    // Rows cut from the top of the full heart. With a height of 20 and Patience 7,
                    // c = 20 - 14 = 6, so the lower 14 rows show. Patience 10 shows it whole and 0
                    // shows nothing of it. The picture is drawn c lower so that the remaining rows
                    // keep their place.
                    const std::int32_t c = RoundToInt32(h - h * static_cast<double>(person.Patience) / 10);
                    const TRect part{0, c, full.Width, h};
                    graphic.Draw(kHeartFull, x, row.Y - h / 2 + c, Surface, kOpaque, &part, 0, 0);
                }
            }
        },
        [&] { return "TGame.DrawIcons (" + IntToStr(Index) + ", " + Surface + ")"; });
}

// The carried customers are looked up in Persons and drawn from the game's own lists.
void DrawPersonUnderMouse(const TPlay& Play, const std::string& Surface, tPersonArr& Persons,
                          tZonesArr& /*Zones*/) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            const std::int32_t carried[] = {game.Carrying.DragPers1, game.Carrying.DragPers2,
                                            game.Carrying.DragPers3};
            for (std::int32_t slot = 0; slot < 3; ++slot) {
                const std::int32_t index = carried[slot];
                if (index < 0 || index >= static_cast<std::int32_t>(Persons.size())) continue;
                const tPerson& person = Persons[static_cast<std::size_t>(index)];
                // Only customers on graph 1 are drawn at the mouse.
                if (person.Graph != 1) continue;
                // The carried customers stand side by side, 80 pixels per slot: 0, 80 and 160. The
                // offset uses the picture height from before the call, which may then switch to
                // another walk frame.
                DrawPersonUnderMouseN(Play, Surface, game.People.Persons, game.CurrentZones(), index,
                                      TPoint{80 * slot, -person.PictureHeight / 2}, slot);
            }
        },
        [&] { return "TGame.DrawPersonUnderMouse (" + Surface + ")"; });
}

// Picks the walk frame from the clock, so no animation state is stored. With Speed 100, Now 1230,
// SpeedAnimeDrag 10 and 8 frames: 123000 / 1000 / 10 = 12.3, rounded to 12, and 12 % 8 gives frame
// 4.
std::int32_t CarryFrame(std::int32_t Speed, TTick Now, std::int32_t SpeedAnimeDrag, std::int32_t Frames) {
    // Guards both the division and the remainder below. The caller takes -1 as "keep the present
    // picture".
    if (Frames <= 0 || SpeedAnimeDrag == 0) return -1;
    // The product wraps as the 32-bit multiplication does.
    const auto p =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(Speed) * static_cast<std::uint32_t>(Now));
    // The wrapped product can be negative: with Speed 100 it leaves the 32-bit range once Now
    // passes 21474836. The absolute value keeps the index from going negative for a positive
    // SpeedAnimeDrag.
    const std::int64_t k = RoundToInt32(std::fabs(p / 1000.0) / SpeedAnimeDrag);
    return static_cast<std::int32_t>(k % Frames);
}

void DrawPersonUnderMouseN(const TPlay& Play, const std::string& Surface, tPersonArr& Persons,
                           tZonesArr& Zones, std::int32_t Index, TPoint Offset, std::int32_t Slot) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            tPerson& person = At(Persons, Index);
            const TPersonType& type = At(game.Catalogue.PersonTypes, person.TypeIndex);
            const TPoint mouse = Play.Host.Shell().MousePos();
            const TTick now = Play.Host.Time().FrameTick();
            const std::vector<TWalkFrame>& frames = type.Walk[wdDown];
            const std::int32_t k =
                CarryFrame(type.Speed, now, type.SpeedAnimeDrag, static_cast<std::int32_t>(frames.size()));
            // Picture and size change together, because everything placed below is computed from
            // the size of the frame shown.
            if (k >= 0) {
                person.Picture = frames[static_cast<std::size_t>(k)].Picture;
                person.PictureWidth = frames[static_cast<std::size_t>(k)].Size.Width;
                person.PictureHeight = frames[static_cast<std::size_t>(k)].Size.Height;
            }
            // Drawn before the customer, so the silhouette lies beneath the carried picture.
            DrawDropPreview(Play, Surface, Persons, Zones, Index, Slot);
            // Offset.Y arrives as minus half the picture height, and adding the half back leaves
            // 25. For a height of 150, a.Y = 75 - 75 + 25 = 25, and the picture's top ends up at
            // mouse.Y + 25 - 75, 50 pixels above the cursor.
            const TPoint a{Offset.X + 30, person.PictureHeight / 2 + Offset.Y + 25};
            const std::int32_t halfHeight = person.PictureHeight / 2;
            if (person.Pair) {
                // The position is that of the feet, as for a standing customer, because
                // SetPosToParaEffect subtracts the picture height itself.
                person.PairEffectPos = {mouse.X + a.X, mouse.Y + halfHeight + a.Y};
                // The path is rebuilt for the leader, whose PairEffect names the heart. It reads
                // the positions of both members, so a leader drawn before its partner works with
                // the partner's position from the previous draw.
                if (person.PairLeader) SetPosToParaEffect(Play, Index);
            }
            Play.Host.Drawing().Graphic().Draw(person.Picture, mouse.X + a.X - person.PictureWidth / 2,
                                               mouse.Y + a.Y - halfHeight, Surface, kOpaque, nullptr, 0, 0);
            // The pictogram is placed below from the type's own shift; these two values are what
            // FollowCustomer reads once the customer is no longer carried.
            person.PictogramDX = type.Size.Width / 2 + 8;
            person.PictogramDY = -type.Size.Height - 12;
            IHostEffects& effects = Play.Host.Effects();
            if (InstancePresent(effects, person.EffectList, person.PictogramEffect))
                effects.Move(person.EffectList, person.PictogramEffect,
                             {mouse.X + type.PictogramShift.X + a.X,
                              mouse.Y + halfHeight + type.PictogramShift.Y + a.Y});
            // Gets the plain Offset and not a, since DrawIcons adds its own distances for a
            // carried customer.
            DrawIcons(Play, Index, Surface, Offset, Persons);
            if ((person.Vip || person.Press) && !person.MarkerEffect.empty()) {
                // While carried, the marker is parked at a fixed point and only the stars follow
                // the picture. FollowCustomer brings the marker back to the customer's head after
                // the drop.
                if (InstancePresent(effects, person.EffectList, person.MarkerEffect))
                    effects.Move(person.EffectList, person.MarkerEffect, {1000, 1000});
                const std::string stars = person.MarkerEffect + "Stars";
                if (InstancePresent(effects, person.EffectList, stars))
                    effects.Move(person.EffectList, stars, {mouse.X + a.X, mouse.Y + a.Y - halfHeight});
            }
            // Comes after all the moves above so that the effects appear at this frame's mouse
            // position.
            if (!person.EffectList.empty())
                effects.Draw(person.EffectList, Surface, kAllInstances, TPoint{0, 0});
        },
        [&] { return "TGame.DrawPersonUnderMouseN (" + Surface + "; " + IntToStr(Index) + ")"; });
}

void CreatePersEffect(const TPlay& Play, std::int32_t Index, tPersonArr& Persons) {
    // Declared outside the guarded body so that the context text below can still name the picture
    // after the body has been left.
    std::string picture;
    Guarded(
        [&] {
            TGame& game = Play.Game;
            tPerson& person = At(Persons, Index);
            picture = person.Picture;
            // A customer has at most one pictogram and gets it only when standing. Repeated calls
            // are therefore harmless while one is named.
            if (!person.PictogramEffect.empty() || person.Walking) return;
            const std::int32_t zone = game.GetZoneByID(person.TargetZone);
            if (zone < 0) return;
            const tZoneTypes type = At(game.CurrentZones(), zone).ZoneType;
            // The later cases override the earlier ones: the wish first, then the call icon, then
            // the cash desk picture. With both waiting flags set, the come-to-me effect shows
            // Pic_baks.png.
            person.PictogramPicture = WishPictogram(person.Wish, person.TypeIndex);
            std::string effect = kPictogramMove;
            if (person.WaitsRell) {
                effect = kPictogramComeToMe;
                person.PictogramPicture = "i_icon.png";
            }
            if (person.WaitsForCashDesk) person.PictogramPicture = "Pic_baks.png";
            const TPersonType& personType = At(game.Catalogue.PersonTypes, person.TypeIndex);
            const TPoint shift =
                type == ztFootWears ? personType.FootPictogramShift : personType.PictogramShift;
            person.PictogramDX = shift.X;
            person.PictogramDY = shift.Y;
            if (!person.PictogramEffect.empty() || person.PictogramPicture.empty()) return;
            IHostEffects& effects = Play.Host.Effects();
            person.PictogramEffect = FreeInstanceName(effects, person.EffectList, effect);
            person.PictogramTemplate = effect;
            const TTick now = Play.Host.Time().FrameTick();
            const TPoint at{person.X + person.PictogramDX, person.Y + person.PictogramDY};
            // Added with the 40 pixel shift and, at ztBegin, moved straight back to the unshifted
            // point, matching what FollowCustomer does on later frames.
            effects.Add(person.EffectList, person.PictogramEffect, effect + ".xml", now,
                        {at.X + 40, at.Y + 40});
            if (type == ztBegin) effects.Move(person.EffectList, person.PictogramEffect, at);
            // The picture is set after the add, because it belongs to the instance and not to the
            // effect file.
            effects.SetResource(person.EffectList, person.PictogramEffect, "Picture",
                                person.PictogramPicture);
        },
        [&] { return "TGame.CreatePersEffect(" + IntToStr(Index) + " Pers.Picture=" + picture + ")"; });
}

void CreateParaEffect(const TPlay& Play, std::int32_t Index) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            tPersonArr& persons = game.People.Persons;
            tPerson& leader = At(persons, Index);
            const TTick now = Play.Host.Time().FrameTick();
            // Index, partner and tick make the name distinct, for example Para_3_4_120500. Only
            // the leader receives it.
            leader.PairEffect =
                "Para_" + IntToStr(Index) + "_" + IntToStr(leader.Partner) + "_" + IntToStr(now);
            IHostEffects& effects = Play.Host.Effects();
            // Clears an instance of the same name, which a second call within one tick would
            // produce, before the new one is added.
            effects.Delete(kParaEffectList, leader.PairEffect);
            effects.Add(kParaEffectList, leader.PairEffect, "efParaHeart.xml", 0, TPoint{0, 0});
            // Both positions must be set before SetPosToParaEffect, which builds the path from
            // them and not from X and Y.
            leader.PairEffectPos = {leader.X, leader.Y};
            tPerson& partner = At(persons, leader.Partner);
            partner.PairEffectPos = {partner.X, partner.Y};
            SetPosToParaEffect(Play, Index);
        },
        [&] { return "TGame.CreateParaEffect(" + IntToStr(Index) + ")"; });
}

std::string ParaHeartScript(TPoint Start, TPoint End, std::int32_t& ThrowInterval) {
    const double dx = End.X - Start.X;
    const double dy = End.Y - Start.Y;
    // The distance is rounded, so points less than half a pixel apart count as one. The result is
    // then empty and ThrowInterval stays unchanged, which also avoids dividing by zero.
    const std::int32_t dist = RoundToInt32(std::sqrt(dx * dx + dy * dy));
    if (dist == 0) return {};
    const double ux = dx / dist;
    const double uy = dy / dist;
    // The middle point is moved sideways by a quarter of the distance to make an arc. From (0, 0)
    // to (140, 0) it is (70, -35), above the line on screen; in the opposite direction the arc
    // bends downwards.
    const TPoint c{(Start.X + End.X) / 2 + RoundToInt32(dist / 4.0 * uy),
                   (Start.Y + End.Y) / 2 - RoundToInt32(dist / 4.0 * ux)};
    // The farther apart the pair, the shorter the interval: 70 pixels give 500 and 140 give 250.
    ThrowInterval = std::abs(RoundToInt32(500 / (dist / 70.0)));
    return " Path  " + PathPoint(Start) + " .. \"1.5\" " + PathPoint(c) + " .. \"1.5\" " + PathPoint(End) +
           "; Ending Loop;";
}

void SetPosToParaEffect(const TPlay& Play, std::int32_t Index) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            tPersonArr& persons = game.People.Persons;
            if (Index < 0 || Index >= static_cast<std::int32_t>(persons.size())) return;
            tPerson& member = persons[static_cast<std::size_t>(Index)];
            IHostEffects& effects = Play.Host.Effects();
            // Returns here for a member without a heart of its own, such as a partner whose
            // PairEffect is empty.
            if (!InstancePresent(effects, kParaEffectList, member.PairEffect)) return;
            const tPerson& partner = At(persons, member.Partner);
            const TPoint m = member.PairEffectPos;
            const TPoint p = partner.PairEffectPos;
            // The path runs from this member to its partner, each end measured from the feet up to
            // near the top of the picture.
            TPoint s{m.X + 40, m.Y - member.PictureHeight + 16};
            TPoint e{p.X + 40, p.Y - partner.PictureHeight + 6};
            if (Index == game.Carrying.DragPers1 || Index == game.Carrying.DragPers2) {
                s = {s.X - 40, s.Y - 40};
                e = {e.X - 40, e.Y - 40};
            }
            // Assigns both ends afresh from m and p instead of shifting them again, so a carried
            // pair at ztBegin is not moved twice. The numbers equal the carried case: 16 - 40 =
            // -24 and 6 - 40 = -34.
            if (TargetZoneType(game, member) == ztBegin) {
                s = {m.X, m.Y - member.PictureHeight - 24};
                e = {p.X, p.Y - partner.PictureHeight - 34};
            }
            std::int32_t interval = 0;
            const std::string script = ParaHeartScript(s, e, interval);
            // Both members at one point: the heart keeps its path.
            if (script.empty()) throw EZelError("the pair stands at one point");
            // Path and interval are set first and Reinit comes last, so that the effect restarts
            // with both new values.
            effects.SetPathScript(kParaEffectList, member.PairEffect, "FPath", script);
            effects.SetThrowInterval(kParaEffectList, member.PairEffect, 0, interval);
            effects.Reinit(kParaEffectList, member.PairEffect);
        },
        [&] { return "TGame.SetPosToParaEffect(" + IntToStr(Index) + ")"; });
}

}  // namespace zel
