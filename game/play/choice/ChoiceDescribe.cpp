// The choice window's dump.
#include "game/play/choice/ChoiceDescribe.h"

#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/choice/ChoiceOpen.h"

namespace zel {

namespace {

// The separator is put in only once there is text before it, so {3,1} gives "3,1". An empty list
// gives "-", which keeps a visible value on the dump line.
std::string Joined(const TIntegers& Values) {
    std::string text;
    for (const std::int32_t v : Values) text += (text.empty() ? "" : ",") + IntToStr(v);
    return text.empty() ? "-" : text;
}

std::string Size(std::int32_t Width, std::int32_t Height) { return IntToStr(Width) + "x" + IntToStr(Height); }
std::string Point(std::int32_t X, std::int32_t Y) { return IntToStr(X) + "," + IntToStr(Y); }

// One person's candidates: "<Head>part <p> shown=<i> wanted=<w> pick=<t>", then a line per item.
void DescribeList(const std::string& Head, const TSelectKostumsList& List, const tPerson* Person,
                  std::vector<std::string>& Lines) {
    for (std::size_t p = 0; p < List.size(); ++p) {
        const TSelectKostumsPart& part = List[p];
        // Gives "-" when there is no person or when that person's list is shorter than the number
        // of parts, so the line keeps the same fields in every case.
        const auto entry = [&](const TIntegers& Values) {
            return Person && p < Values.size() ? IntToStr(Values[p]) : std::string("-");
        };
        Lines.push_back(Head + "part " + UIntToStr(p) + " shown=" + IntToStr(part.Shown) +
                        " wanted=" + entry(Person ? Person->Wanted : TIntegers{}) +
                        " pick=" + entry(Person ? Person->PickTime : TIntegers{}));
        // An item line is numbered part.item, both from 0: "item 1.4" is the fifth candidate of
        // the second part. This is the same index that shown= and wanted= carry on the part's
        // line.
        for (std::size_t i = 0; i < part.Items.size(); ++i) {
            const TSelectKostumsItem& it = part.Items[i];
            Lines.push_back(Head + "item " + UIntToStr(p) + "." + UIntToStr(i) + " picture=" + it.Picture +
                            " " + Size(it.Width, it.Height) + " small=" + it.SmallPicture + " " +
                            Size(it.SmallWidth, it.SmallHeight) + " wear=" + it.WearPicture + " " +
                            Size(it.WearWidth, it.WearHeight) + " pos=" + Point(it.PosX, it.PosY) +
                            " kostum=" + IntToStr(it.Kostum) + " item=" + IntToStr(it.Item) + " podium=" +
                            Point(it.PodiumX, it.PodiumY) + " move=" + Point(it.MoveX, it.MoveY));
        }
    }
}

// Returns null for -1, which the floor uses for no partner, and for an index past the end. The
// sign is tested before the cast, since a negative index would become a huge unsigned number.
const tPerson* PersonAt(const TGame& Game, std::int32_t Index) {
    const tPersonArr& persons = Game.People.Persons;
    return Index >= 0 && static_cast<std::size_t>(Index) < persons.size()
               ? &persons[static_cast<std::size_t>(Index)]
               : nullptr;
}

}  // namespace

void DescribeSelect(const TGame& Game, IHostWidgets& Widgets, std::vector<std::string>& Lines) {
    const TGameFloor& floor = Game.Floor;
    const TGameChoice& choice = Game.Choice;
    const tZonesArr& zones = Game.Scene.Zones;
    // This flag guards each later access to the zone list. Without a valid station the type is
    // ztNone, for which SelectGroup gives -1, and the zone-id is printed as "-".
    const bool zone = floor.SelectZone >= 0 && static_cast<std::size_t>(floor.SelectZone) < zones.size();
    const tZoneTypes type = zone ? zones[static_cast<std::size_t>(floor.SelectZone)].ZoneType : ztNone;
    const std::string top = Widgets.TopModal();
    // The top modal window counts only if it is one of the five choice windows. Any other window
    // on top is reported as "-".
    bool choiceWindow = false;
    for (const std::string_view window :
         {kSelectOutfits, kSelectOutfits2, kSelectHat, kSelectFootWears, kSelectFoot})
        choiceWindow = choiceWindow || top == window;
    const std::int32_t group = SelectGroup(type);
    const TIntegers& variants = Game.Progress.Player.MiniGames;
    // A group of -1, or a variant list too short for the group, prints "-" here. The opening code
    // treats the same case as variant 0, so the dump keeps the two apart.
    const std::string variant = group >= 0 && static_cast<std::size_t>(group) < variants.size()
                                    ? IntToStr(variants[static_cast<std::size_t>(group)])
                                    : std::string("-");
    const tPerson* served = PersonAt(Game, floor.SelectPerson);
    Lines.push_back(
        "select window=" + (choiceWindow ? top : std::string("-")) + " pers=" + IntToStr(floor.SelectPerson) +
        " zone=" + IntToStr(floor.SelectZone) +
        " zone-id=" + (zone ? IntToStr(zones[static_cast<std::size_t>(floor.SelectZone)].ID) : "-") +
        " partner=" + IntToStr(floor.SelectPartner) + " partner-zone=" + IntToStr(floor.SelectPartnerZone) +
        " variant=" + variant + " kostum=" + IntToStr(choice.SelectKostum) +
        " partner-kostum=" + IntToStr(choice.SelectPartnerKostum) +
        " parts-left=" + IntToStr(choice.SelectPartsLeft) + " open=" + IntToStr(choice.SelectOpenTime));
    // The lists are dumped even when the served person's index is no longer valid; the fields that
    // need the person then read "-".
    DescribeList("", choice.SelectKostums, served, Lines);
    Lines.push_back("wanted " + (served ? Joined(served->Wanted) : std::string("-")));
    Lines.push_back("pick " + (served ? Joined(served->PickTime) : std::string("-")));
    Lines.push_back("score " + (served ? IntToStr(served->SelectScore) : std::string("-")));
    // Partner lines appear only for a pair. Their prefix keeps them apart from the served
    // customer's lines, which have the same form.
    if (floor.SelectPartner >= 0)
        DescribeList("partner-", choice.SelectPartnerKostums, PersonAt(Game, floor.SelectPartner), Lines);
    Lines.push_back("path " + (choice.SelectPath.empty() ? std::string("-") : choice.SelectPath));
    // The labels and frames the score writes, as they stand.
    for (const std::string_view w : {kSelectOutfits, kSelectHat}) {
        const std::string window(w);
        for (const char* suffix : {"_LPictureKostum1", "_LPictureKostum2", "_LPictureKostum3",
                                   "_LPictureEmotion", "_LPictureEmotionBig"}) {
            const std::string label = window + suffix;
            // The interface may lack a label, and its line is then left out, so its properties are
            // not asked for.
            if (!Widgets.Exists(label)) continue;
            Lines.push_back("label " + label + " picture=" + Widgets.Get(label, "Picture").ToText() +
                            " left=" + Widgets.Get(label, "Left").ToText() +
                            " top=" + Widgets.Get(label, "Top").ToText() +
                            " visible=" + Widgets.Get(label, "Visible").ToText());
        }
        for (const char* suffix : {"_TFBaks1", "_TFBaks2", "_TFBaks3", "_TFBaks4"}) {
            const std::string frame = window + suffix;
            // Frames differ in visibility only, so no position or picture is written for them.
            if (Widgets.Exists(frame))
                Lines.push_back("frame " + frame + " visible=" + Widgets.Get(frame, "Visible").ToText());
        }
    }
    Lines.push_back(std::string("bar visible=") + Widgets.Get(kBlackBar, "Visible").ToText());
}

}  // namespace zel
