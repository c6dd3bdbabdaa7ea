// The catalogue, cups, zone prices and scripted ultimate customers, read at start-up.
#include "game/play/GameCatalogueLoad.h"

#include <string_view>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameDataFiles.h"
#include "game/play/GameHost.h"

namespace zel {

namespace {

// Fills the catalogue's tables from data files and loads the pictures they name. The XML loaders
// share LoadTable, which opens the file, sizes the table and hands each child tag to a reader with
// its own entry; the ultimate customers come from a plain text file instead. Pictures are measured
// as they are loaded, and reduced copies are made from the loaded originals. LoadKostums looks up
// person types by name, so those types must be in place before it runs.
constexpr std::string_view kLoadKostums = "TGame.LoadKostums";
constexpr std::string_view kLoadCups = "TGame.LoadCups";
constexpr std::string_view kLoadZonesPrices = "TGame.LoadZonesPrices";
constexpr char kUltimateFile[] = "PersUltimate.txt";
// The shops a costume starts with before its "Shops" attribute is read.
constexpr char kDefaultShops[] = "1 2 3 4 5 6 7";
// Loaded together with the silhouettes, though no attribute names them.
constexpr std::string_view kGloveHands[] = {"HandG_W.png", "HandG_M.png"};
// The small cup holds the cup at this zoom in the middle of the full frame.
constexpr double kSmallCupZoom = 0.4;
// The whole that a costume's Scale is a part of: Scale 50 asks for 50 / 100, half the size.
constexpr std::int32_t kPercent = 100;

void ReadSilhouettes(const TPlay& Play, const TZelXMLTag& Root) {
    TGameCatalogue& c = Play.Game.Catalogue;
    ReadAttribute(Root, "SiluetM", c.SiluetM);
    ReadAttribute(Root, "SiluetW", c.SiluetW);
    ReadAttribute(Root, "SiluetMPos", c.SiluetMPos);
    ReadAttribute(Root, "SiluetWPos", c.SiluetWPos);
    ReadAttribute(Root, "SiluetMPosVip", c.SiluetMPosVip);
    ReadAttribute(Root, "SiluetWPosVip", c.SiluetWPosVip);
    ReadAttribute(Root, "SiluetHandM", c.SiluetHandM);
    ReadAttribute(Root, "SiluetHandW", c.SiluetHandW);
    ReadAttribute(Root, "SiluetHandMPos", c.SiluetHandMPos);
    ReadAttribute(Root, "SiluetHandWPos", c.SiluetHandWPos);
    // Measuring has to follow the attribute reads above, which supply the picture names.
    c.SiluetMSize = LoadMeasured(Play, c.SiluetM);
    c.SiluetWSize = LoadMeasured(Play, c.SiluetW);
    // Called for the loading alone; the hands' sizes are not kept.
    LoadMeasured(Play, c.SiluetHandM);
    LoadMeasured(Play, c.SiluetHandW);
    for (const std::string_view hand : kGloveHands) LoadMeasured(Play, std::string(hand));
}

// The pictures named by the attribute Name of Tag, each loaded and measured into Part.
void ReadPartPictures(const TPlay& Play, const TZelXMLTag& Tag, std::string_view Name, TKostumPart& Part) {
    std::string names;
    ReadAttribute(Tag, Name, names);
    // Names and Sizes grow in step, so Sizes[i] belongs to Names[i]. Entries are appended to
    // whatever Part already holds.
    for (const std::string& name : SplitNames(names)) {
        Part.Names.push_back(name);
        Part.Sizes.push_back(LoadMeasured(Play, name));
    }
}

void ReadKostum(const TPlay& Play, const TZelXMLTag& Element, TKostum& Kostum) {
    ReadAttribute(Element, "ID", Kostum.ID);
    ReadAttribute(Element, "ExtraItem", Kostum.ExtraItem);
    ReadAttribute(Element, "Type", Kostum.Type);
    ReadAttribute(Element, "Scale", Kostum.Scale);
    ReadAttribute(Element, "Pers", Kostum.Pers);
    Kostum.PersIndexes.clear();
    // Names that match no person type are dropped. PersIndexes can thus be shorter than the list
    // in Pers, and positions in the two do not correspond.
    for (const std::string& id : SplitNames(Kostum.Pers)) {
        const std::int32_t index = Play.Game.FindPersTypeByName(id);
        if (index >= 0) Kostum.PersIndexes.push_back(index);
    }
    std::string shops = kDefaultShops;
    ReadAttribute(Element, "Shops", shops);
    Kostum.Shops = StrToIntegers(shops);

    // Without a "Pictures" tag the costume keeps no parts and a PartCount of 0.
    if (const TZelXMLTag* pictures = Element.FindTagDeep("Pictures")) {
        const std::size_t count = static_cast<std::size_t>(pictures->TagCount());
        // Parts, Parts2 and PartCount are set from the same number, so one index j addresses the
        // same child in both lists. Neither list is resized in the loop, which keeps the reference
        // part valid.
        Kostum.Parts.assign(count, TKostumPart{});
        Kostum.Parts2.assign(count, TKostumPart{});
        Kostum.PartCount = pictures->TagCount();
        for (std::size_t j = 0; j < count; ++j) {
            const TZelXMLTag& child = *pictures->GetTag(static_cast<int>(j));
            TKostumPart& part = Kostum.Parts[j];
            // A scaled costume records the names and sizes of the reduced copies, not of the
            // originals. The original is loaded first because the copy is made from it and needs
            // its size.
            if (Kostum.Scale > 0) {
                std::string names;
                ReadAttribute(child, "Pict", names);
                for (const std::string& name : SplitNames(names)) {
                    const TSize size = LoadMeasured(Play, name);
                    const std::string copy = std::string(kSmallZonePrefix) + name;
                    part.Names.push_back(copy);
                    part.Sizes.push_back(MakeScaledCopy(Play, name, size, copy, Kostum.Scale, kPercent));
                }
            } else {
                ReadPartPictures(Play, child, "Pict", part);
            }
            // The second pictures are loaded at full size whatever Scale says, and the position is
            // stored in Parts only.
            ReadPartPictures(Play, child, "Pict2", Kostum.Parts2[j]);
            ReadAttribute(child, "Pos", part.Pos);
        }
    }
    if (const TZelXMLTag* small = Element.FindTagDeep("PicturesSmall")) {
        for (int j = 0; j < small->TagCount(); ++j) {
            // These pictures are only loaded; their names and sizes go away with this temporary at
            // the end of each pass.
            TKostumPart unkept;
            ReadPartPictures(Play, *small->GetTag(j), "Pict", unkept);
        }
    }
}

// A table loader: the file opened, Table resized to the root's children, Start given the root, then
// Read given each child with its entry; the guard's line is Head + Blank + "(...)".
template <class TTable, class TStart, class TRead>
void LoadTable(const TPlay& Play, std::string_view Head, std::string_view Blank, const std::string& FileName,
               const std::string& Folder, TTable& Table, TStart&& Start, TRead&& Read) {
    Guarded(
        [&] {
            TZelParser document;
            const TZelXMLTag* root = OpenDataFile(Play, Head, FileName, Folder, document);
            // A file that gives no root leaves the table with its earlier content.
            if (!root) return;
            // Replaces every old entry with a fresh one, so a second load does not mix with the
            // first and the readers may append to an entry's lists.
            Table.assign(static_cast<std::size_t>(root->TagCount()), typename TTable::value_type{});
            // Runs before any entry is read, so data kept on the root is available to Read.
            Start(*root);
            for (int i = 0; i < root->TagCount(); ++i)
                Read(*root->GetTag(i), Table[static_cast<std::size_t>(i)]);
        },
        [&] { return DataFileLine(Play, Head, Blank, FileName, Folder); });
}

// The wish code of a line's character Position (from 0): its digit, else 0.
std::uint8_t WishCode(std::string_view Line, std::size_t Position) {
    // A position past the end of the line counts as 0 too, so short lines need no check by the
    // caller.
    if (Position >= Line.size() || Line[Position] < '0' || Line[Position] > '9') return 0;
    return static_cast<std::uint8_t>(Line[Position] - '0');
}

}  // namespace

void LoadKostums(const TPlay& Play, const std::string& FileName, const std::string& Folder) {
    // The root tag carries the silhouettes as its own attributes, and its children are the
    // costumes.
    LoadTable(
        Play, kLoadKostums, "", FileName, Folder, Play.Game.Catalogue.Kostums,
        [&](const TZelXMLTag& Root) { ReadSilhouettes(Play, Root); },
        [&](const TZelXMLTag& Entry, TKostum& Kostum) { ReadKostum(Play, Entry, Kostum); });
}

void LoadCups(const TPlay& Play, const std::string& FileName, const std::string& Folder) {
    LoadTable(
        Play, kLoadCups, " ", FileName, Folder, Play.Game.Catalogue.Cups, [](const TZelXMLTag&) {},
        [&](const TZelXMLTag& Entry, TCup& Cup) {
            IHostDrawing& drawing = Play.Host.Drawing();
            ReadAttribute(Entry, "Picture", Cup.Picture);
            Cup.Size = LoadMeasured(Play, Cup.Picture);
            const std::string small = std::string(kSmallCupPrefix) + Cup.Picture;
            // The small surface keeps the cup's full size, so both pictures can be placed with the
            // same TSize. A cup 100 by 50 is drawn 40 by 20 inside a 100 by 50 frame.
            drawing.CreateSurface(small, Cup.Size);
            drawing.ZoomInto(Cup.Picture, small, kSmallCupZoom);
        });
}

void LoadZonesPrices(const TPlay& Play, const std::string& FileName, const std::string& Folder) {
    LoadTable(
        Play, kLoadZonesPrices, " ", FileName, Folder, Play.Game.Catalogue.ZonePrices,
        [](const TZelXMLTag&) {},
        [](const TZelXMLTag& Entry, TZonePrice& Price) {
            ReadAttribute(Entry, "ZoneID", Price.ZoneID);
            ReadAttribute(Entry, "Value", Price.Value);
            ReadAttribute(Entry, "ShopCaption", Price.ShopCaption);
        });
}

void LoadUltimatePers(const TPlay& Play, const std::string& Folder) {
    Guarded(
        [&] {
            std::string text;
            // Both missing-file results return before the rows are touched, so earlier rows
            // survive.
            switch (Play.Host.Data().ReadText(kUltimateFile, Folder, text)) {
                case TDataRead::NotInArchive:
                    LogError("TGame.LoadUltimatePers - not exist file PersUltimate.txt in GameFolder");
                    return;
                case TDataRead::NoSuchFile:
                    LogError("TGame.LoadUltimatePers - not exist file PersUltimate.txt");
                    return;
                // The file is plain text, so a result about parsing does not matter here and the
                // text is used as in the Read case.
                case TDataRead::DoesNotParse:
                case TDataRead::Read:
                    break;
            }
            std::vector<TUltimatePers>& rows = Play.Game.Catalogue.UltimatePers;
            const std::vector<std::string> lines = SplitTextLines(text);
            rows.assign(lines.size(), TUltimatePers{});
            // The codes are single digits at characters 0, 2 and 4: "3 0 5" gives 3, 0 and 5. A
            // two-digit number would shift the rest: "12 4" gives 1, 0 and 0.
            for (std::size_t i = 0; i < lines.size(); ++i)
                for (std::size_t w = 0; w < kUltimateWishes; ++w)
                    rows[i].Wishes[w] = WishCode(lines[i], 2 * w);
        },
        "TGame.LoadUltimatePers");
}

void LoadRolePicture(const TPlay& Play, std::int32_t Number) {
    Guarded(
        [&] {
            // The loop does not stop at the match, because the surfaces of all roles with another
            // number are deleted on the way. Those roles keep the Size they had.
            for (TRole& role : Play.Game.Catalogue.Roles) {
                if (role.Number == Number)
                    role.Size = LoadMeasured(Play, role.Picture);
                else
                    Play.Host.Drawing().DeleteSurface(role.Picture);
            }
        },
        [&] { return "TGame.LoadRolePicture (" + IntToStr(Number) + ")"; });
}

}  // namespace zel
