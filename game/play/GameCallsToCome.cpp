// The calls to come: one hint per operation and run, nothing else.
#include "game/play/GameCallsToCome.h"

#include <set>

#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameHost.h"
#include "game/play/GameTrace.h"

namespace zel {

namespace {

// Gives callers operations that do nothing but announce themselves. Each one goes through
// NotThereYet to HintNotThereYet, which logs a line only when this shared set has not seen it;
// CreateCupEffect also writes a trace event, and LoadGlobalHighScores also returns false.
// CallsToCome lists the operations with ready-made calls, and ForgetCallsToComeHints empties the
// set so that the hints start over. The set is a function's static, created at the first use, so
// it is ready for whichever caller comes first.
std::set<std::string>& Hinted() {
    static std::set<std::string> lines;
    return lines;
}

}  // namespace

void NotThereYet(std::string_view Name) { HintNotThereYet("TGame", Name); }

// The parameters stay unnamed because nothing reads them; persons and zones come back unchanged.
void FillPosInMove(const TPlay&, tPersonArr&, tZonesArr&, std::int32_t, std::int32_t, std::int32_t) {
    NotThereYet("FillPosInMove");
}
void FillPosInSelect2(const TPlay&, tPersonArr&, tZonesArr&, std::int32_t, std::int32_t) {
    NotThereYet("FillPosInSelect2");
}
void FillSelectOutfits(const TPlay&, tPersonArr&, tZonesArr&, std::int32_t, std::int32_t) {
    NotThereYet("FillSelectOutfits");
}
void ShowSelectBurger(const TPlay&, std::int32_t) { NotThereYet("ShowSelectBurger"); }
void FillBurger(const TPlay&) { NotThereYet("FillBurger"); }
void DrawBurger(const TPlay&, const std::string&, std::int32_t, std::int32_t, std::int32_t, const TIntegers&,
                std::int32_t) {
    NotThereYet("DrawBurger");
}
void TickShowInterfaceObjects(const TPlay&, TTick) { NotThereYet("TickShowInterfaceObjects"); }

void HintNotThereYet(std::string_view Owner, std::string_view Name) {
    // The whole line is the key, so the same operation name under two owners gives two hints.
    // NotThereYet("FillBurger") makes "TGame.FillBurger - not there yet".
    std::string line = std::string(Owner) + "." + std::string(Name) + " - not there yet";
    // insert reports true in second only for a line that was not in the set. An operation called
    // at every frame therefore logs once, not once per frame.
    if (Hinted().insert(line).second) LogHint(line);
}

// Neither loader opens a file, so whatever data they are meant to supply stays as it was.
void LoadVipKostums(const TPlay&, const std::string&, const std::string&) { NotThereYet("LoadVipKostums"); }
void LoadMapPoints(const TPlay&, const std::string&, const std::string&) { NotThereYet("LoadMapPoints"); }
void ExecScript(const TPlay&, const std::string&) { NotThereYet("ExecScript"); }
void ShowMap(const TPlay&, bool, bool, bool) { NotThereYet("ShowMap"); }
void ShowNewBoutique(const TPlay&, std::int32_t) { NotThereYet("ShowNewBoutique"); }
void FillVitrine(const TPlay&) { NotThereYet("FillVitrine"); }
void ShowSkillUpgrade(const TPlay&) { NotThereYet("ShowSkillUpgrade"); }
void ShowVip(const TPlay&) { NotThereYet("ShowVip"); }
void StartMiniGame(const TPlay&, const std::string&) { NotThereYet("StartMiniGame"); }
void DrawPersInVip(const TPlay&) { NotThereYet("DrawPersInVip"); }
void DrawProgressVip(const TPlay&) { NotThereYet("DrawProgressVip"); }
void ShowSelectMiniGameLevel(const TPlay&) { NotThereYet("ShowSelectMiniGameLevel"); }
// Returns normally without writing anything; a caller must not count on the file being there
// afterwards.
void SaveEpisod(const TPlay&, const std::string&, const std::string&) { NotThereYet("SaveEpisod"); }
void SaveStat(const TPlay&, std::int32_t) { NotThereYet("SaveStat"); }
void DrawSurfInvoice(const TPlay&, const std::string&) { NotThereYet("DrawSurfInvoice"); }
void UltimateResultOk(const TPlay&) { NotThereYet("UltimateResultOk"); }
void DrawGraphInvoice(const TPlay&, const std::string&) { NotThereYet("DrawGraphInvoice"); }
// The trace event is written at every call, while the hint below appears only the first time.
void CreateCupEffect(const TPlay& Play, std::int32_t Cup) {
    IGameTrace* trace = Play.Host.Trace();
    // The trace may be null, so the pointer is tested before TraceOn. Time and text are worked out
    // only when tracing is on.
    if (trace && trace->TraceOn())
        TraceEvent(trace, Play.Host.Time().FrameTick(), Play.Game, "cup", {{"index", IntToStr(Cup)}});
    NotThereYet("CreateCupEffect");
}

void DrawAllPath(const TPlay&) { NotThereYet("DrawAllPath"); }
void DrawMiniGamePictures(const TPlay&, bool) { NotThereYet("DrawMiniGamePictures"); }
void DrawMiniGameAllPath(const TPlay&) { NotThereYet("DrawMiniGameAllPath"); }
// The flags make no difference: the result is false for each combination.
bool LoadGlobalHighScores(const TPlay&, bool, bool, bool) {
    NotThereYet("LoadGlobalHighScores");
    return false;
}

const std::vector<TCallToCome>& CallsToCome() {
    // The list arguments of the choice windows' calls: empty lists of their own.
    static tPersonArr persons;
    // Static storage lets the lambdas below use both lists without capturing them. A lambda with a
    // capture would not convert to the plain function pointer in TCallToCome.
    static tZonesArr zones;
    // Built once, at the first call. Each row pairs a name with a call of that same operation, so
    // a renamed or removed operation has to be changed here as well. The {} arguments become empty
    // strings or empty lists, depending on the parameter.
    static const std::vector<TCallToCome> kTable{
        {"FillPosInMove", [](const TPlay& Play) { FillPosInMove(Play, persons, zones, -1, -1, 0); }},
        {"FillPosInSelect2", [](const TPlay& Play) { FillPosInSelect2(Play, persons, zones, -1, -1); }},
        {"FillSelectOutfits", [](const TPlay& Play) { FillSelectOutfits(Play, persons, zones, -1, -1); }},
        {"ShowSelectBurger", [](const TPlay& Play) { ShowSelectBurger(Play, -1); }},
        {"FillBurger", [](const TPlay& Play) { FillBurger(Play); }},
        {"DrawBurger", [](const TPlay& Play) { DrawBurger(Play, {}, 0, 0, 0, {}, 1); }},
        {"TickShowInterfaceObjects", [](const TPlay& Play) { TickShowInterfaceObjects(Play, 0); }},
        {"LoadVipKostums", [](const TPlay& Play) { LoadVipKostums(Play, {}, {}); }},
        {"LoadMapPoints", [](const TPlay& Play) { LoadMapPoints(Play, {}, {}); }},
        {"CreateCupEffect", [](const TPlay& Play) { CreateCupEffect(Play, 0); }},
        {"ExecScript", [](const TPlay& Play) { ExecScript(Play, {}); }},
        {"ShowMap", [](const TPlay& Play) { ShowMap(Play, false, false, false); }},
        {"ShowNewBoutique", [](const TPlay& Play) { ShowNewBoutique(Play, 0); }},
        {"FillVitrine", [](const TPlay& Play) { FillVitrine(Play); }},
        {"ShowSkillUpgrade", [](const TPlay& Play) { ShowSkillUpgrade(Play); }},
        {"UltimateResultOk", [](const TPlay& Play) { UltimateResultOk(Play); }},
        {"DrawGraphInvoice", [](const TPlay& Play) { DrawGraphInvoice(Play, {}); }},
        {"ShowVip", [](const TPlay& Play) { ShowVip(Play); }},
        {"StartMiniGame", [](const TPlay& Play) { StartMiniGame(Play, {}); }},
        {"DrawPersInVip", [](const TPlay& Play) { DrawPersInVip(Play); }},
        {"DrawProgressVip", [](const TPlay& Play) { DrawProgressVip(Play); }},
        {"ShowSelectMiniGameLevel", [](const TPlay& Play) { ShowSelectMiniGameLevel(Play); }},
        {"SaveEpisod", [](const TPlay& Play) { SaveEpisod(Play, {}, {}); }},
        {"SaveStat", [](const TPlay& Play) { SaveStat(Play, 0); }},
        {"DrawSurfInvoice", [](const TPlay& Play) { DrawSurfInvoice(Play, {}); }},
        {"DrawAllPath", [](const TPlay& Play) { DrawAllPath(Play); }},
        {"DrawMiniGamePictures", [](const TPlay& Play) { DrawMiniGamePictures(Play, false); }},
        {"DrawMiniGameAllPath", [](const TPlay& Play) { DrawMiniGameAllPath(Play); }},
        {"LoadGlobalHighScores", [](const TPlay& Play) { LoadGlobalHighScores(Play, false, true, false); }},
    };
    // The table lives until the program ends, so callers may keep the reference.
    return kTable;
}

// Clears the lines of all owners, not just those of "TGame", since they share one set.
void ForgetCallsToComeHints() { Hinted().clear(); }

}  // namespace zel
