/*
 * Turns the game's state into text lines of a name and a value, one topic per request.
 * DescribeGame first tries the request as a path search, then looks it up in the kTopics table,
 * whose function appends lines to the caller's vector through TLines. Values made of several
 * fields are built up in a TFields first and then added as one line. The path topic differs from
 * the table's topics in that it runs a walk search on one of the episode's graphs. The game is
 * taken as const throughout, and the list of topic names is derived from the same table that
 * answers them.
 */
#include "game/play/GameDescribe.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameState.h"
#include "game/play/GameTrace.h"
#include "game/play/GameWalk.h"
#include "game/play/Indicators.h"

namespace zel {

namespace {

// Writes into the caller's vector by reference and owns nothing, so it must not outlive that
// vector. It only appends; lines already there stay.
class TLines {
public:
    explicit TLines(std::vector<std::string>& Lines) : lines_(Lines) {}
    void Add(std::string_view Name, std::string Value) {
        std::string line(Name);
        line += ' ';
        // A value never leaves the line empty-ended: "-" stands for nothing.
        line += Value.empty() ? std::string("-") : Value;
        lines_.push_back(std::move(line));
    }
    // The 64-bit parameter lets table sizes and widened sums pass without being cut.
    void Int(std::string_view Name, std::int64_t Value) { Add(Name, IntToStr(Value)); }

private:
    std::vector<std::string>& lines_;
};

std::string StateText(TGameState State) {
    const std::string_view name = GameStateName(State);
    // A state without a name is written as its number, so the line still tells which one it is.
    return name.empty() ? IntToStr(StateByte(State)) : std::string(name);
}

std::string Joined(const std::vector<std::int32_t>& Values) {
    std::string text;
    // The text is empty only before the first value, which is what keeps a comma from leading: 4,
    // 0, 7 become "4,0,7". An empty list gives an empty text, which the line or field writers show
    // as "-".
    for (const std::int32_t v : Values) text += (text.empty() ? "" : ",") + IntToStr(v);
    return text;
}

void DescribeGameObject(const TGame& Game, TLines& Out) {
    Out.Add("state", StateText(Game.Shell.GameState));
    Out.Add("prev-state", StateText(Game.Shell.PrevGameState));
    Out.Int("return-mode", Game.Shell.ReturnMode);
    // The global generator's seed as it stands: it moves with every draw.
    Out.Add("rand-seed", UIntToStr(RandSeed()));
    Out.Int("level-count", Game.Scene.LevelCount);
    Out.Int("zones", static_cast<std::int64_t>(Game.Scene.Zones.size()));
    Out.Int("persons", static_cast<std::int64_t>(Game.People.Persons.size()));
    Out.Int("person-types", static_cast<std::int64_t>(Game.Catalogue.PersonTypes.size()));
    Out.Int("kostums", static_cast<std::int64_t>(Game.Catalogue.Kostums.size()));
    Out.Int("select-person", Game.Floor.SelectPerson);
    Out.Int("drag-pers", Game.Carrying.DragPers1);
    Out.Int("tutorial-step", Game.Tutorial.TutorialStep);
    Out.Int("player-rows", static_cast<std::int64_t>(Game.Shell.PlayerRows.size()));
    Out.Int("title-bonus-ready", Game.Shell.TitleBonusReady);
    Out.Int("title-bonus-item", Game.Shell.TitleBonusItem);
}

// The stored times are written as they stand, with Now beside them for comparison; only day-ms is
// worked out from Now.
void DescribeClock(const TGame& Game, std::int32_t Now, TLines& Out) {
    const TGameTimers& t = Game.Timers;
    Out.Int("now", Now);
    Out.Int("level-start", t.LevelStartTime);
    Out.Add("day-ms", DayMsText(Now, Game));
    Out.Int("time-left", t.TimeLeft);
    Out.Int("shop-closed", t.ShopClosed);
    Out.Int("paused", t.Paused);
    Out.Int("pause-start", t.PauseStart);
    Out.Int("fade-in-pending", t.FadeInPending);
    Out.Int("fade-in-start", t.FadeInStart);
    Out.Int("fade-in-end", t.FadeInEnd);
    Out.Int("fade-out-start", t.FadeOutStart);
    Out.Int("fade-out-end", t.FadeOutEnd);
    Out.Add("state", StateText(Game.Shell.GameState));
}

// The title's daily bonus.
void DescribeTitle(const TGame& Game, TLines& Out) {
    const TGameShell& shell = Game.Shell;
    Out.Int("bonus-time", shell.TitleBonusTime);
    Out.Int("ready", shell.TitleBonusReady);
    Out.Int("item", shell.TitleBonusItem);
    Out.Int("idea-end", shell.TitleIdeaEndTime);
}

void DescribeProfile(const TGame& Game, TLines& Out) {
    const TPlayer& p = Game.Progress.Player;
    Out.Add("name", p.Name);
    Out.Int("player-id", p.Player_id);
    Out.Int("episode", p.CurrentEpisod);
    Out.Int("level", p.CurrentLevel);
    Out.Int("total-coins", p.TotalCoins);
    Out.Int("level-money", p.LevelMoney);
    Out.Int("current-coins", p.CurrentCoins);
    Out.Int("ultimate-stage", p.UltimateStage);
    Out.Int("ultimate-boutique", p.UltimateBoutique);
    Out.Add("upgrades", Joined(p.Upgrades));
    Out.Add("vitrine-upgrades", Joined(p.VitrineUpgrades));
    Out.Add("mini-games", Joined(p.MiniGames));
    Out.Int("loss", p.Loss);
    Out.Add("caps", Joined(p.Caps));
    // Joined takes a vector, so the fixed array is copied into a temporary one through its begin
    // and end.
    Out.Add("shop-type-counts", Joined({std::begin(p.ShopTypeCounts), std::end(p.ShopTypeCounts)}));
    Out.Int("entered", p.EnteredCount);
    Out.Int("happy", p.HappyCount);
    Out.Int("pleased", p.PleasedCount);
    Out.Int("sullen", p.SullenCount);
    Out.Int("gone", p.GoneCount);
}

std::string SizeText(TSize Size) { return IntToStr(Size.Width) + "x" + IntToStr(Size.Height); }

std::string PointText(TPoint Point) { return IntToStr(Point.X) + "," + IntToStr(Point.Y); }

// An entry's fields: " key=value" each, "-" standing for an empty value.
class TFields {
public:
    // Each pair brings its own leading blank, so Text() can follow an index or a count directly;
    // where the fields are the whole value, the caller cuts that first blank. Int("x", 5).Add("f",
    // "") gives " x=5 f=-". Returning the object allows such chains.
    TFields& Add(std::string_view Key, const std::string& Value) {
        text_ += ' ';
        text_ += Key;
        text_ += '=';
        text_ += Value.empty() ? std::string("-") : Value;
        return *this;
    }
    TFields& Int(std::string_view Key, std::int64_t Value) { return Add(Key, IntToStr(Value)); }
    // The size is written even without a name, as in "face=- 0x0". The value holds a blank of its
    // own, so a reader cannot split a line into fields at blanks alone.
    TFields& Picture(std::string_view Key, const std::string& Name, TSize Size) {
        return Add(Key, (Name.empty() ? std::string("-") : Name) + " " + SizeText(Size));
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Each table as its count with the fields of the whole table, then one line per entry: its index
// and its fields.
template <class TList, class TDescribe>
void DescribeTable(TLines& Out, std::string_view Plural, std::string_view Singular, const TList& List,
                   TDescribe&& Describe, const TFields& TableFields = {}) {
    // TableFields go behind the count, as in "types 2 shadow=30x10". By default they are empty and
    // the line holds just the count. An empty table still gets this line, so it can be told from a
    // table that was not described.
    Out.Add(Plural, IntToStr(static_cast<std::int64_t>(List.size())) + TableFields.Text());
    for (std::size_t i = 0; i < List.size(); ++i) {
        // The fields start afresh for each entry; a shared object would carry the earlier entries'
        // text into every later line.
        TFields fields;
        Describe(List[i], fields);
        Out.Add(Singular, IntToStr(static_cast<std::int64_t>(i)) + fields.Text());
    }
}

std::string NamesWithSizes(const TStrings& Names, const std::vector<TSize>& Sizes) {
    std::string text;
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (!text.empty()) text += ';';
        // The names lead and the sizes follow by index. Names a and b with the single size 4x5
        // give "a 4x5;b 0x0", so a name without a measured size is visible and nothing is read
        // past the end of Sizes.
        text += Names[i] + " " + SizeText(i < Sizes.size() ? Sizes[i] : TSize{});
    }
    return text;
}

// The set is taken as a reference to an array of exactly kEmotionCount, so the compiler refuses an
// array of another length and the loop needs no size check.
void DescribeEmotions(TFields& Fields, std::string_view Key, const TEmotion (&Set)[kEmotionCount]) {
    for (int g = 0; g < kEmotionCount; ++g) {
        const TEmotion& e = Set[g];
        // The keys count from 1 although the array counts from 0: the first entry of the set "big"
        // is "big1". Its value is the name and three sizes, parted by blanks.
        Fields.Add(std::string(Key) + IntToStr(g + 1), (e.Name.empty() ? std::string("-") : e.Name) + " " +
                                                           SizeText(e.Size) + " " + SizeText(e.Size75) + " " +
                                                           SizeText(e.Size75_2));
    }
}

void DescribeType(const TPersonType& T, TFields& F) {
    F.Add("id", T.ID);
    // The field is left out when it equals the ID, so its absence means "same as id".
    if (T.BPic != T.ID) F.Add("bpic", T.BPic);
    F.Picture("picture", T.PictureName, T.Size);
    F.Int("speed", T.Speed);
    F.Add("anime",
          IntToStr(T.SpeedAnimeH) + "/" + IntToStr(T.SpeedAnimeV) + "/" + IntToStr(T.SpeedAnimeDrag));
    F.Add("frames",
          IntToStr(T.LengthAnime_R) + "/" + IntToStr(T.LengthAnime_D) + "/" + IntToStr(T.LengthAnime_U));
    std::string walk;
    // Only the number of entries in each direction is written, as in "8/8/6", not the entries
    // themselves.
    for (int d = 0; d < kWalkDirections; ++d)
        walk += (d ? "/" : "") + IntToStr(static_cast<std::int64_t>(T.Walk[d].size()));
    F.Add("walk", walk);
    F.Int("hearts", T.IconCount).Int("cap", T.HeartCap).Int("patience", T.PatientKoef);
    F.Int("delta", T.DeltaBetweenHeart);
    F.Add("shifts", PointText(T.HeartsShift) + "/" + PointText(T.FootPictogramShift) + "/" +
                        PointText(T.PictogramShift));
    F.Picture("face", T.Face, T.FaceSize);
    F.Add("sit", NamesWithSizes(T.PictureSit.Pictures, T.PictureSit.Sizes));
    F.Add("hat", NamesWithSizes(T.PictureHat.Pictures, T.PictureHat.Sizes));
    F.Add("glove", NamesWithSizes(T.PictureGlove.Pictures, T.PictureGlove.Sizes));
    F.Add("action", NamesWithSizes(T.PictureAction.Pictures, T.PictureAction.Sizes));
    F.Add("bags", NamesWithSizes(T.PictureBags.Pictures, T.PictureBags.Sizes));
    F.Add("stay", NamesWithSizes(T.PictureStay.Pictures, T.PictureStay.Sizes));
    F.Add("garbage", NamesWithSizes(T.PictureGarbage.Pictures, T.PictureGarbage.Sizes));
    DescribeEmotions(F, "emotion", T.Emotions);
    DescribeEmotions(F, "big", T.EmotionsBig);
    DescribeEmotions(F, "bigo", T.EmotionsBig_O);
    F.Int("nume", T.NumEBig);
    F.Add("caption", T.Caption);
    std::string sounds;
    // Pointers spare copying the strings. A missing sound still takes its place as "-", so the
    // seven positions keep their meaning; with only the second one set the text begins "-,name,-".
    for (const std::string* s :
         {&T.Thanks, &T.Luck, &T.Normal, &T.Bad, &T.MinusHeart, &T.StartDrag, &T.EndDrag})
        sounds += (sounds.empty() ? "" : ",") + (s->empty() ? std::string("-") : *s);
    F.Add("sounds", sounds);
}

// The index becomes part of the key, so two parts under the key "part" appear as part0 and part1.
// No parts means no such field at all.
void DescribeParts(TFields& F, std::string_view Key, const std::vector<TKostumPart>& Parts) {
    for (std::size_t j = 0; j < Parts.size(); ++j)
        F.Add(std::string(Key) + IntToStr(static_cast<std::int64_t>(j)),
              NamesWithSizes(Parts[j].Names, Parts[j].Sizes));
}

void DescribeKostum(const TKostum& K, TFields& F) {
    F.Add("id", K.ID).Int("type", K.Type).Int("scale", K.Scale).Add("pers", K.Pers);
    F.Add("pers-indexes", Joined(K.PersIndexes)).Add("shops", Joined(K.Shops)).Int("parts", K.PartCount);
    DescribeParts(F, "part", K.Parts);
    // The hyphen in the key keeps the index apart from the 2: the first entry is "pict2-0", not
    // "pict20".
    DescribeParts(F, "pict2-", K.Parts2);
}

std::string RectText(const TRect& Rect) {
    return IntToStr(Rect.Left) + "," + IntToStr(Rect.Top) + "," + IntToStr(Rect.Right) + "," +
           IntToStr(Rect.Bottom);
}

std::string PointsText(const TPoints& Points) {
    std::string text;
    // Points are parted by ";" because the comma already stands inside each one: "10,20;30,40".
    for (const TPoint& point : Points) text += (text.empty() ? "" : ";") + PointText(point);
    return text;
}

// The three featured station kinds of the player's boutique.
std::string WishesText(const TGame& Game) {
    const std::int32_t boutique = Game.Progress.Player.CurrentEpisod;
    // The boutique number counts from 1, while the table is indexed from 0. Outside 1 to
    // kBoutiqueCount there is no row to read, and the empty text shows as "-".
    if (boutique < 1 || boutique > kBoutiqueCount) return {};
    std::string text;
    for (const tZoneTypes type : Game.Catalogue.ShopZoneTypes[boutique - 1]) {
        const std::string_view name = ZoneTypeText(type);
        // An empty slot is "-".
        text += (text.empty() ? "" : ",") + (name.empty() ? std::string("-") : std::string(name));
    }
    return text;
}

void DescribeZone(TLines& Out, const TZones& Z) {
    TFields f;
    const std::string_view type = ZoneTypeText(Z.ZoneType);
    // A zone type without a text of its own is written as its number.
    f.Add("type", type.empty() ? IntToStr(Z.ZoneType) : std::string(type));
    f.Add("picture", Z.Picture).Add("small", Z.SmallPicture).Add("size", SizeText(Z.PictureSize));
    f.Add("rect", RectText(Z.ClickRect));
    // Six node numbers in a fixed order; a reader tells them apart by position only, so a new one
    // belongs at the end.
    f.Add("nodes", IntToStr(Z.PosRell) + "," + IntToStr(Z.PosRellIn) + "," + IntToStr(Z.PosPers) + "," +
                       IntToStr(Z.PosPersIn) + "," + IntToStr(Z.PosPers2) + "," + IntToStr(Z.PosPersIn2));
    f.Int("buy", Z.Buy).Int("price", Z.Price).Add("caption", Z.ShopCaption);
    // The glow picture's name is derived from the zone's picture and a suffix. A zone that draws
    // no frame under the mouse passes an empty text and shows "-".
    f.Add("glow", Z.DrawFrameOnMouseOver ? Z.Picture + std::string(kFrameGlowSuffix) : std::string());
    f.Int("flip", Z.Flip).Int("level", Z.Level).Int("inshop", Z.InShop).Int("uu", Z.UU);
    f.Int("money", Z.Money).Int("time", Z.PersInZoneTime).Int("twopers", Z.TwoPers);
    f.Add("shift", PointText(Z.PosPersShift)).Add("check", PointText(Z.CheckPos));
    f.Add("after", Joined(Z.AfterZone)).Add("unvisible", Joined(Z.UnVisibleIfZone));
    // A zone's line starts with its own ID, unlike the lines of DescribeTable, which start with
    // the position in the list.
    Out.Add("zone", IntToStr(Z.ID) + f.Text());
}

// Nodes and edges go out under the line name "episode", with the graph's name and the index behind
// the word, as in "episode node out 3 120,45". An edge is held as a point too, so PointText writes
// its two numbers.
void DescribeGraph(TLines& Out, std::string_view Name, const TWalkGraph& Graph) {
    for (std::size_t i = 0; i < Graph.Points.size(); ++i)
        Out.Add("episode", "node " + std::string(Name) + " " + IntToStr(static_cast<std::int64_t>(i)) + " " +
                               PointText(Graph.Points[i]));
    for (std::size_t i = 0; i < Graph.Lines.size(); ++i)
        Out.Add("episode", "edge " + std::string(Name) + " " + IntToStr(static_cast<std::int64_t>(i)) + " " +
                               PointText(Graph.Lines[i]));
}

void DescribeEpisode(const TGame& Game, TLines& Out) {
    const TGameEpisode& e = Game.Scene;
    // All of the episode's single values are gathered into one line, which comes before the zones,
    // graphs and tables.
    TFields header;
    header.Int("levels", e.LevelCount)
        .Add("door", SizeText(e.DoorSize))
        .Add("openwidth", FloatToStr(e.DoorOpenWidth));
    header.Add("wishes", WishesText(Game));
    header.Int("zones", static_cast<std::int64_t>(e.Zones.size()));
    header.Int("pictures", static_cast<std::int64_t>(e.Pictures.size()));
    header.Int("effects", static_cast<std::int64_t>(e.EpisodeEffects.size()));
    // Only the presence of the document is told, not its content.
    header.Int("document", e.Episode ? 1 : 0);
    // The four door names are joined as they stand, so a missing one leaves nothing between its
    // commas; the "-" for an empty value cannot appear here, since the commas alone make the text
    // non-empty.
    header.Add("back", e.BackPicture)
        .Add("doors", e.DoorL + "," + e.DoorR + "," + e.DoorLClose + "," + e.DoorRClose);
    header.Add("doorpos", PointText(e.DoorsPos)).Int("rezim", e.DoorRezim).Int("before", e.BeforePicture);
    header.Add("start", Joined(e.StartZones)).Int("startrell", e.StartRellPos).Int("charlady", e.CharLadyPos);
    header.Add("recommendation", Joined(e.Recommendation)).Add("sofitroute", Joined(e.SofitRoute));
    header.Add("prop1", Joined(e.Prop1)).Add("prop2", Joined(e.Prop2)).Add("prop3", Joined(e.Prop3));
    header.Add("ultimate", Joined(e.UltimateGoals)).Add("sofitpos", PointsText(e.SofitPos));
    // The leading blank of the fields is cut because Add puts its own behind the line name. Text()
    // cannot be empty here, as the fields above are added unconditionally, so substr(1) is within
    // range.
    Out.Add("episode", header.Text().substr(1));
    for (const TZones& zone : e.Zones) DescribeZone(Out, zone);
    DescribeGraph(Out, "out", e.OutGraph);
    DescribeGraph(Out, "in", e.InGraph);
    DescribeGraph(Out, "rell", e.RellGraph);
    DescribeGraph(Out, "sofit", e.SofitGraph);
    DescribeTable(Out, "pictures", "picture", e.Pictures, [](const TPictureItem& P, TFields& F) {
        F.Add("file", P.FileName).Add("at", PointText({P.X, P.Y})).Add("size", SizeText({P.Width, P.Height}));
    });
    const TVitrine& v = e.Vitrine;
    TFields vitrine;
    // The shop window's own line gives the number of its effects only; its items follow as a
    // table.
    vitrine.Add("picture", v.Picture).Int("effects", static_cast<std::int64_t>(v.Effects.size()));
    Out.Add("vitrine", vitrine.Text().substr(1));
    DescribeTable(Out, "vitrine-items", "vitrine-item", v.Upgrades, [](const TVitrineUpgrade& I, TFields& F) {
        F.Int("id", I.ID)
            .Add("picture", I.Picture)
            .Add("size", SizeText(I.Size))
            .Add("pos", PointText(I.Pos));
        F.Int("cost", I.Cost).Add("caption", I.Caption).Int("caption-index", I.CaptionIndex);
        F.Add("up", Joined(I.Up))
            .Int("onrect", I.OnRect)
            .Int("effects", static_cast<std::int64_t>(I.Effects.size()));
    });
    DescribeTable(Out, "effects", "effect", e.EpisodeEffects, [](const TEpisodeEffect& E, TFields& F) {
        F.Add("file", E.FileName).Add("at", PointText({E.X, E.Y})).Int("time", E.Time).Add("list", E.List);
    });
}

void DescribeLevel(const TGame& Game, TLines& Out) {
    const TLevel& l = Game.Run.Level;
    // The whole level goes into a single line. Several lists appear twice, once as joined indexes
    // and once as the text held beside them under a key ending in "-ids".
    TFields f;
    f.Int("index", Game.Run.LevelIndex).Int("time", l.LevelTime).Add("persdelay", FloatToStr(l.PersDelay));
    f.Int("entergap", l.EnterGap).Int("spawn", l.SpawnInterval).Int("garbage", l.PGarbage);
    f.Int("goal", l.Goal).Int("exgoal", l.ExGoal).Add("persons", Joined(l.PersonIndexes));
    f.Add("vip", Joined(l.VipIndexes))
        .Add("press", Joined(l.PressIndexes))
        .Add("para", Joined(l.ParaIndexes));
    // Both places are always written, parted by ";", so an unset one shows its stored coordinates.
    f.Add("posvip", PointText(l.PosVip[0]) + ";" + PointText(l.PosVip[1]));
    f.Int("newpers", l.NewPersIndex).Int("newzone", l.NewZoneInShop);
    f.Int("burger", l.PBurger).Int("viptime", l.VipTime).Add("music", l.Music);
    f.Add("persons-ids", l.Persons).Add("vip-ids", l.Vip).Add("press-ids", l.Press).Add("para-ids", l.Para);
    f.Add("newpers-id", l.NewPers).Int("needupgrade", l.NeedUpgrade).Int("notshowshop", l.NotShowShop);
    f.Add("minigame", l.MiniGame)
        .Add("addzones", Joined(l.AddZones))
        .Add("wishweights", Joined(l.WishWeights));
    f.Add("vipspawned", Joined(l.VipSpawned)).Add("viphappy", Joined(l.VipHappy));
    f.Add("pressspawned", Joined(l.PressSpawned)).Add("presshappy", Joined(l.PressHappy));
    // Just whether a dialog is there; its events and objects are written by the topic "dialog".
    f.Add("paraspawned", Joined(l.ParaSpawned)).Int("dialog", l.Dialog ? 1 : 0);
    Out.Add("level", f.Text().substr(1));
}

std::string DialogTag(std::uint8_t Kind) {
    const std::string_view tag = DialogKindTag(Kind);
    // A kind without a tag falls back to its number, so the event can still be identified.
    return tag.empty() ? IntToStr(Kind) : std::string(tag);
}

std::string ButtonsText(const std::vector<TMouseButton>& Buttons) {
    // The button's value indexes this array directly, so the order has to follow TMouseButton, and
    // a new button needs a name here.
    static constexpr std::string_view kNames[] = {"Left", "Right", "Middle"};
    std::string text;
    for (const TMouseButton b : Buttons)
        text += (text.empty() ? "" : ",") + std::string(kNames[static_cast<int>(b)]);
    return text;
}

// An event: its kind's tag and time, then only the attributes that differ from a bare tag's.
void DescribeDialogEvent(const TDialogList& E, TFields& F) {
    F.Add("tag", DialogTag(E.Kind)).Int("time", E.Time);
    // A default-made event supplies the defaults to compare with, so those fields keep in step if
    // TDialogList's initial values change.
    const TDialogList bare;
    // An empty text is skipped here and not shown as "-", which keeps an event's line down to what
    // was set.
    const auto text = [&](std::string_view Key, const std::string& Value) {
        if (!Value.empty()) F.Add(Key, Value);
    };
    // The caller gives the default because it is not 0 for every field. A value set explicitly to
    // its default cannot be told from one left unset.
    const auto number = [&](std::string_view Key, std::int64_t Value, std::int64_t Default) {
        if (Value != Default) F.Int(Key, Value);
    };
    // A point equal to a default-made one counts as not given, so such a position leaves no field.
    const auto point = [&](std::string_view Key, TPoint Value) {
        if (Value != TPoint{}) F.Add(Key, PointText(Value));
    };
    text("id", E.ID);
    text("file", E.FileName);
    text("blik", E.BlikName);
    text("object", E.InterfaceObject);
    text("caption", E.Caption);
    text("type", E.Type);
    text("corner", E.Corner);
    text("mode", E.PictureOutputMode);
    text("anime", E.AnimeFiles);
    text("pattern", E.Pattern);
    point("pos", E.Pos);
    point("from", E.PosFrom);
    point("to", E.PosTo);
    point("size", E.Size);
    number("alpha", E.Alpha, 0);
    number("alphafrom", E.AlphaFrom, 0);
    number("alphato", E.AlphaTo, 0);
    number("duration", E.Duration, 0);
    number("width", E.Width, 0);
    number("textshift", E.TextShiftLeft, 0);
    number("selectonfish", E.SelectOnFish, bare.SelectOnFish);
    // Visible and Enabled have a flag of their own that tells whether they were given. So
    // "visible=0" is written for an event that hides something, and nothing for an event that
    // leaves visibility alone.
    if (E.HasVisible) F.Int("visible", E.Visible ? 1 : 0);
    if (E.HasEnabled) F.Int("enabled", E.Enabled ? 1 : 0);
    // The flag is compared as 0 or 1 on both sides, and so appears only when it departs from the
    // default.
    number("nextbutton", E.NextButton ? 1 : 0, bare.NextButton ? 1 : 0);
    text("mouse", ButtonsText(E.Mouse));
    if (E.MouseDownRect != bare.MouseDownRect) F.Add("rect", RectText(E.MouseDownRect));
    text("keydown", Joined(E.KeyDown));
}

void DescribeDialogObject(const TDialogObject& O, TFields& F) {
    F.Int("kind", O.Kind).Add("id", O.ID).Add("file", O.FileName).Int("x", O.X).Int("y", O.Y);
    F.Int("alpha", O.Alpha).Int("visible", O.Visible).Int("moving", O.Moving).Int("fading", O.Fading);
}

// The loaded mini-game: its scene, then its pictures, goals, variables, events and scripts.
void DescribeMiniGame(const TGame& Game, TLines& Out) {
    const TMiniGame& m = Game.Progress.MiniGame;
    TFields f;
    f.Add("name", m.Name).Add("background", m.BackGround).Add("music", m.Music);
    // Effects, action rectangles and persons are given as counts only; the tables below spell out
    // the other lists.
    f.Int("effects", static_cast<std::int64_t>(m.Effects.size()))
        .Int("actionrects", static_cast<std::int64_t>(m.ActionRects.size()));
    f.Int("pers", static_cast<std::int64_t>(m.Pers.size()));
    Out.Add("minigame", f.Text().substr(1));
    DescribeTable(Out, "pictures", "picture", m.Pictures, [](const TMiniGamePicture& P, TFields& F) {
        F.Add("id", P.ID)
            .Int("kind", static_cast<std::int64_t>(P.Type))
            .Picture("surface", P.Surface, P.Size);
        F.Add("pos", PointText(P.Pos));
        F.Add("rect", RectText(P.Rect));
        F.Int("visible", P.Visible).Int("enabled", P.Enabled).Int("layer", P.A).Int("goal", P.GoalIndex);
        F.Int("getitem", P.GetItemIndex).Add("variable", P.Variable).Int("value", P.Value);
    });
    DescribeTable(Out, "goals", "goal", m.Goals, [](const TMiniGameGoal& G, TFields& F) {
        F.Add("id", G.ID).Int("kind", static_cast<std::int64_t>(G.Type)).Int("caption", G.CaptionIndex);
        F.Add("variable", G.Variable).Picture("picture", G.Picture, TSize{G.PictureWidth, G.PictureHeight});
        F.Int("moveitem", G.MoveItemIndex);
    });
    DescribeTable(Out, "variables", "variable", m.Variables, [](const TMiniGameVariable& V, TFields& F) {
        F.Add("name", V.Name).Int("value", V.Value).Int("start", V.StartValue);
    });
    DescribeTable(Out, "events", "event", m.Events, [](const TMiniGameEvent& E, TFields& F) {
        F.Add("variable", E.VariableName)
            .Int("value", E.Value)
            .Add("script", E.Script)
            .Int("delay", E.RunScriptDelay);
    });
    DescribeTable(Out, "scripts", "script", m.Scripts, [](const TMiniGameScript& S, TFields& F) {
        // A script shows its commands as kind numbers in stored order, as in "commands=3,3,7";
        // their arguments are not written.
        std::string kinds;
        for (const TMiniGameCommand& command : S.Commands)
            kinds += (kinds.empty() ? "" : ",") + IntToStr(static_cast<std::int64_t>(command.Kind));
        F.Add("name", S.Name).Add("commands", kinds);
    });
    std::string points, lines;
    // In this line points are parted by blanks, not by the ";" of PointsText, while the comma
    // still parts the two numbers of a pair.
    for (const TPoint& point : m.GraphPoints) points += (points.empty() ? "" : " ") + PointText(point);
    for (const TPoint& line : m.GraphLines) lines += (lines.empty() ? "" : " ") + PointText(line);
    TFields graph;
    graph.Add("points", points).Add("lines", lines);
    Out.Add("graph", graph.Text().substr(1));
}

// The running dialog: "dialog none" without one.
void DescribeDialog(const TGame& Game, TLines& Out) {
    // A borrowed pointer: the level keeps owning the dialog, and nothing here may hold on to it.
    const TDialog* d = Game.Run.Level.Dialog.get();
    if (!d) {
        Out.Add("dialog", "none");
        return;
    }
    TFields f;
    f.Add("name", d->Name).Add("file", d->FileName).Int("kind", d->Kind).Int("current", d->Current);
    f.Int("timebase", d->TimeBase).Int("skip", d->SkipTarget);
    Out.Add("dialog", f.Text().substr(1));
    // DescribeDialogEvent already has the entry-and-fields form that DescribeTable calls, so it is
    // passed directly.
    DescribeTable(Out, "events", "event", d->Events, DescribeDialogEvent);
    DescribeTable(Out, "objects", "object", d->Objects, DescribeDialogObject);
}

// The topics in the order the usage lists them, each with what it describes.
struct TTopic {
    std::string_view Name;
    // A plain function pointer keeps the table constexpr; lambdas without captures convert to it.
    // All entries share one signature, so Now is passed to each, though only "clock" uses it.
    void (*Describe)(const TGame& Game, std::int32_t Now, TLines& Out);
};

// The result window's figures: the day's money and the total it counts up to, the moods, the cups
// with their left positions, and whether Replay is offered (below the extra goal).
void DescribeResult(const TGame& Game, TLines& Out) {
    const TPlayer& player = Game.Progress.Player;
    Out.Int("money", player.LevelMoney);
    // One side is widened before the addition, so two large 32-bit amounts cannot overflow in the
    // sum.
    Out.Int("total", static_cast<std::int64_t>(player.CurrentCoins) + player.LevelMoney);
    Out.Add("moods", IntToStr(player.HappyCount) + "," + IntToStr(player.PleasedCount) + "," +
                         IntToStr(player.SullenCount) + "," + IntToStr(player.GoneCount));
    std::string cups;
    // The count is held to the number of slots as well, so the loop stays inside CupAwards. Cups 2
    // and 5 at left positions 100 and 140 give "2@100,5@140".
    for (std::int32_t i = 0; i < player.LevelCupCount && i < kCupAwardSlots; ++i) {
        const TCupAward& award = Game.Progress.CupAwards[i];
        cups += (cups.empty() ? "" : ",") + IntToStr(award.Cup) + "@" + IntToStr(award.Left);
    }
    Out.Add("cups", cups);
    // Reaching the extra goal exactly is enough. With ExGoal 500, 500 coins give replay 0 and
    // diploma 1, and 499 give replay 1 and diploma 0; the two are always opposite.
    const bool expert = player.LevelMoney >= Game.Run.Level.ExGoal;
    Out.Int("replay", expert ? 0 : 1);
    Out.Int("diploma", expert ? 1 : 0);
}

// The size has to equal the number of entries: a spare slot would have an empty name and a null
// function. Names have to be unique, because the first match answers.
constexpr std::array<TTopic, 16> kTopics{{
    {"game-object", [](const TGame& Game, std::int32_t, TLines& Out) { DescribeGameObject(Game, Out); }},
    {"clock", [](const TGame& Game, std::int32_t Now, TLines& Out) { DescribeClock(Game, Now, Out); }},
    {"profile", [](const TGame& Game, std::int32_t, TLines& Out) { DescribeProfile(Game, Out); }},
    {"result", [](const TGame& Game, std::int32_t, TLines& Out) { DescribeResult(Game, Out); }},
    {"types",
     [](const TGame& Game, std::int32_t, TLines& Out) {
         // The shadow's size belongs to the catalogue and not to a single type, so it goes on the
         // line with the count.
         TFields shadow;
         shadow.Add("shadow", SizeText(Game.Catalogue.PersShadowSize));
         DescribeTable(Out, "types", "type", Game.Catalogue.PersonTypes, DescribeType, shadow);
     }},
    {"kostums",
     [](const TGame& Game, std::int32_t, TLines& Out) {
         DescribeTable(Out, "kostums", "kostum", Game.Catalogue.Kostums, DescribeKostum);
     }},
    {"cups",
     [](const TGame& Game, std::int32_t, TLines& Out) {
         DescribeTable(Out, "cups", "cup", Game.Catalogue.Cups, [](const TCup& Cup, TFields& F) {
             // The small picture's name is not stored; it is put together from the prefix and the
             // cup's picture, and the size is written with that name.
             F.Add("picture", Cup.Picture)
                 .Picture("small", std::string(kSmallCupPrefix) + Cup.Picture, Cup.Size);
         });
     }},
    {"prices",
     [](const TGame& Game, std::int32_t, TLines& Out) {
         DescribeTable(
             Out, "prices", "price", Game.Catalogue.ZonePrices, [](const TZonePrice& Price, TFields& F) {
                 F.Int("zone", Price.ZoneID).Int("value", Price.Value).Add("caption", Price.ShopCaption);
             });
     }},
    {"ultimate",
     [](const TGame& Game, std::int32_t, TLines& Out) {
         DescribeTable(Out, "ultimate", "row", Game.Catalogue.UltimatePers,
                       [](const TUltimatePers& Row, TFields& F) {
                           F.Add("wishes", IntToStr(Row.Wishes[0]) + " " + IntToStr(Row.Wishes[1]) + " " +
                                               IntToStr(Row.Wishes[2]));
                       });
     }},
    {"episode", [](const TGame& Game, std::int32_t, TLines& Out) { DescribeEpisode(Game, Out); }},
    {"level", [](const TGame& Game, std::int32_t, TLines& Out) { DescribeLevel(Game, Out); }},
    {"dialog", [](const TGame& Game, std::int32_t, TLines& Out) { DescribeDialog(Game, Out); }},
    {"title", [](const TGame& Game, std::int32_t, TLines& Out) { DescribeTitle(Game, Out); }},
    {"title-strip",
     [](const TGame& Game, std::int32_t, TLines& Out) {
         // Each piece's place on the screen.
         DescribeTable(Out, "pieces", "piece", Game.Shell.TitleClothes,
                       [](const TTitleClothes& P, TFields& F) {
                           // Pieces are held relative to the strip, so its left and top are added.
                           // Widening first keeps the sum from overflowing.
                           F.Add("picture", P.Picture)
                               .Int("x", std::int64_t{P.X} + kTitleStripLeft)
                               .Int("y", std::int64_t{P.Y} + kTitleStripTop);
                           F.Int("w", P.Width).Int("h", P.Height).Int("visible", P.Visible);
                       });
     }},
    {"counters",
     [](const TGame& Game, std::int32_t, TLines& Out) {
         DescribeTable(
             Out, "counters", "counter", Game.Shell.TickElements, [](const TTickElement& C, TFields& F) {
                 F.Add("label", C.Name).Int("from", C.FromValue).Int("to", C.ToValue).Int("value", C.Value);
                 F.Int("active", C.Active);
             });
     }},
    {"minigame", [](const TGame& Game, std::int32_t, TLines& Out) { DescribeMiniGame(Game, Out); }},
}};

// A path search of the topic "path:<graph>:<from>:<to>[:<required>...]".
struct TPathTopic {
    // Refers to the literal in kGraphNames, not to the request's text, so it stays valid after the
    // request is gone.
    std::string_view GraphName;
    // A pointer to a member picks the graph without needing a game. That lets IsDescribeTopic
    // check a path topic with no TGame at hand.
    TWalkGraph TGameEpisode::*Graph = nullptr;
    std::int32_t From = 0;
    std::int32_t To = 0;
    TIntegers Required;
};

// Serves both as the word a request has to start with and as the name of the answer's line.
constexpr std::string_view kPathTopic = "path";

// The episode's graphs by the topic's names.
constexpr std::array<std::pair<std::string_view, TWalkGraph TGameEpisode::*>, 4> kGraphNames{{
    {"out", &TGameEpisode::OutGraph},
    {"in", &TGameEpisode::InGraph},
    {"rell", &TGameEpisode::RellGraph},
    {"sofit", &TGameEpisode::SofitGraph},
}};

// Gives nothing unless the whole text fits the form. "path:out:0:7:3" gives the graph "out", From
// 0, To 7 and Required {3}.
std::optional<TPathTopic> ParsePathTopic(std::string_view Topic) {
    std::vector<std::string_view> parts;
    // The loop ends at the part that has no colon behind it, so even an empty text gives one part.
    // Two colons in a row give an empty part, which keeps its position.
    for (std::size_t from = 0;;) {
        const std::size_t colon = Topic.find(':', from);
        // Without a further colon the count is npos, which takes the rest of the text.
        parts.push_back(Topic.substr(from, colon == std::string_view::npos ? colon : colon - from));
        if (colon == std::string_view::npos) break;
        from = colon + 1;
    }
    // The graph and both ends are obligatory. This check has to come before parts[1] is read
    // below.
    if (parts.size() < 4 || parts[0] != kPathTopic) return std::nullopt;
    TPathTopic path;
    const auto graph = std::find_if(kGraphNames.begin(), kGraphNames.end(),
                                    [&](const auto& Named) { return Named.first == parts[1]; });
    if (graph == kGraphNames.end()) return std::nullopt;
    path.GraphName = graph->first;
    path.Graph = graph->second;
    // Parts 2 and 3 are the ends; whatever follows is a required node, in the order given. Here
    // only the form counts: one part that is not a 32-bit integer rejects the whole topic.
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::optional<std::int32_t> node = ParseInt32(parts[i]);
        if (!node) return std::nullopt;
        if (i == 2)
            path.From = *node;
        else if (i == 3)
            path.To = *node;
        else
            path.Required.push_back(*node);
    }
    return path;
}

void DescribePath(const TGame& Game, const TPathTopic& Path, TLines& Out) {
    // The search writes its route and cost through these references. They are local, so one
    // request leaves nothing behind for the next.
    TPoints best, current;
    TIntegers used;
    std::int32_t cost = 0;
    const bool found =
        GetPathGo(best, current, used, Path.From, Path.To, cost, Game.Scene.*Path.Graph, Path.Required);
    std::string nodes;
    // The route is a chain of steps from X to Y. The first step gives both its ends and later ones
    // only Y, as their X repeats the node before: (0,2), (2,5) become "0,2,5". A route without
    // steps shows as "-".
    for (const TPoint& entry : best)
        nodes += (nodes.empty() ? IntToStr(entry.X) : "") + "," + IntToStr(entry.Y);
    TFields fields;
    fields.Int("found", found ? 1 : 0).Int("length", cost).Add("nodes", nodes);
    // The request is repeated in front of the answer, as in "path out 0 5 found=1 length=140
    // nodes=0,2,5".
    Out.Add(kPathTopic, std::string(Path.GraphName) + " " + IntToStr(Path.From) + " " + IntToStr(Path.To) +
                            fields.Text());
}

// This is the text shown to the reader of the topic list; ParsePathTopic decides what is accepted,
// so the two have to change together.
constexpr std::array<std::string_view, 1> kTopicForms{"path:<graph>:<from>:<to>[:<required>...]"};

// The names are copied from kTopics at compile time, in its order, because a span needs them side
// by side in memory. A topic added to the table is listed and recognised without a further change.
constexpr std::array<std::string_view, kTopics.size()> kTopicNames = [] {
    std::array<std::string_view, kTopics.size()> names{};
    for (std::size_t i = 0; i < kTopics.size(); ++i) names[i] = kTopics[i].Name;
    return names;
}();

}  // namespace

// The span looks at a constant array that lives as long as the program, so callers may keep it.
std::span<const std::string_view> DescribeTopics() { return kTopicNames; }

std::span<const std::string_view> DescribeTopicForms() { return kTopicForms; }

// Accepts the same topics that DescribeGame answers: a table name matched exactly, case included,
// or a well-formed path.
bool IsDescribeTopic(std::string_view Topic) {
    return std::find(kTopicNames.begin(), kTopicNames.end(), Topic) != kTopicNames.end() ||
           ParsePathTopic(Topic).has_value();
}

// Gives false for an unknown topic, and Lines is then untouched, because a TLines is made only
// after a match.
bool DescribeGame(const TGame& Game, std::string_view Topic, std::int32_t Now,
                  std::vector<std::string>& Lines) {
    // No name in the table starts with "path:", so trying this form first hides no topic. A search
    // that finds no route still counts as answered: it writes found=0 and gives true.
    if (const std::optional<TPathTopic> path = ParsePathTopic(Topic)) {
        TLines out(Lines);
        DescribePath(Game, *path, out);
        return true;
    }
    for (const TTopic& topic : kTopics) {
        if (topic.Name != Topic) continue;
        TLines out(Lines);
        topic.Describe(Game, Now, out);
        return true;
    }
    return false;
}

}  // namespace zel
