// The episode file and its levels.
#include "game/play/GameEpisode.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <tuple>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "game/play/Game.h"
#include "game/play/GameDataFiles.h"
#include "game/play/GameHost.h"
#include "game/play/choice/GameFilmEffect.h"

namespace zel {

namespace {

// Reads an episode's XML file into the game's Scene and one of its levels into Run.Level.
// LoadEpisod parses the file, fills the scene section by section and keeps the parsed document,
// because LoadLevel later picks its level out of that same document by index. An episode must
// therefore be loaded before a level. Both loaders first free what was there, and many readers set
// a default before reading an attribute. The mini-game query at the end stands apart: it parses
// its own documents and leaves the loaded episode alone.
TSize LoadNamedMeasured(const TPlay& Play, const std::string& Name) {
    // An empty name means there is no picture and gives a size of 0x0 without calling the loader.
    return Name.empty() ? TSize{} : LoadMeasured(Play, Name);
}

// Reads all door and background attributes first, since the picture loads at the end work from the
// names just read.
void ReadRootAttributes(const TPlay& Play, const TZelXMLTag& Root) {
    TGameEpisode& e = Play.Game.Scene;
    ReadAttribute(Root, "BackPicture", e.BackPicture);
    // Only passed to the picture loader below; the scene keeps no copy of this name.
    std::string inMap;
    ReadAttribute(Root, "BackPictureInMap", inMap);
    ReadAttribute(Root, "DoorL", e.DoorL);
    ReadAttribute(Root, "DoorR", e.DoorR);
    // Set before the read so that an episode without the attribute does not inherit the value of
    // the one loaded before. The other defaults in this function serve the same end.
    e.BeforePicture = 0;
    ReadAttribute(Root, "BeforePicture", e.BeforePicture);
    e.DoorOpenWidth = kDefaultDoorOpenWidth;
    ReadAttribute(Root, "DoorOpenWidth", e.DoorOpenWidth);
    ReadAttribute(Root, "DoorLClose", e.DoorLClose);
    ReadAttribute(Root, "DoorRClose", e.DoorRClose);
    ReadAttribute(Root, "DoorsPos", e.DoorsPos);
    // Three shifts are read separately: one named for both wings and one each for L and R, all
    // starting from (0,0).
    e.DoorsShift = e.DoorsShiftL = e.DoorsShiftR = TPoint{};
    ReadAttribute(Root, "DoorsShift", e.DoorsShift);
    ReadAttribute(Root, "DoorsShiftL", e.DoorsShiftL);
    ReadAttribute(Root, "DoorsShiftR", e.DoorsShiftR);
    e.DoorRezim = 0;
    ReadAttribute(Root, "DoorRezim", e.DoorRezim);
    e.NotDrawIfOpen = 0;
    ReadAttribute(Root, "NotDrawIfOpen", e.NotDrawIfOpen);
    e.PictureIfOpen.clear();
    e.PictureIfClose.clear();
    ReadAttribute(Root, "PictureIfOpen", e.PictureIfOpen);
    ReadAttribute(Root, "PictureIfClose", e.PictureIfClose);
    ReadAttribute(Root, "PosPictureIfOpen", e.PosPictureIfOpen);
    ReadAttribute(Root, "PosPictureIfClose", e.PosPictureIfClose);

    for (const std::string* picture : {&e.BackPicture, &inMap, &e.DoorLClose, &e.DoorRClose})
        LoadNamedPicture(Play, *picture);
    // The door is as large as the larger wing each way.
    const TSize left = LoadNamedMeasured(Play, e.DoorL);
    const TSize right = LoadNamedMeasured(Play, e.DoorR);
    // Wings of 120x300 and 110x320 give 120x320, a size neither wing has. A wing without a name
    // counts as 0x0 and leaves the other's size.
    e.DoorSize = TSize{std::max(left.Width, right.Width), std::max(left.Height, right.Height)};
}

void ReadLightsAndItemPlaces(const TZelXMLTag& Root, TGameEpisode& E) {
    // Cleared outside the test, so an episode without the tag ends up with no points instead of
    // the former ones.
    E.SofitPos.clear();
    if (const TZelXMLTag* sofit = Root.FindTag("SofitPos")) E.SofitPos = StrToPoints(sofit->Value());
    // The level start sets the light walk's start itself; the attribute is read for its form.
    std::int32_t timeStartSofit = 0;
    ReadAttribute(Root, "TimeStartSofit", timeStartSofit);
    ReadAttribute(Root, "PosOutfits", E.PosOutfits);
    ReadAttribute(Root, "PosHats", E.PosHats);
    ReadAttribute(Root, "PosFoots", E.PosFoots);
    ReadAttribute(Root, "ShiftOutfits", E.ShiftOutfits);
    ReadAttribute(Root, "ShiftHats", E.ShiftHats);
    ReadAttribute(Root, "ShiftFoots", E.ShiftFoots);
}

// An effect's "FileName" and its place "Pos".
void ReadPlacedName(const TZelXMLTag& Tag, std::string& FileName, std::int32_t& X, std::int32_t& Y) {
    ReadAttribute(Tag, "FileName", FileName);
    // Starts from the caller's values, so these stand when there is no Pos. The detour is needed
    // because the place is kept as two integers, not as a point.
    TPoint at{X, Y};
    ReadAttribute(Tag, "Pos", at);
    X = at.X;
    Y = at.Y;
}

// The children of Tag (none when it is missing) as effects at their places.
std::vector<TVitrineEffect> ReadVitrineEffects(const TZelXMLTag* Tag) {
    std::vector<TVitrineEffect> effects;
    if (!Tag) return effects;
    for (int i = 0; i < Tag->TagCount(); ++i) {
        const TZelXMLTag& child = *Tag->GetTag(i);
        // The reference is good only until the list grows again, so each effect is filled
        // completely before the next one is added.
        TVitrineEffect& effect = effects.emplace_back();
        ReadPlacedName(child, effect.FileName, effect.X, effect.Y);
    }
    return effects;
}

// Handles the window's picture, its effects and its upgrades in that order; the upgrades are
// optional and each can carry effects of its own.
void ReadVitrine(const TPlay& Play, const TZelXMLTag& Root) {
    const TZelXMLTag* tag = Root.FindTag("Vitrine");
    if (!tag) return;
    TVitrine& vitrine = Play.Game.Scene.Vitrine;
    ReadAttribute(*tag, "Picture", vitrine.Picture);
    LoadNamedPicture(Play, vitrine.Picture);
    vitrine.Effects = ReadVitrineEffects(tag->FindTag("Effects"));
    // Cleared before the Upgrades tag is looked up, so a window without that tag has no upgrades
    // left from earlier.
    vitrine.Upgrades.clear();
    const TZelXMLTag* items = tag->FindTag("Upgrades");
    if (!items) return;
    for (int i = 0; i < items->TagCount(); ++i) {
        const TZelXMLTag& child = *items->GetTag(i);
        TVitrineUpgrade& item = vitrine.Upgrades.emplace_back();
        // Both defaults must precede the reads: OnRect is 1 unless the file says otherwise, and
        // CaptionIndex stays -1 for an item without a caption.
        item.OnRect = 1;
        item.CaptionIndex = -1;
        ReadAttribute(child, "ID", item.ID);
        ReadAttribute(child, "Picture", item.Picture);
        ReadAttribute(child, "InShop", item.InShop);
        ReadAttribute(child, "Pos", item.Pos);
        ReadAttribute(child, "Cost", item.Cost);
        ReadAttribute(child, "Caption", item.Caption);
        ReadAttribute(child, "Up", item.Up);
        ReadAttribute(child, "OnRect", item.OnRect);
        // Picture is measured because the item keeps its size; the InShop picture is only loaded.
        item.Size = LoadNamedMeasured(Play, item.Picture);
        LoadNamedPicture(Play, item.InShop);
        // The caption is looked up once here, so later code can use the index instead of searching
        // by name.
        if (!item.Caption.empty()) item.CaptionIndex = Play.Host.Widgets().ObjectIndex(item.Caption);
        item.Effects = ReadVitrineEffects(child.FindTag("Effects"));
    }
}

void ReadGraphs(const TZelXMLTag& Root, TGameEpisode& E) {
    const TZelXMLTag* graph = Root.FindTag("Graph");
    if (!graph) return;
    // Pairs each tag name with the list it fills. The pointers lead into E, so the table must not
    // outlive this call; a new list needs a line here and a larger array size.
    const std::array<std::pair<std::string_view, TPoints*>, 8> lists{{
        {"RellPoints", &E.RellGraph.Points},
        {"RellLines", &E.RellGraph.Lines},
        {"SofitPoints", &E.SofitGraph.Points},
        {"SofitLines", &E.SofitGraph.Lines},
        {"OutPoints", &E.OutGraph.Points},
        {"OutLines", &E.OutGraph.Lines},
        {"InPoints", &E.InGraph.Points},
        {"InLines", &E.InGraph.Lines},
    }};
    // A list is replaced as a whole, and only when its tag is present.
    for (const auto& [name, list] : lists)
        if (const TZelXMLTag* child = graph->FindTag(name)) *list = StrToPoints(child->Value());
}

void ReadFilmEffects(const TPlay& Play, const TZelXMLTag& Root) {
    TGameEpisode& e = Play.Game.Scene;
    // Both effects are emptied before either is loaded, so nothing of EffReady and Rect carries
    // over from the former episode.
    for (TFilmEffect* film : {&e.FilmEffect1, &e.FilmEffect2}) {
        film->EffReady.clear();
        film->Rect = TRect{};
    }
    LoadFilmEffectFromTag(Play, Root.FindTag("FilmEffect1"), e.FilmEffect1);
    LoadFilmEffectFromTag(Play, Root.FindTag("FilmEffect2"), e.FilmEffect2);
}

void ReadLevelsHeader(const TZelXMLTag& Root, TGameEpisode& E) {
    if (const TZelXMLTag* levels = Root.FindTag("Levels")) {
        ReadAttribute(*levels, "SofitPoints", E.SofitRoute);
        ReadAttribute(*levels, "StartZones", E.StartZones);
        ReadAttribute(*levels, "Recommendation", E.Recommendation);
        ReadAttribute(*levels, "StartRellPos", E.StartRellPos);
        ReadAttribute(*levels, "CharLadyPos", E.CharLadyPos);
        ReadAttribute(*levels, "Prop1", E.Prop1);
        ReadAttribute(*levels, "Prop2", E.Prop2);
        ReadAttribute(*levels, "Prop3", E.Prop3);
        // Every child of Levels counts as a level, whatever its tag name. LoadLevel checks its
        // index against the same count.
        E.LevelCount = levels->TagCount();
    }
    // The goals are looked for only inside Ultimate; a Goals tag elsewhere in the file is not
    // seen.
    if (const TZelXMLTag* ultimate = Root.FindTag("Ultimate"))
        if (const TZelXMLTag* goals = ultimate->FindTag("Goals"))
            E.UltimateGoals = StrToIntegers(goals->Value());
}

// The children of Tag as effects started during play; each name goes to the picture loader too.
void ReadEpisodeEffects(const TPlay& Play, const TZelXMLTag& Tag, std::vector<TEpisodeEffect>& Effects) {
    Effects.clear();
    for (int i = 0; i < Tag.TagCount(); ++i) {
        const TZelXMLTag& child = *Tag.GetTag(i);
        TEpisodeEffect& effect = Effects.emplace_back();
        ReadPlacedName(child, effect.FileName, effect.X, effect.Y);
        ReadAttribute(child, "Time", effect.Time);
        ReadAttribute(child, "List", effect.List);
        LoadNamedPicture(Play, effect.FileName);
    }
}

// An ID list: the text stored with a last ";", and the indexes of the IDs that are known types.
void ReadIdList(const TGame& Game, std::string& Text, TIntegers& Indexes) {
    // "A;B" becomes "A;B;", while an empty text stays empty.
    if (!Text.empty() && Text.back() != ';') Text += ';';
    Indexes.clear();
    for (const std::string& id : SplitNames(Text)) {
        const std::int32_t index = Game.FindPersTypeByName(id);
        // Unknown IDs are dropped from the indexes but stay in the text. With "A;X;B" and X
        // unknown there are two indexes, so a position in one list need not match the other.
        if (index >= 0) Indexes.push_back(index);
    }
}

// Expects a level just emptied by FreeLevel. The order inside matters only where a value is
// derived from a text read just before.
void ReadLevelAttributes(const TPlay& Play, const TZelXMLTag& Tag, std::int32_t Index) {
    TGame& game = Play.Game;
    TLevel& level = game.Run.Level;
    ReadAttribute(Tag, "Music", level.Music);
    // The three lists differ only in name and target, so one loop treats them alike. The tuples
    // hold pointers, which is why the copies made by the loop still write into the level.
    for (auto [name, text, indexes] : {std::tuple{"Vip", &level.Vip, &level.VipIndexes},
                                       std::tuple{"Press", &level.Press, &level.PressIndexes},
                                       std::tuple{"Para", &level.Para, &level.ParaIndexes}}) {
        text->clear();
        ReadAttribute(Tag, name, *text);
        ReadIdList(game, *text, *indexes);
    }
    // The spawner sends the pair types two by two; a last one alone is never sent.
    if (level.ParaIndexes.size() % 2 != 0)
        LogWarning("TGame.LoadLevel (" + IntToStr(Index) + ") Para " + level.Para +
                   " holds an odd number of types");
    level.NeedUpgrade = 0;
    ReadAttribute(Tag, "NeedUpgrade", level.NeedUpgrade);
    level.NotShowShop = 0;
    ReadAttribute(Tag, "NotShowShop", level.NotShowShop);
    level.NewPers.clear();
    ReadAttribute(Tag, "NewPers", level.NewPers);
    // -1 stands for no new customer type; a name that is not a known type gives a negative index
    // as well.
    level.NewPersIndex = level.NewPers.empty() ? -1 : game.FindPersTypeByName(level.NewPers);
    level.NewZoneInShop = kNoNewZoneInShop;
    // The value set above remains when the attribute is missing, which tells "no new zone" apart
    // from any number in the file.
    if (const TZelParserAttribute* zone = Tag.FindAttribute("NewZoneInShop"))
        level.NewZoneInShop = IntVal(zone->Value());
    // Needs no clearing here, because FreeLevel has emptied the list before the level is read.
    ReadAttribute(Tag, "AddZones", level.AddZones);
    std::string posVip(kDefaultPosVip);
    ReadAttribute(Tag, "PosVip", posVip);
    const TPoints points = StrToPoints(posVip);
    // Always fills the whole array: points beyond kVipQueuePoints are ignored, and places the text
    // does not cover become (0,0), also when the default text was replaced by a shorter one.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kVipQueuePoints); ++i)
        level.PosVip[i] = i < points.size() ? points[i] : TPoint{};
    ReadAttribute(Tag, "VipTime", level.VipTime);
    level.MiniGame.clear();
    ReadAttribute(Tag, "MiniGame", level.MiniGame);
}

void ReadLevelParams(const TPlay& Play, const TZelXMLTag& Params) {
    TLevel& level = Play.Game.Run.Level;
    ReadAttribute(Params, "LevelTime", level.LevelTime);
    level.PersDelay = kDefaultPersDelay;
    ReadAttribute(Params, "PersDelay", level.PersDelay);
    // A fixed value, not read from the file.
    level.SpawnInterval = kSpawnInterval;
    level.PGarbage = 0;
    ReadAttribute(Params, "PGarbage", level.PGarbage);
    level.PBurger = 0;
    ReadAttribute(Params, "PBurger", level.PBurger);
    // Read for its form; the entering gap never depends on it.
    std::int32_t addNewPersInShop = 0;
    ReadAttribute(Params, "AddNewPersInShop", addNewPersInShop);
    // Must follow the read of PersDelay, as it scales the level's delay by the general setting: a
    // setting of 1.2 and a delay of 1500 give a gap of 1800.
    level.EnterGap = RoundToInt32(Play.Host.Shell().Params().PersDelay * level.PersDelay);
    ReadAttribute(Params, "Goal", level.Goal);
    ReadAttribute(Params, "ExGoal", level.ExGoal);
    ReadAttribute(Params, "Persons", level.Persons);
    // Turns the customer types just read into indexes and may add the closing ";" to the stored
    // text.
    ReadIdList(Play.Game, level.Persons, level.PersonIndexes);
}

// Null both when no document is held and when the held one has no root element. The pointer leads
// into the document and ends with it.
const TZelXMLTag* EpisodeRoot(const TGame& Game) {
    return Game.Scene.Episode ? Game.Scene.Episode->FirstElement() : nullptr;
}

// The returned root belongs to Document, so the caller must keep that parser alive as long as it
// uses the tag. Failure is thrown, not returned: the callers have nothing to go on with.
const TZelXMLTag& ReadWholeDocument(const TPlay& Play, const std::string& FileName, const std::string& Folder,
                                    TZelParser& Document) {
    if (Play.Host.Data().ReadDocument(FileName, Folder, Document) != TDataRead::Read)
        throw EZelError("cannot read " + FileName);
    const TZelXMLTag* root = Document.FirstElement();
    if (!root) throw EZelError("no root in " + FileName);
    return *root;
}

}  // namespace

// Refuses both kinds of slash and any "..", so "a..b" is refused too. A single dot passes, and so
// does an empty name.
bool IsPlainName(std::string_view Name) {
    return Name.find('/') == std::string_view::npos && Name.find('\\') == std::string_view::npos &&
           Name.find("..") == std::string_view::npos;
}

// Episode 3 gives "Scene3.xml".
std::string EpisodeFileName(std::int32_t Episode) { return "Scene" + IntToStr(Episode) + ".xml"; }

void LoadEpisod(const TPlay& Play, const std::string& FileName, const std::string& Folder) {
    Guarded(
        [&] {
            // Must come before the new parser is set, as it drops the old document and every tag
            // pointer into it.
            FreeEpisode(Play);
            TGameEpisode& e = Play.Game.Scene;
            // Needed besides FreeEpisode, which returns early and clears nothing when no document
            // is held.
            e.EpisodeEffects.clear();
            e.Episode = std::make_unique<TZelParser>();
            const TZelXMLTag* root =
                OpenDataFile(Play, "TGame.LoadEpisod", FileName, Folder, *e.Episode, true);
            // The new parser stays in the scene after a failed open; EpisodeLoaded therefore asks
            // for a root and not just for a parser.
            if (!root) return;
            ReadRootAttributes(Play, *root);
            ReadLightsAndItemPlaces(*root, e);
            ReadVitrine(Play, *root);
            ReadGraphs(*root, e);
            ReadFilmEffects(Play, *root);
            LoadZonesFromTag(Play, root->FindTag("Zones"), e.Zones, true);
            LoadPicturesFromTag(Play, root->FindTag("Pictures"), e.Pictures);
            // Reads only what applies to all levels and their number. The single levels stay in
            // the document until LoadLevel asks for one.
            ReadLevelsHeader(*root, e);
            if (const TZelXMLTag* effects = root->FindTag("Effects"))
                ReadEpisodeEffects(Play, *effects, e.EpisodeEffects);
            if (const TZelXMLTag* effects = root->FindTag("EffectsInMap"))
                ReadEpisodeEffects(Play, *effects, e.EpisodeEffects2);
        },
        [&] { return "TGame.LoadEpisod (" + FileName + ")"; });
}

bool EpisodeLoaded(const TGame& Game) { return EpisodeRoot(Game) != nullptr; }

// Drops the document and the effects started during play. The scene's other values stay until the
// next load overwrites them. A second call finds no document and does nothing.
void FreeEpisode(const TPlay& Play) {
    Guarded(
        [&] {
            TGameEpisode& e = Play.Game.Scene;
            if (!e.Episode) return;
            e.EpisodeEffects.clear();
            e.Episode.reset();
            LogHint("TGame.FreeEpisod - Done");
        },
        "TGame.FreeEpisode");
}

// Returns false without a log entry when no episode or no Levels tag is there, and with an error
// entry for an index outside 0 to count - 1.
bool LoadLevel(const TPlay& Play, std::int32_t Index) {
    bool valid = false;
    return Guarded(
        [&] {
            // Runs before any check, so a call with a wrong index still empties the current level
            // and removes its customers.
            FreeLevel(Play);
            const TZelXMLTag* root = EpisodeRoot(Play.Game);
            const TZelXMLTag* levels = root ? root->FindTag("Levels") : nullptr;
            if (!levels) return false;
            if (Index < 0 || Index >= levels->TagCount()) {
                LogError("TGame.LoadLevel (" + IntToStr(Index) + ") Incorrect index");
                return false;
            }
            valid = true;
            // Stored only after the range check; a refused index leaves the former number in
            // place.
            Play.Game.Run.LevelIndex = Index;
            const TZelXMLTag& tag = *levels->GetTag(Index);
            ReadLevelAttributes(Play, tag, Index);
            // Params is optional, and a level without it still counts as loaded.
            if (const TZelXMLTag* params = tag.FindTag("Params")) ReadLevelParams(Play, *params);
            return true;
        },
        [&] { return "TGame.LoadLevel (" + IntToStr(Index) + ")"; }, valid);
}

// Empties the level's lists, the customers and the dialog. Texts and numbers stay, to be
// overwritten by the next LoadLevel.
void FreeLevel(const TPlay& Play) {
    Guarded(
        [&] {
            TLevel& level = Play.Game.Run.Level;
            for (TIntegers* list :
                 {&level.PersonIndexes, &level.WishWeights, &level.VipIndexes, &level.VipSpawned,
                  &level.VipHappy, &level.PressIndexes, &level.PressSpawned, &level.PressHappy,
                  &level.ParaIndexes, &level.ParaSpawned, &level.AddZones})
                list->clear();
            // Customers go through DeletePers one at a time from the front instead of by a plain
            // clear. The loop ends only because each call takes one out of the list.
            tPersonArr& persons = Play.Game.People.Persons;
            while (!persons.empty()) DeletePers(Play, persons, 0);
            level.Dialog.reset();
        },
        "TGame.FreeLevel");
}

void PreStartLevel(const TPlay& /*Play*/) {}

// Collects effect names as text, each ended by a line break. A given MiniGame is used directly,
// and Episode and LevelIndex then play no part; otherwise the level's MiniGame attribute names it,
// and a level without one gives an empty text.
std::string GetAllEffectsInAllMinigames(const TPlay& Play, std::int32_t Episode, std::int32_t LevelIndex,
                                        const std::string& MiniGame, const std::string& Folder) {
    return Guarded(
        [&] {
            TStrings names;
            if (!MiniGame.empty()) {
                names.push_back(MiniGame);
            } else {
                // A separate parser, so the question can be asked about any episode without
                // touching the one being played.
                TZelParser scene;
                const TZelXMLTag& root = ReadWholeDocument(Play, EpisodeFileName(Episode), Folder, scene);
                const TZelXMLTag& levels = RequiredTag(root, "Levels");
                if (LevelIndex < 0 || LevelIndex >= levels.TagCount()) throw EZelError("no such level");
                if (const TZelParserAttribute* name = levels.GetTag(LevelIndex)->FindAttribute("MiniGame"))
                    names.push_back(name->Value());
            }
            std::string text;
            for (const std::string& name : names) {
                // The name becomes part of a file name, so one with a slash or ".." ends the whole
                // call before anything is opened.
                if (!IsPlainName(name)) throw EZelError("not a mini-game name: " + name);
                TZelParser document;
                const TZelXMLTag& root = ReadWholeDocument(Play, name + ".xml", Folder, document);
                const TZelXMLTag& effects = RequiredTag(RequiredTag(root, "Start"), "Effects");
                for (int i = 0; i < effects.TagCount(); ++i)
                    if (const TZelParserAttribute* file = effects.GetTag(i)->FindAttribute("FileName"))
                        text += file->Value() + "\r\n";
                // Templates sit two levels down, on the children of each script. Children without
                // EffTemplate are passed over.
                const TZelXMLTag& scripts = RequiredTag(root, "Scripts");
                for (int i = 0; i < scripts.TagCount(); ++i) {
                    const TZelXMLTag& script = *scripts.GetTag(i);
                    for (int j = 0; j < script.TagCount(); ++j)
                        if (const TZelParserAttribute* templ = script.GetTag(j)->FindAttribute("EffTemplate"))
                            text += templ->Value() + "\r\n";
                }
            }
            // Names come in document order, Start effects before script templates, and repeats are
            // kept: two effects "a" and "a" give two lines.
            return text;
        },
        "TGame.GetAllEffectsInAllMinigames", std::string());
}

}  // namespace zel
