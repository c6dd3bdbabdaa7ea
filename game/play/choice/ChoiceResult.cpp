// The score of a choice window and the closing of its service.
#include "game/play/choice/ChoiceResult.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameArrivals.h"
#include "game/play/GameHints.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "game/play/GameTrace.h"
#include "game/play/GameWalk.h"
#include "game/play/GameWorkers.h"
#include "game/play/choice/ChoiceOpen.h"

namespace zel {

namespace {

// The window whose labels a station kind's score writes, and the offset added to every place.
struct TLabelOffset {
    // Each row is keyed by this kind, and the search takes the first match, so a kind should
    // appear only once.
    tZoneTypes Type;
    std::string_view Window;
    // Added to the catalogue's and the items' own coordinates alike, so a silhouette, its clothes
    // and the emotion shift together. With -95 and -40, a place of 200, 100 becomes 105, 60.
    std::int32_t DX;
    std::int32_t DY;
};
// A kind with a row gets pictures, a payment frame and an emotion besides its score; a kind
// without one gets the score alone. Six of the seven kinds share the hat window and differ only in
// their offsets.
constexpr std::array<TLabelOffset, 7> kBrowseLabelOffsets{{{ztKabinka, kSelectOutfits, -95, -40},
                                                           {ztFootWears, kSelectHat, 0, 0},
                                                           {ztHat, kSelectHat, -90, -100},
                                                           {ztGlass, kSelectHat, 105, 85},
                                                           {ztGlove, kSelectHat, 70, -90},
                                                           {ztBiju, kSelectHat, 0, 0},
                                                           {ztBags, kSelectHat, 0, 0}}};
// The jewellery's hand lies further right, a man's glove higher.
constexpr std::int32_t kJewelleryHandDX = 193;
// Comes on top of the glove row's own -90, so a man's glove hand is drawn 97 above its catalogue
// place and a woman's 90.
constexpr std::int32_t kManGloveDY = -7;
constexpr std::int32_t kResultDelay = 500;    // ms to the result's effects and voice
constexpr std::int32_t kPartnerVoice = 1500;  // ms to the partner's voice

// Null means that the kind has no labels to write, and callers must test for it. The pointer leads
// into the constant table, so it stays valid for the whole run.
const TLabelOffset* OffsetOf(tZoneTypes Type) {
    for (const TLabelOffset& row : kBrowseLabelOffsets)
        if (row.Type == Type) return &row;
    return nullptr;
}

// All three mouse states get the same picture, so the label doesn't change when the pointer moves
// over it or presses it.
void SetPictures(IHostWidgets& Widgets, const std::string& Label, const std::string& Picture) {
    for (const char* property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
        Widgets.Set(Label, property, Picture);
}

void SetPlace(IHostWidgets& Widgets, const std::string& Label, std::int32_t Left, std::int32_t Top) {
    Widgets.Set(Label, "Left", IntToStr(Left));
    Widgets.Set(Label, "Top", IntToStr(Top));
}

// A man's current picture has a capital "M" anywhere in its name.
bool IsMan(const tPerson& Person) { return Person.Picture.find('M') != std::string::npos; }

}  // namespace

// TreatResult switches on these same four numbers to pick hearts, coins and voice. A value changed
// here without a matching case there would give the customer no reaction at all.
std::int32_t ChoiceScore(TChoiceResult Kind) {
    switch (Kind) {
        case crAll:
            return 10;
        case crSome:
            return 5;
        case crPartial:
            return 3;
        default:
            return 0;
    }
}

// Judges Right matches out of Parts: 2 of 2 is crAll, 1 of 2 crSome, 0 of 2 crNone. The test for
// zero comes last so that an empty wanted set, 0 of 0, doesn't count as a full match.
TChoiceResult ChoiceKind(std::int32_t Right, std::int32_t Parts, bool Jewellery) {
    TChoiceResult kind = crSome;
    if (Right == Parts) kind = crAll;
    if (Right == 0) {
        kind = crNone;
        if (Jewellery) {
            // Jewellery with nothing right still gets a draw: 0 keeps crNone, 1 gives crPartial,
            // anything else crSome. This is the one place crPartial comes from, so the 3-point
            // score belongs to jewellery.
            const std::uint32_t r = RandomBelow(3);
            kind = r == 0 ? crNone : r == 1 ? crPartial : crSome;
        }
    }
    return kind;
}

// Compares what the window shows with what the customer wants, leaves the points in SelectScore
// and dresses the window's labels to match. SelectOk later pays by that stored score and doesn't
// compare again, so this must run before the OK of a window that is paid by score.
void ChangeSelectKostums(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            const bool demo = game.Shell.GameState == TGameState::PlayDemo;
            // The index comes from the demo's or the shop's selection, but the lists come from the
            // caller. The caller must therefore pass the demo's persons and zones while PlayDemo
            // runs, or the index points into the wrong list.
            tPerson& person = At(Persons, demo ? game.Demo.DemoSelectPerson : game.Floor.SelectPerson);
            const TZones& zone = At(Zones, demo ? game.Demo.DemoSelectZone : game.Floor.SelectZone);
            const tZoneTypes type = zone.ZoneType;
            const TLabelOffset* offset = OffsetOf(type);
            const TSelectKostumsList& list = game.Choice.SelectKostums;
            // The score.
            std::int32_t right = 0;
            // A part is right only if both the shown and the wanted index are valid. A skipped
            // part isn't removed from the total, which is the size of the wanted set, so a part
            // with nothing chosen counts against the player.
            for (std::size_t i = 0; i < list.size(); ++i) {
                const TSelectKostumsPart& part = list[i];
                if (part.Shown < 0 || static_cast<std::size_t>(part.Shown) >= part.Items.size()) continue;
                // The candidate list may have more parts than the customer has wishes; the extra
                // parts can't score.
                if (i >= person.Wanted.size()) continue;
                const std::int32_t wanted = person.Wanted[i];
                if (wanted < 0 || static_cast<std::size_t>(wanted) >= part.Items.size()) continue;
                // The items are compared, not their positions: wanted index 1 and shown index 3
                // match if both candidates hold the same Item.
                if (part.Items[static_cast<std::size_t>(wanted)].Item ==
                    part.Items[static_cast<std::size_t>(part.Shown)].Item)
                    ++right;
            }
            // No labels to write, so only the score is stored. Jewellery has a row in the offset
            // table and never gets here, which is why the flag can be a plain false.
            if (!offset) {
                person.SelectScore =
                    ChoiceScore(ChoiceKind(right, static_cast<std::int32_t>(person.Wanted.size()), false));
                return;
            }
            IHostWidgets& widgets = Play.Host.Widgets();
            TGameCatalogue& catalogue = game.Catalogue;
            const std::string w(offset->Window);
            const std::int32_t dx = offset->DX, dy = offset->DY;
            const bool man = IsMan(person);
            // The booth draws the clothes over a whole silhouette, a man's or a woman's, which
            // takes the third picture label.
            if (type == ztKabinka) {
                const std::string label = w + "_LPictureKostum3";
                SetPictures(widgets, label, man ? catalogue.SiluetM : catalogue.SiluetW);
                const TPoint pos = man ? catalogue.SiluetMPos : catalogue.SiluetWPos;
                SetPlace(widgets, label, pos.X + dx, pos.Y + dy);
            }
            // Hidden for every kind first, so that a hand left from an earlier glove or jewellery
            // window can't stay when another kind is scored.
            widgets.Set("WSelectHat_LPictureKostum3", "Visible", "False");
            // The chosen names are written into the shared catalogue, so they remain there until
            // the next glove or jewellery scoring sets them again.
            if (type == ztGlove || type == ztBiju) {
                // The hands of these two kinds are fixed from the first such window on.
                catalogue.SiluetHandM = type == ztGlove ? "HandG_M.png" : "Hand_M.png";
                catalogue.SiluetHandW = type == ztGlove ? "HandG_W.png" : "Hand_W.png";
                const std::string label = "WSelectHat_LPictureKostum3";
                widgets.Set(label, "Visible", "True");
                SetPictures(widgets, label, man ? catalogue.SiluetHandM : catalogue.SiluetHandW);
                const TPoint pos = man ? catalogue.SiluetHandMPos : catalogue.SiluetHandWPos;
                // A man's glove lands at pos.X + 70 and pos.Y - 97; a jewellery hand at pos.X +
                // 193 and an unchanged pos.Y, as its row holds zeros.
                SetPlace(widgets, label, pos.X + dx + (type == ztBiju ? kJewelleryHandDX : 0),
                         pos.Y + dy + (type == ztGlove && man ? kManGloveDY : 0));
            }
            // The loop below passes over a part with nothing shown, so both part labels are reset
            // beforehand instead of keeping an earlier item.
            SetPictures(widgets, w + "_LPictureKostum1", "");
            SetPictures(widgets, w + "_LPictureKostum2", "");
            for (std::size_t i = 0; i < list.size(); ++i) {
                const TSelectKostumsPart& part = list[i];
                if (part.Shown < 0 || static_cast<std::size_t>(part.Shown) >= part.Items.size()) continue;
                const TSelectKostumsItem& item = part.Items[static_cast<std::size_t>(part.Shown)];
                // Parts count from 0 and labels from 1, so part 0 goes to _LPictureKostum1.
                const std::string label = w + "_LPictureKostum" + UIntToStr(i + 1);
                SetPictures(widgets, label, item.Picture);
                SetPlace(widgets, label, item.PosX + dx, item.PosY + dy);
                widgets.Set(label, "Width", IntToStr(item.Width));
                widgets.Set(label, "Height", IntToStr(item.Height));
            }
            // Called once and kept, because the jewellery result may be random. A second call
            // could make the score, the payment frame and the emotion disagree.
            const TChoiceResult kind =
                ChoiceKind(right, static_cast<std::int32_t>(person.Wanted.size()), type == ztBiju);
            person.SelectScore = ChoiceScore(kind);
            // One payment frame: the earlier result's goes.
            for (const char* frame : {"_TFBaks2", "_TFBaks3", "_TFBaks4"})
                widgets.Set(w + frame, "Visible", "False");
            // The first frame is shown with every result; the frame chosen below is added to it.
            widgets.Set(w + "_TFBaks1", "Visible", "True");
            std::string frame;
            if (kind == crSome) frame = "_TFBaks3";
            if (kind == crAll) frame = "_TFBaks4";
            // A miss and a partial result share one frame, except that jewellery with no points
            // gets none beyond the first.
            if (kind == crNone && type != ztBiju) frame = "_TFBaks2";
            if (kind == crPartial) frame = "_TFBaks2";
            if (!frame.empty()) widgets.Set(w + frame, "Visible", "True");
            // The customer's emotion.
            const TPersonType& kindOf = At(catalogue.PersonTypes, person.TypeIndex);
            const TEmotion* emotion = nullptr;
            std::string label = w + "_LPictureEmotionBig";
            TPoint pos{};
            const std::span<const TEmotion> plain(kindOf.Emotions), big(kindOf.EmotionsBig),
                bigO(kindOf.EmotionsBig_O);
            // The emotion lists are indexed by the result's enumerator less one, so their order
            // must follow TChoiceResult. Reordering either side would show the wrong face.
            if (type == ztKabinka || type == ztFootWears) {
                label = w + "_LPictureEmotion";
                emotion = &At(plain, kind - 1);
            } else if (type == ztHat) {
                emotion = &At(big, kind - 1);
            } else if (type == ztBiju) {
                // Jewellery takes the last of the NumEBig big emotions whatever the result: with 5
                // of them, entry 4.
                emotion = &At(big, kindOf.NumEBig - 1);
            } else {
                // Glasses, gloves and bags end up here, with their own set of big emotions.
                emotion = &At(bigO, kind - 1);
            }
            // Jewellery's emotion is placed by the customer type's hand position instead of the
            // place stored with the emotion.
            pos = type == ztBiju ? kindOf.PosEmotionsHand : emotion->Pos;
            widgets.Set(label, "Visible", "True");
            SetPictures(widgets, label, emotion->Name);
            SetPlace(widgets, label, pos.X + dx, pos.Y + dy);
            // The window draws these itself.
            for (const char* hidden : {"WSelectOutfits_LPictureKostum1", "WSelectOutfits_LPictureKostum2",
                                       "WSelectOutfits_LPictureKostum3", "WSelectOutfits_LPictureEmotion",
                                       "WSelectHat_LPictureKostum1", "WSelectHat_LPictureKostum2",
                                       "WSelectHat_LPictureKostum3", "WSelectHat_LPictureEmotionBig"})
                widgets.Set(hidden, "Visible", "False");
        },
        "TGame.ChangeSelectKostums");
}

namespace {

// How each OK differs from the booth's: the failure line, the scene, the bar, the tutorial, the
// window it hides, the state, the wish it serves, the statistics, the treatment, the pictogram,
// the partner and the pair heart.
enum class TOkWindowRule : std::uint8_t { OutfitsOnTop, HatOnTop, AnyTop, None };
// ByScore and HatByScore both pay the stored score, the second with the hat's effect names and
// voice rule. Always10 ignores the stored score, and None leaves hearts, coins and voice alone.
enum class TOkTreatment : std::uint8_t { ByScore, HatByScore, Always10, None };
// Decides which station's kind is recorded for the partner, whose price is billed and where the
// pictogram is deleted. None skips the partner even if one is selected.
enum class TOkPartner : std::uint8_t { Full, Hat, Carousel, None };
// One row describes one OK button, and SelectOk runs the same steps for all of them, asking the
// row at each point where they differ.
struct TSelectOkRow {
    TSelectOk Window;
    std::string_view Handler;
    bool DemoEndsAfterBar;  // in PlayDemo only the bar goes
    bool ShopScene;         // the shop's scene in PlayDemo too
    bool HidesBar;
    bool FullTutorial;  // step 5's hint too, beside 8 -> 9
    // Not consulted for the Always10 row, which moves the tutorial on by itself at the very start.
    bool AnyTutorial;
    TOkWindowRule Hides;
    bool GamePlayInDemo;  // the state becomes GamePlay in PlayDemo too
    // Without this the state is left alone, and GamePlayInDemo has no effect.
    bool SetsGamePlay;
    bool FootWearsServed;  // serves a footwear wish whatever the station, patience kept
    bool CountsInDemo;
    TOkTreatment Treatment;
    bool PictogramOwnList;  // the pictogram goes from the customer's own list too
    TOkPartner Partner;
    bool PairHeart;
    bool ClearsPartner;
};
// The values are matched to the fields by position, and many neighbours are bools. A field added
// or moved in the struct needs the same change in all four rows, or the flags shift without a
// compile error.
constexpr std::array<TSelectOkRow, 4> kSelectOkRows{{
    {TSelectOk::Outfits, "TZelGameEngine.WSelectOutfits_BOk_MouseUp", false, false, true, true, true,
     TOkWindowRule::OutfitsOnTop, false, true, false, false, TOkTreatment::ByScore, false, TOkPartner::Full,
     true, true},
    {TSelectOk::Hat, "TZelGameEngine.WSelectHat_BOk_MouseUp", true, false, true, false, true,
     TOkWindowRule::HatOnTop, false, true, false, false, TOkTreatment::HatByScore, true, TOkPartner::Hat,
     true, true},
    {TSelectOk::FootWears, "TZelGameEngine.WSelectFootWears_BOk_MouseUp", false, true, true, false, true,
     TOkWindowRule::AnyTop, false, false, false, true, TOkTreatment::Always10, false, TOkPartner::Carousel,
     true, true},
    {TSelectOk::Foot, "TZelGameEngine.WSelectFoot_BOk_MouseUp", false, true, false, false, false,
     TOkWindowRule::None, true, true, true, false, TOkTreatment::None, false, TOkPartner::None, false, false},
}};

// A value without a row falls back to the first one, the outfits window, so the reference is
// always valid.
const TSelectOkRow& RowOf(TSelectOk Window) {
    for (const TSelectOkRow& row : kSelectOkRows)
        if (row.Window == Window) return row;
    return kSelectOkRows[0];
}

// The result of Score on Person: hearts, the effects in its own list 500 ms from now at its head,
// its voice then (a partner's 1500 ms from now). The hat's OK names all three coin effects
// "efBaks" and keeps a hat customer's Normal voice silent.
void TreatResult(const TPlay& Play, tPerson& Person, std::int32_t Score, bool Partner, bool HatRules) {
    const TPersonType& type = At(Play.Game.Catalogue.PersonTypes, Person.TypeIndex);
    const TTick now = Play.Host.Time().FrameTick();
    const TTick start = AddTicks(now, kResultDelay);
    // Screen Y grows downwards, so the head is the foot point less the picture's height: Y 400
    // with a height of 150 gives 250.
    const TPoint head{Person.X, Person.Y - Person.PictureHeight};
    IHostEffects& effects = Play.Host.Effects();
    IHostSound& sound = Play.Host.Sound();
    // Voices are timed by the system tick and effects by the frame tick, so the two starts must
    // not be exchanged. The partner speaks 1000 ms after the customer, which keeps their voices
    // from starting together.
    const TTick voice = AddTicks(Play.Host.Time().SystemTick(), Partner ? kPartnerVoice : kResultDelay);
    const bool normalVoice = !HatRules || Partner || Person.Wish != ztHat;
    switch (Score) {
        case 10:
            // The gain is one heart, limited by the cap that applies to this person.
            Person.Hearts = HeartsAfterGain(Person.Hearts, 1, HeartCap(Play.Game, Person));
            effects.Add(Person.EffectList, "efCustomerHeart", "efCustomerHeart+1.xml", start, head);
            effects.Add(Person.EffectList, "efBaks", "efBaks4.xml", start, head);
            sound.Event("GetHeart");
            sound.EventAt(type.Luck, voice);
            break;
        case 5:
            // The file is the same for everyone; only the effect's name changes, to efBaks3 for a
            // partner outside the hat's rules.
            effects.Add(Person.EffectList, Partner && !HatRules ? "efBaks3" : "efBaks", "efBaks3.xml", start,
                        head);
            if (normalVoice) sound.EventAt(type.Normal, voice);
            break;
        case 3:
            effects.Add(Person.EffectList, HatRules ? "efBaks" : "efBaks2", "efBaks2.xml", start, head);
            if (normalVoice) sound.EventAt(type.Normal, voice);
            break;
        case 0:
            // A heart lost stops at none.
            Person.Hearts = std::max(0, Person.Hearts - 1);
            effects.Add(Person.EffectList, "efCustomerHeart", "efCustomerHeart-05.xml", start, head);
            sound.EventAt(type.Bad, voice);
            break;
        // Any other score changes nothing: no heart, effect or voice.
        default:
            break;
    }
}

// Episodes count from 1 and the table from 0. The loop doesn't stop at a match, so a kind listed
// twice in one shop raises both counters.
void CountServed(TGame& Game, tZoneTypes Type) {
    const std::span<const tZoneTypes[kShopWishCount]> boutiques(Game.Catalogue.ShopZoneTypes);
    const auto& kinds = At(boutiques, Game.Progress.Player.CurrentEpisod - 1);
    for (int k = 0; k < kShopWishCount; ++k)
        if (kinds[k] == Type) ++Game.Progress.Player.ShopTypeCounts[k];
}

// Looks in each requested list before deleting there. The name is cleared last because both
// lookups need it, and it is cleared even if nothing was found.
void DeletePictogram(IHostEffects& Effects, tPerson& Person, bool Coins, bool OwnList) {
    if (Coins && Effects.Present(kCoinsList, Person.PictogramEffect))
        Effects.Delete(kCoinsList, Person.PictogramEffect);
    if (OwnList && Effects.Present(Person.EffectList, Person.PictogramEffect))
        Effects.Delete(Person.EffectList, Person.PictogramEffect);
    Person.PictogramEffect.clear();
}

std::string HeartsText(std::int32_t Before, std::int32_t After) {
    return IntToStr(Before) + "->" + IntToStr(After);
}

}  // namespace

// The text is a constant in the table, so the view stays valid.
std::string_view SelectOkHandler(TSelectOk Window) { return RowOf(Window).Handler; }

// Closes the window, then records, bills, rewards and sends off the customer and, if there is one,
// the partner. The selection is released only at the end, since the steps before it still read it.
void SelectOk(const TPlay& Play, TSelectOk Window) {
    const TSelectOkRow& row = RowOf(Window);
    Guarded(
        [&] {
            TGame& game = Play.Game;
            IHostWidgets& widgets = Play.Host.Widgets();
            IHostEffects& effects = Play.Host.Effects();
            // Read once before the state can become GamePlay further down, so the later demo
            // checks still know that the click came in a demo.
            const bool inDemo = game.Shell.GameState == TGameState::PlayDemo;
            const bool demoScene = inDemo && !row.ShopScene;
            tPersonArr& persons = demoScene ? game.Demo.DemoPersons : game.People.Persons;
            tZonesArr& zones = demoScene ? game.Demo.DemoZones : game.Scene.Zones;
            const std::int32_t personIndex = demoScene ? game.Demo.DemoSelectPerson : game.Floor.SelectPerson;
            const std::int32_t zoneIndex = demoScene ? game.Demo.DemoSelectZone : game.Floor.SelectZone;
            const TWalkGraph& graph = demoScene ? game.Demo.DemoInGraph : game.Scene.InGraph;
            std::int32_t& step = game.Tutorial.TutorialStep;

            // Done ahead of everything else for the carousel; the other windows move their step
            // only after the demo exit below.
            if (row.Treatment == TOkTreatment::Always10 && step == 8) step = 9;
            if (row.HidesBar) widgets.Set(kBlackBar, "Visible", "False");
            // For the hat window a demo click stops here: no step, bill or state changes, and the
            // selection stays set.
            if (row.DemoEndsAfterBar && inDemo) return;
            if (row.AnyTutorial && row.Treatment != TOkTreatment::Always10) {
                // At most one step per click: 8 becomes 9, or for the outfits 5 becomes 6 with its
                // hint.
                if (step == 8) {
                    step = 9;
                } else if (row.FullTutorial && step == 5) {
                    ShowHints(Play, 4);
                    step = 6;
                }
            }
            // AnyTop hides whatever window is on top, in a demo too. The other two rules first
            // check the name, so that a different window lying on top isn't closed by mistake.
            const std::string top = widgets.TopModal();
            if (row.Hides == TOkWindowRule::AnyTop ||
                (!inDemo && row.Hides == TOkWindowRule::OutfitsOnTop &&
                 (top == kSelectOutfits || top == kSelectOutfits2)) ||
                (!inDemo && row.Hides == TOkWindowRule::HatOnTop && top == kSelectHat))
                widgets.HideTopModal();
            if (row.SetsGamePlay && (!inDemo || row.GamePlayInDemo))
                game.Shell.GameState = TGameState::GamePlay;

            tPerson& p = At(persons, personIndex);
            const TZones& zone = At(zones, zoneIndex);
            p.Served.push_back(row.FootWearsServed ? ztFootWears : zone.ZoneType);
            if (!row.FootWearsServed) p.Patience = kFullPatience;
            const bool counts = !inDemo || row.CountsInDemo;
            if (counts) CountServed(game, zone.ZoneType);
            // With the None treatment this value goes only to the trace.
            const std::int32_t score = row.Treatment == TOkTreatment::Always10 ? 10 : p.SelectScore;
            // Kept from before the treatment, so the trace can show the change, such as 3->4.
            const std::int32_t hearts = p.Hearts;
            if (row.Treatment != TOkTreatment::None)
                TreatResult(Play, p, score, false, row.Treatment == TOkTreatment::HatByScore);
            // The station's full price is billed whatever the score; a poor choice costs hearts,
            // not money.
            p.Bill += zone.Money;
            p.WaitsRell = 0;
            p.InService = 1;
            MovePers(Play, p, zone.PosPers, zone.PosPersIn, p.TargetZone, graph, 1, kActionIntoStation, {},
                     {}, 0);
            DeletePictogram(effects, p, true, row.PictogramOwnList);

            std::string partnerHearts, partnerBill;
            // A negative index means that the customer came without a partner.
            const std::int32_t partnerIndex = game.Floor.SelectPartner;
            if (row.Partner != TOkPartner::None && partnerIndex >= 0) {
                tPerson& partner = At(game.People.Persons, partnerIndex);
                const TZones& station = At(game.Scene.Zones, game.Floor.SelectPartnerZone);
                const TZones& served = At(game.Scene.Zones, game.Floor.SelectZone);
                partner.Served.push_back(row.Partner == TOkPartner::Carousel ? served.ZoneType
                                                                             : station.ZoneType);
                // A hat partner pays for their own station, the others the price of the
                // customer's. With 30 at the partner's station and 50 at the customer's, the hat
                // adds 30 and the others 50.
                const std::int32_t price = row.Partner == TOkPartner::Hat ? station.Money : served.Money;
                partner.Bill += price;
                partner.WaitsRell = 0;
                partner.InService = 1;
                MovePers(Play, partner, station.PosPers, station.PosPersIn, partner.TargetZone,
                         game.Scene.InGraph, 1, kActionIntoStation, {}, {}, 0);
                partner.Patience = kFullPatience;
                // Counted under the kind of the customer's station, even where the partner's own
                // list has just recorded the other station's kind.
                if (counts) CountServed(game, served.ZoneType);
                const std::int32_t before = partner.Hearts;
                // The partner reacts to the customer's score; no separate choice is judged.
                TreatResult(Play, partner, score, true, row.Partner == TOkPartner::Hat);
                DeletePictogram(effects, partner, row.Partner != TOkPartner::Full, true);
                partnerHearts = HeartsText(before, partner.Hearts);
                partnerBill = "+" + IntToStr(price);
            }
            if (row.PairHeart) {
                // Either of the two may be the leader, and the shared heart is deleted through the
                // leader's record, so both are looked at.
                for (const std::int32_t index : {game.Floor.SelectPerson, game.Floor.SelectPartner}) {
                    if (index < 0) continue;
                    const tPerson& member = At(game.People.Persons, index);
                    if (member.Pair && member.PairLeader &&
                        effects.Present(kParaEffectList, member.PairEffect))
                        effects.Delete(kParaEffectList, member.PairEffect);
                }
            }
            TraceEvent(Play.Host.Trace(), Play.Host.Time().FrameTick(), game, "select-ok",
                       {{"handler", std::string(row.Handler.substr(row.Handler.find('.') + 1))},
                        {"pers", IntToStr(personIndex)},
                        {"row", IntToStr(score)},
                        {"hearts", HeartsText(hearts, p.Hearts)},
                        {"bill", "+" + IntToStr(zone.Money)},
                        {"partner", partnerIndex >= 0 ? IntToStr(partnerIndex) : std::string()},
                        {"partner-hearts", partnerHearts},
                        {"partner-bill", partnerBill}});
            // Comes after the pair loop and the trace, and before the next queued action, which
            // then starts with no customer selected.
            game.Floor.SelectPerson = -1;
            if (row.ClearsPartner) game.Floor.SelectPartner = -1;
            const tRellActionList& queue = game.People.RellActions;
            // Taking the front of an empty queue is undefined, hence the check. The first waiting
            // action is then started at its own zone.
            if (!queue.empty()) ActionRell(Play, queue.front().Zone);
        },
        std::string(row.Handler));
}

}  // namespace zel
