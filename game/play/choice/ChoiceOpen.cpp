// The opening of an item-choice window.
#include "game/play/choice/ChoiceOpen.h"

#include <algorithm>
#include <array>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameCallsToCome.h"
#include "game/play/GameDataFiles.h"
#include "game/play/GameHost.h"
#include "game/play/GameTrace.h"
#include "game/play/choice/ChoiceResult.h"

namespace zel {

namespace {

// The zooms of the copies, in hundredths: the thumbnail, the copy on a customer served alone and
// the copy on a member of a pair.
struct TCategoryZooms {
    // The key ZoomsOf searches for. A category that can be opened needs a row in the table below,
    // or the opening stops with an error.
    std::int32_t Category = 0;
    std::int32_t Small = 0;
    std::int32_t Single = 0;
    std::int32_t Pair = 0;
};
// Gloves, for example, have a thumbnail at 40 per cent, a worn copy at 60 for a customer alone and
// at 40 for a member of a pair.
constexpr std::array<TCategoryZooms, 7> kZooms{{{kKostumOutfit, 30, 100, 70},
                                                {kKostumHat, 30, 100, 60},
                                                {kKostumFootwear, 70, 100, 60},
                                                {kKostumGlasses, 60, 100, 60},
                                                {kKostumGloves, 40, 60, 40},
                                                {kKostumBag, 75, 100, 60},
                                                {kKostumJewellery, 60, 80, 60}}};
constexpr std::int32_t kHundred = 100;
// The outfit on a customer served alone in the carousel.
constexpr std::int32_t kCarouselOutfitZoom = 70;
// These two are values of the player's MiniGames entry for a station group. SelectWindowFor turns
// them into a window, and 0 stands for the browse window.
constexpr std::int32_t kCarouselVariant = 2;
constexpr std::int32_t kPodiumVariant = 1;
constexpr std::int32_t kOutfitSlots = 6;       // candidates of every outfit part
constexpr std::int32_t kMostRedraws = 101;     // of an outfit's repeated combination
constexpr std::int32_t kMostShownDraws = 101;  // of the shown candidate, and of a partner's clashing wish
// The cloud behind a partner's thumbnails, its own size, and its zoom at gloves and jewellery.
constexpr std::string_view kCloud = "Select_Oblako.png";
constexpr std::string_view kCloudSmall = "Select_Oblako_Small.png";
constexpr TSize kCloudSize{206, 160};
constexpr std::int32_t kHandCloudZoom = 80;
// The prefixes go in front of the picture's name, so a scaled copy is a surface of its own and the
// full-size picture stays untouched.
constexpr std::string_view kSmallPrefix = "Small";
constexpr std::string_view kWearPrefix = "075";
constexpr std::string_view kWearPairPrefix = "075_2";
// The window's flight: from the station's picture centre, relative to the screen's, in 0.3 s.
constexpr std::int32_t kScreenCentreX = 400;
constexpr std::int32_t kScreenCentreY = 300;

// The window stages of the three kinds that have a range of their own; the others keep 12.
constexpr std::int32_t kStageButtons = 12;
constexpr std::int32_t kStageFinal = 36;
// The numbers end up in the error text of ShowSelect. Each of the three kinds counts up from its
// own base through five steps, the booth 13 to 17, the hat 22 to 26 and the footwear 29 to 33, so
// the number tells both the station and the step.
std::int32_t WindowStage(tZoneTypes Type) {
    switch (Type) {
        case ztKabinka:
            return 13;
        case ztHat:
            return 22;
        case ztFootWears:
            return 29;
        default:
            return kStageButtons;
    }
}

const TCategoryZooms& ZoomsOf(std::int32_t Category) {
    for (const TCategoryZooms& zooms : kZooms)
        if (zooms.Category == Category) return zooms;
    // A missing row raises an error, because a default zoom of 0 would make copies without any
    // size.
    throw EZelError("no zooms for category " + IntToStr(Category));
}

// Copy := Source at Percent / 100, made afresh.
TSize FreshCopy(const TPlay& Play, const std::string& Source, TSize Size, const std::string& Copy,
                std::int32_t Percent) {
    // The copy's name does not contain its zoom, so a copy left from an earlier opening may have
    // another size. An outfit worn at 100 per cent by a single customer is needed at 70 for a pair
    // under the same name.
    Play.Host.Drawing().DeleteSurface(Copy);
    return MakeScaledCopy(Play, Source, Size, Copy, Percent, kHundred);
}

std::int32_t Variant(const TPlayer& Player, std::int32_t Group) {
    // A station without a group (-1) and a profile list that is too short both give variant 0, the
    // browse window.
    if (Group < 0 || static_cast<std::size_t>(Group) >= Player.MiniGames.size()) return 0;
    return Player.MiniGames[static_cast<std::size_t>(Group)];
}

bool Contains(const TIntegers& List, std::int32_t Value) {
    return std::find(List.begin(), List.end(), Value) != List.end();
}

// The first costume of the category for that person type in that boutique; -1 when none. A
// costume with a part without pictures is never offered.
std::int32_t FindKostum(const TGame& Game, std::int32_t Category, std::int32_t TypeIndex, std::int32_t Shop) {
    const std::vector<TKostum>& kostums = Game.Catalogue.Kostums;
    for (std::size_t k = 0; k < kostums.size(); ++k) {
        const TKostum& kostum = kostums[k];
        // All three conditions must hold: the category, the person type and the boutique. The
        // search keeps catalogue order, so the earliest match wins when several costumes fit.
        if (kostum.Type != Category || !Contains(kostum.PersIndexes, TypeIndex) ||
            !Contains(kostum.Shops, Shop))
            continue;
        // The test for an empty part list is needed because all_of is true for an empty range.
        // Demanding pictures in every part also keeps the random draws below from being asked to
        // choose among zero items.
        const bool whole =
            !kostum.Parts.empty() && std::all_of(kostum.Parts.begin(), kostum.Parts.end(),
                                                 [](const TKostumPart& Part) { return !Part.Names.empty(); });
        if (whole) return static_cast<std::int32_t>(k);
    }
    return -1;
}

// Item Index of catalogue part Part of costume K as a candidate, with its two copies.
TSelectKostumsItem MakeItem(const TPlay& Play, std::int32_t K, const TKostumPart& Part, std::int32_t Index,
                            std::int32_t SmallZoom, std::int32_t WearZoom) {
    TSelectKostumsItem item;
    item.Picture = At(Part.Names, Index);
    const TSize size = At(Part.Sizes, Index);
    item.Width = size.Width;
    item.Height = size.Height;
    const TPoint pos = At(Part.Pos, Index);
    item.PosX = pos.X;
    item.PosY = pos.Y;
    item.Kostum = K;
    // The index in the catalogue part is kept because a candidate's slot does not identify its
    // picture: an outfit may hold the same item in several slots. WantedItem reads it back to
    // compare wishes.
    item.Item = Index;
    item.SmallPicture = std::string(kSmallPrefix) + item.Picture;
    const TSize small = FreshCopy(Play, item.Picture, size, item.SmallPicture, SmallZoom);
    item.SmallWidth = small.Width;
    item.SmallHeight = small.Height;
    // Several slots may share a picture and so share this copy. Making it again does no harm,
    // since within one opening the zoom for the costume is the same.
    item.WearPicture = std::string(kWearPrefix) + item.Picture;
    const TSize wear = FreshCopy(Play, item.Picture, size, item.WearPicture, WearZoom);
    item.WearWidth = wear.Width;
    item.WearHeight = wear.Height;
    return item;
}

// Six candidate slots per part, each slot one drawn combination of the parts' items, a repeated
// combination drawn again up to 101 times.
void MakeOutfitCandidates(const TPlay& Play, std::int32_t K, std::int32_t WearZoom,
                          TSelectKostumsList& List) {
    const TKostum& kostum = At(Play.Game.Catalogue.Kostums, K);
    const std::int32_t small = ZoomsOf(kKostumOutfit).Small;
    // The list is replaced as a whole, so candidates of an earlier opening cannot remain in it.
    List.assign(static_cast<std::size_t>(kostum.PartCount), TSelectKostumsPart{});
    TIntegers used;
    std::vector<std::int32_t> drawn(static_cast<std::size_t>(kostum.PartCount));
    const auto draw = [&] {
        // The drawn indices become decimal digits of one number: items 2, 0 and 4 give 204. Codes
        // stand for exactly one combination as long as each index is below 10.
        std::int32_t code = 0;
        for (std::size_t p = 0; p < drawn.size(); ++p) {
            drawn[p] = static_cast<std::int32_t>(RandomBelow(
                static_cast<std::uint32_t>(At(kostum.Parts, static_cast<std::int64_t>(p)).Names.size())));
            code = code * 10 + drawn[p];
        }
        return code;
    };
    for (std::int32_t c = 0; c < kOutfitSlots; ++c) {
        std::int32_t code = draw();
        // The limit is needed because a costume can have fewer than six combinations. One part
        // with four pictures has four codes, so at least two of the six slots repeat one and the
        // loop has to give up there.
        for (std::int32_t redraw = 0; Contains(used, code) && redraw < kMostRedraws; ++redraw) code = draw();
        used.push_back(code);
        // The parts get their item of one combination at the same slot, so slot 3 of each part
        // together makes one outfit. The wish and the shown candidate rely on this when they use
        // one index for all parts.
        for (std::size_t p = 0; p < drawn.size(); ++p)
            List[p].Items.push_back(MakeItem(Play, K, kostum.Parts[p], drawn[p], small, WearZoom));
    }
}

// One candidate per catalogue picture, in catalogue order; the partner's (Partner) each after the
// cloud's thumbnail made again.
void MakeItemCandidates(const TPlay& Play, std::int32_t K, std::int32_t WearZoom, bool Partner,
                        TSelectKostumsList& List) {
    const TKostum& kostum = At(Play.Game.Catalogue.Kostums, K);
    const std::int32_t small = ZoomsOf(kostum.Type).Small;
    // The cloud normally shrinks like the thumbnail, for example to 30 per cent for hats. Gloves
    // and jewellery use 80 instead of their own 40 and 60.
    const std::int32_t cloud =
        kostum.Type == kKostumGloves || kostum.Type == kKostumJewellery ? kHandCloudZoom : small;
    List.assign(static_cast<std::size_t>(kostum.PartCount), TSelectKostumsPart{});
    // The full-size cloud is loaded once, before the loop that scales it down from there.
    if (Partner) Play.Host.Drawing().LoadPicture(std::string(kCloud), std::string(kCloud));
    for (std::size_t p = 0; p < List.size(); ++p) {
        const TKostumPart& part = At(kostum.Parts, static_cast<std::int64_t>(p));
        for (std::size_t i = 0; i < part.Names.size(); ++i) {
            if (Partner) FreshCopy(Play, std::string(kCloud), kCloudSize, std::string(kCloudSmall), cloud);
            List[p].Items.push_back(MakeItem(Play, K, part, static_cast<std::int32_t>(i), small, WearZoom));
        }
    }
}

// Part 0's shown candidate drawn, every part showing the same index, drawn again while every part
// shows the wanted one, at most 101 draws in all.
void DrawShown(const tPerson& Person, TSelectKostumsList& List) {
    // No costume was found for this person, so there is no part 0 to draw from.
    if (List.empty()) return;
    const auto draw = [&] {
        // The range is the number of candidates in part 0, and the result is given to all parts so
        // that they stay on the same slot.
        const std::int32_t shown =
            static_cast<std::int32_t>(RandomBelow(static_cast<std::uint32_t>(List[0].Items.size())));
        for (TSelectKostumsPart& part : List) part.Shown = shown;
    };
    // True only if every part already shows its wish. A person with fewer wishes than there are
    // parts counts as not matching, which ends the redraw.
    const auto allWanted = [&] {
        for (std::size_t p = 0; p < List.size(); ++p)
            if (p >= Person.Wanted.size() || List[p].Shown != Person.Wanted[p]) return false;
        return true;
    };
    draw();
    // The draw above counts as the first, hence the start at 1. With a single candidate the shown
    // and the wanted index are both 0 each time, and only the limit ends the loop.
    for (std::int32_t draws = 1; allWanted() && draws < kMostShownDraws; ++draws) draw();
}

// The Item of the wanted candidate of part Part; -1 when there is none.
std::int32_t WantedItem(const tPerson& Person, const TSelectKostumsList& List, std::size_t Part) {
    // The three ways to have no item, a missing part, a missing wish and a wish outside the
    // candidates, all give -1, which no catalogue index can equal.
    if (Part >= List.size() || Part >= Person.Wanted.size()) return -1;
    const std::int32_t wanted = Person.Wanted[Part];
    const auto& items = List[Part].Items;
    if (wanted < 0 || static_cast<std::size_t>(wanted) >= items.size()) return -1;
    return items[static_cast<std::size_t>(wanted)].Item;
}

// The partner's wish clashes with the served customer's: the same candidate, or the same item in
// part 0 or, for two parts or more, in part 1.
bool Clashes(const TGame& Game, const tPerson& Served, const tPerson& Partner) {
    const TSelectKostumsList& mine = Game.Choice.SelectKostums;
    const TSelectKostumsList& theirs = Game.Choice.SelectPartnerKostums;
    // Equal slots are tested first and settle the matter without looking at the items.
    if (!Served.Wanted.empty() && !Partner.Wanted.empty() && Served.Wanted[0] == Partner.Wanted[0])
        return true;
    // Different slots can still hold the same picture. If the served customer wants slot 1 and the
    // partner slot 4, and both hold item 2, the wishes clash.
    if (WantedItem(Partner, theirs, 0) == WantedItem(Served, mine, 0)) return true;
    // The served customer's costume speaks for both here, as ShowSelect asks for a clash only when
    // the two wear the same costume. Item numbers of two different costumes would not be
    // comparable.
    const TKostum& kostum = At(Game.Catalogue.Kostums, Game.Choice.SelectKostum);
    return kostum.PartCount >= 2 && WantedItem(Partner, theirs, 1) == WantedItem(Served, mine, 1);
}

// The fixed wishes and shown candidates of the demo's customers.
void DemoScript(std::int32_t Category, tPerson& Person, TSelectKostumsList& List) {
    // Count limits how many parts are set, and the person's own list limits it again, so a costume
    // with one part is not written past its end.
    const auto setWanted = [&](std::int32_t Value, std::size_t Count) {
        for (std::size_t i = 0; i < Count && i < Person.Wanted.size(); ++i) Person.Wanted[i] = Value;
    };
    const auto setShown = [&](std::int32_t Value) {
        for (std::size_t p = 0; p < 2 && p < List.size(); ++p) List[p].Shown = Value;
    };
    // Runs after the ordinary draws and overwrites them. For these two outfits the shown slot
    // differs from the wanted one, 1 against 0 here and 0 against 2 below, so the customer does
    // not start with the wish fulfilled. The hat and footwear cases fix the wish and leave the
    // shown slot as drawn.
    if (Category == kKostumOutfit && Person.TypeIndex == 5) {
        setWanted(0, 2);
        setShown(1);
    } else if (Category == kKostumOutfit && Person.TypeIndex == 1) {
        setWanted(2, 2);
        setShown(0);
    } else if (Category == kKostumHat && Person.TypeIndex == 5) {
        setWanted(1, 1);
    } else if (Category == kKostumFootwear && Person.TypeIndex == 1) {
        setWanted(0, 2);
    }
}

std::string Joined(const TIntegers& Values) {
    std::string text;
    for (const std::int32_t v : Values) text += (text.empty() ? "" : ",") + IntToStr(v);
    return text;
}

std::string ShownText(const TSelectKostumsList& List) {
    TIntegers shown;
    for (const TSelectKostumsPart& part : List) shown.push_back(part.Shown);
    return Joined(shown);
}

// Prepares the window for its first frame: the browse window's moving pictures (and the booth's
// silhouette label), the carousel's strip.
void PrepareWindow(const TPlay& Play, std::string_view Window, tPersonArr& Persons, tZonesArr& Zones,
                   std::int32_t PersonIndex, std::int32_t ZoneIndex, tZoneTypes Type) {
    // Both browse windows use the same moving pictures. The last argument is 1 here, whereas
    // ShowSelect makes an earlier call with 0 for every station; the podium window needs no step
    // of its own.
    if (Window == kSelectOutfits || Window == kSelectHat) {
        FillPosInMove(Play, Persons, Zones, PersonIndex, ZoneIndex, 1);
        if (Type == ztKabinka) Play.Host.Widgets().Set("WSelectOutfits_LPictureKostum3", "Visible", "True");
    } else if (Window == kSelectFootWears) {
        FillFootWears(Play);
    }
}

void Hide(IHostWidgets& Widgets, std::initializer_list<std::string_view> Names) {
    for (const std::string_view name : Names) Widgets.Set(name, "Visible", "False");
}

}  // namespace

// Category 0 means that the station offers no choice. ShowSelect then makes no candidates and
// opens no window, and SelectWindowFor returns an empty name.
std::int32_t SelectCategory(tZoneTypes Type) {
    switch (Type) {
        case ztKabinka:
            return kKostumOutfit;
        case ztFootWears:
            return kKostumFootwear;
        case ztHat:
            return kKostumHat;
        case ztGlass:
            return kKostumGlasses;
        case ztGlove:
            return kKostumGloves;
        case ztBiju:
            return kKostumJewellery;
        case ztBags:
            return kKostumBag;
        default:
            return 0;
    }
}

// The group is an index into the player's MiniGames list, so stations of one group share their
// variant: hats, glasses and bags all read entry 1.
std::int32_t SelectGroup(tZoneTypes Type) {
    switch (Type) {
        case ztKabinka:
        case ztBiju:
            return 0;
        case ztHat:
        case ztGlass:
        case ztBags:
            return 1;
        case ztFootWears:
        case ztGlove:
            return 2;
        default:
            return -1;
    }
}

std::string_view SelectWindowFor(tZoneTypes Type, std::int32_t Variant, bool Demo) {
    if (SelectCategory(Type) == 0) return {};
    // The demo's fixed windows come before the variant and cover three stations. A hat with
    // variant 0 opens kSelectHat in a normal game and kSelectOutfits2 in the demo, while glasses
    // follow the variant in both.
    if (Demo && Type == ztKabinka) return kSelectOutfits;
    if (Demo && (Type == ztFootWears || Type == ztHat)) return kSelectOutfits2;
    switch (Variant) {
        case 0:
            return Type == ztKabinka ? kSelectOutfits : kSelectHat;
        case kPodiumVariant:
            return kSelectOutfits2;
        case kCarouselVariant:
            return kSelectFootWears;
        default:
            // A variant outside 0 to 2 gives an empty name, which ShowSelect treats as no window.
            return {};
    }
}

std::string_view CarouselPicture(tZoneTypes Type) {
    if (Type == ztKabinka) return "WindowSelectFoot_Wear.png";
    if (Type == ztFootWears) return "WindowSelectFoot_Foot.png";
    // Stands for the hat and also for the remaining stations, such as glasses, gloves and bags.
    return "WindowSelectFoot_Hat.png";
}

std::string SelectOpeningPath(const TZones& Zone) {
    // The path is an offset from the screen centre. A picture at (100, 200) of 80 by 60 has its
    // centre at (140, 230), which gives (-260, -70), and the window flies from there to (0, 0).
    const std::int32_t x = Zone.PosPicture.X + Zone.PictureSize.Width / 2 - kScreenCentreX;
    const std::int32_t y = Zone.PosPicture.Y + Zone.PictureSize.Height / 2 - kScreenCentreY;
    return " Path  (" + IntToStr(x) + "," + IntToStr(y) + ") -- \"0.3\" (0,0); Ending Stop (0,0);";
}

void GeneratePersSelect(const TPlay& Play, tPerson& Person, std::int32_t Kostum,
                        const TSelectKostumsList& Candidates) {
    Guarded(
        [&] {
            const std::int32_t parts = At(Play.Game.Catalogue.Kostums, Kostum).PartCount;
            // Both lists are sized by the costume's parts before anything is drawn, so a person
            // met earlier at another station does not keep old wishes or pick times.
            Person.Wanted.assign(static_cast<std::size_t>(parts), 0);
            Person.PickTime.assign(static_cast<std::size_t>(parts), 0);
            // Without parts there is no first candidate list to draw from, and the two lists stay
            // empty.
            if (parts == 0) return;
            // One slot is drawn from part 0 and given to all parts, since a slot of an outfit is
            // one combination. With three parts and a draw of 4 the wish is {4,4,4}.
            const std::int32_t wanted = static_cast<std::int32_t>(
                RandomBelow(static_cast<std::uint32_t>(At(Candidates, 0).Items.size())));
            std::fill(Person.Wanted.begin(), Person.Wanted.end(), wanted);
        },
        "TGame.GeneratePersSelect");
}

void FillFootWears(const TPlay& Play) {
    Guarded(
        [&] {
            // The start time is taken anew with each filling, so the carousel's clock begins with
            // the window being prepared and not with an earlier one.
            Play.Game.Choice.FootWearsStartTime = Play.Host.Time().FrameTick();
            IHostWidgets& widgets = Play.Host.Widgets();
            for (int b = 1; b <= 5; ++b)
                widgets.Set("WSelectFootWears_BSelect" + IntToStr(b), "Visible", "False");
        },
        "TGame.FillFootWears");
}

void ShowSelect(const TPlay& Play, tPersonArr& Persons, tZonesArr& Zones, std::int32_t PersonIndex,
                std::int32_t ZoneIndex) {
    // Raised before the steps below. The text builder holds it by reference, so a text built after
    // a failure carries the number of the step that was reached; -1 means the station had not been
    // read yet.
    std::int32_t stage = -1;
    const auto line = [&] {
        // The indices are tested here as well, because a wrong index may be the very reason the
        // text is needed. An invalid one leaves its name empty.
        const bool person = PersonIndex >= 0 && static_cast<std::size_t>(PersonIndex) < Persons.size();
        const bool zone = ZoneIndex >= 0 && static_cast<std::size_t>(ZoneIndex) < Zones.size();
        return "TGame.ShowSelect (" + (person ? Persons[static_cast<std::size_t>(PersonIndex)].Picture : "") +
               ", " + (zone ? Zones[static_cast<std::size_t>(ZoneIndex)].Picture : "") +
               ") ex=" + IntToStr(stage);
    };
    Guarded(
        [&] {
            TGame& game = Play.Game;
            TGameChoice& choice = game.Choice;
            TGameFloor& floor = game.Floor;
            IHostWidgets& widgets = Play.Host.Widgets();
            const TGameCatalogue& catalogue = game.Catalogue;
            // What the previous window left behind is cleared first: both confirmation times, the
            // path and the partner. A partner index left over would make a single customer look
            // like a pair further down.
            choice.FootWearsOkTime = 0;
            choice.SelectOkTime = 0;
            choice.SelectPath.clear();
            floor.SelectPartner = -1;
            floor.SelectPartnerZone = -1;

            const std::string* siluets[] = {&catalogue.SiluetM, &catalogue.SiluetW};
            const TSize sizes[] = {catalogue.SiluetMSize, catalogue.SiluetWSize};
            for (int c = 0; c < kSiluetCopies; ++c) {
                // The copies alternate between the two silhouettes: 0 and 1 are at 100 per cent,
                // and from 2 on they take the pair's 70 per cent. The second prefix keeps both
                // sizes available at once.
                const bool pair = c >= 2;
                TSiluetCopy& copy = choice.SiluetCopies[c];
                copy.Name = std::string(pair ? kWearPairPrefix : kWearPrefix) + *siluets[c % 2];
                const TSize size = FreshCopy(Play, *siluets[c % 2], sizes[c % 2], copy.Name,
                                             pair ? ZoomsOf(kKostumOutfit).Pair : kHundred);
                copy.Width = size.Width;
                copy.Height = size.Height;
            }
            Hide(widgets, {"WSelectOutfits_LDialog1", "WSelectOutfits2_LDialog1", "WSelectFootWears_LDialog1",
                           "WSelectHat_LDialog1"});

            const TZones& zone = At(Zones, ZoneIndex);
            const tZoneTypes type = zone.ZoneType;
            const std::int32_t category = SelectCategory(type);
            choice.SelectKostums.clear();
            choice.SelectPartnerKostums.clear();
            stage = 0;

            tPerson& served = At(Persons, PersonIndex);
            // The partner's station is found through the ID the partner is heading for, because
            // persons store a zone's ID while the floor's fields hold its index.
            if (served.Pair) {
                floor.SelectPartner = served.Partner;
                const tPerson& partner = At(Persons, served.Partner);
                floor.SelectPartnerZone = game.GetZoneByID(partner.TargetZone);
            }
            const bool pair = floor.SelectPartner != -1;
            const TPlayer& player = game.Progress.Player;
            const bool demo = game.Demo.DemoRunning == 1;

            // The candidates: the served customer's, then the partner's.
            bool servedFound = false;
            bool partnerFound = false;
            // Sums up the parts of both costumes. A pair with two parts each has 4 parts left to
            // settle, and a person without a costume adds nothing.
            choice.SelectPartsLeft = 0;
            for (int who = 0; who < (pair ? 2 : 1) && category != 0; ++who) {
                tPerson& person = who == 0 ? served : At(Persons, floor.SelectPartner);
                // In the demo the served customer is dressed from the first boutique whatever the
                // player's episode is; the partner is looked up in the current one.
                const std::int32_t shop = who == 0 && demo ? kFirstShop : player.CurrentEpisod;
                const std::int32_t k = FindKostum(game, category, person.TypeIndex, shop);
                // A person without a matching costume is passed over, and the flag stays false.
                // The flags decide below whether a wish may be drawn, since the costume number
                // alone does not tell whether it belongs to this opening.
                if (k < 0) continue;
                (who == 0 ? choice.SelectKostum : choice.SelectPartnerKostum) = k;
                (who == 0 ? servedFound : partnerFound) = true;
                choice.SelectPartsLeft += catalogue.Kostums[static_cast<std::size_t>(k)].PartCount;
                TSelectKostumsList& list = who == 0 ? choice.SelectKostums : choice.SelectPartnerKostums;
                const TCategoryZooms& zooms = ZoomsOf(category);
                if (category == kKostumOutfit) {
                    stage = who == 0 ? 1 : 2;
                    // The carousel's reduced outfit applies to a customer alone. A pair takes the
                    // table's pair zoom, which is chosen first in the call below.
                    const std::int32_t single =
                        Variant(player, 0) == kCarouselVariant ? kCarouselOutfitZoom : zooms.Single;
                    MakeOutfitCandidates(Play, k, pair ? zooms.Pair : single, list);
                } else {
                    stage = who == 0 ? 3 : 4;
                    MakeItemCandidates(Play, k, pair ? zooms.Pair : zooms.Single, who == 1, list);
                }
            }

            if (servedFound) {
                stage = 5;
                // The order matters: the wish comes first, the shown candidate is then drawn to
                // differ from it, and the demo's script goes last because it replaces both.
                GeneratePersSelect(Play, served, choice.SelectKostum, choice.SelectKostums);
                stage = 6;
                DrawShown(served, choice.SelectKostums);
                stage = 7;
                if (demo) DemoScript(category, served, choice.SelectKostums);
            }
            if (pair && servedFound && partnerFound) {
                stage = 8;
                tPerson& partner = At(Persons, floor.SelectPartner);
                GeneratePersSelect(Play, partner, choice.SelectPartnerKostum, choice.SelectPartnerKostums);
                // Slots and items can be compared only within one costume. With two different
                // costumes the partner's first wish stands.
                if (choice.SelectPartnerKostum == choice.SelectKostum) {
                    // The wish drawn above is the first of at most 101. Each pass draws a whole
                    // new wish, and the served customer's stays fixed.
                    std::int32_t draws = 1;
                    for (; Clashes(game, served, partner) && draws < kMostShownDraws; ++draws)
                        GeneratePersSelect(Play, partner, choice.SelectPartnerKostum,
                                           choice.SelectPartnerKostums);
                    // Asked again because the loop may have ended at its limit. A costume with one
                    // picture clashes each time, so the window opens with equal wishes and a
                    // warning.
                    if (Clashes(game, served, partner)) LogWarning("TGame.ShowSelect partner clash");
                }
                // Comes after the wish is settled, as the shown candidate is drawn to differ from
                // the final one.
                DrawShown(partner, choice.SelectPartnerKostums);
                partner.SelectScore = 0;
            }
            // Set outside the costume branches, so the score also starts at 0 for a customer
            // without a matching costume.
            served.SelectScore = 0;

            stage = 9;
            FillPosInSelect2(Play, Persons, Zones, PersonIndex, ZoneIndex);
            stage = 10;
            FillPosInMove(Play, Persons, Zones, PersonIndex, ZoneIndex, 0);
            stage = 11;
            ChangeSelectKostums(Play, Persons, Zones);

            stage = kStageButtons;
            // The buttons are hidden first for everybody, so a window opened earlier in developer
            // mode does not leave its change button visible.
            Hide(widgets,
                 {"WSelectOutfits2_BOk", "WSelectFootWears_BOK", "WSelectOutfits2_BChangeGame",
                  "WSelectFootWears_BChangeGame", "WSelectOutfits_BChangeGame", "WSelectHat_BChangeGame"});
            if (Play.Host.Shell().DeveloperMode())
                for (const char* button : {"WSelectOutfits2_BChangeGame", "WSelectFootWears_BChangeGame",
                                           "WSelectOutfits_BChangeGame", "WSelectHat_BChangeGame"})
                    widgets.Set(button, "Visible", "True");
            for (const std::string_view window :
                 {kSelectHat, kSelectFootWears, kSelectOutfits, kSelectOutfits2})
                widgets.Set(window, "ClosingEffectName", "");

            // The window.
            std::string_view window;
            const std::int32_t group = SelectGroup(type);
            const std::int32_t variant = Variant(player, group);
            if (category != 0) {
                const std::int32_t base = WindowStage(type);
                stage = base;
                FillSelectOutfits(Play, Persons, Zones, PersonIndex, ZoneIndex);
                if (base != kStageButtons) stage = base + 1;
                // The window of a normal game is prepared first, even in the demo. If the demo
                // wants another one, that is prepared as well: a demo hat with variant 0 prepares
                // kSelectHat and then opens kSelectOutfits2.
                window = SelectWindowFor(type, variant, false);
                PrepareWindow(Play, window, Persons, Zones, PersonIndex, ZoneIndex, type);
                const std::string_view shown = SelectWindowFor(type, variant, demo);
                if (shown != window) {
                    if (base != kStageButtons) stage = base + 2;
                    window = shown;
                    PrepareWindow(Play, window, Persons, Zones, PersonIndex, ZoneIndex, type);
                }
            }
            if (!window.empty()) {
                if (WindowStage(type) != kStageButtons) stage = WindowStage(type) + 3;
                const std::string form(window);
                // The flight path depends on the station, so it has to be written into the form's
                // opening effect before ShowModal. SelectPath keeps it only if the effect took it,
                // and stays empty otherwise.
                const std::string opening = widgets.Get(form, "OpeningEffectName").ToText();
                const std::string path = SelectOpeningPath(zone);
                if (!opening.empty() && Play.Host.Effects().SetFormEffectPath(opening, "FPath", path))
                    choice.SelectPath = path;
                if (WindowStage(type) != kStageButtons) stage = WindowStage(type) + 4;
                if (window == kSelectFootWears) widgets.Set(form, "Picture", CarouselPicture(type));
                widgets.ShowModal(form);
                // A form the interface file lacks shows nothing.
                if (!widgets.IsModal(form)) window = {};
            }

            stage = kStageFinal;
            Hide(widgets, {"WSelectOutfits_LPictureKostum1", "WSelectOutfits_LPictureKostum2",
                           "WSelectOutfits_LPictureKostum3", "WSelectOutfits_LPictureEmotion",
                           "WSelectHat_LPictureKostum1", "WSelectHat_LPictureKostum2",
                           "WSelectHat_LPictureKostum3", "WSelectHat_LPictureEmotionBig"});
            // Set even if no window opened, so the game is in the Select state after each run that
            // gets this far.
            game.Shell.GameState = TGameState::Select;
            // One reading serves both the opening time and the trace event, so the two agree
            // exactly.
            const TTick now = Play.Host.Time().FrameTick();
            choice.SelectOpenTime = now;
            // The bar darkens the floor under a window only.
            if (!window.empty()) widgets.Set(kBlackBar, "Visible", "True");
            if (!window.empty())
                TraceEvent(Play.Host.Trace(), now, game, "select-open",
                           {{"window", std::string(window)},
                            {"pers", IntToStr(PersonIndex)},
                            {"zone", IntToStr(ZoneIndex)},
                            {"partner", IntToStr(floor.SelectPartner)},
                            {"variant", IntToStr(variant)},
                            {"shown", ShownText(choice.SelectKostums)},
                            {"wanted", servedFound ? Joined(served.Wanted) : std::string()},
                            {"score", IntToStr(served.SelectScore)}});
        },
        line);
}

}  // namespace zel
