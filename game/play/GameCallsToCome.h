#pragma once
// Operations of the rules that the built code already calls and that later work builds. Each is
// declared under its own name, writes the hint "TGame.<name> - not there yet" the first time it is
// called in a run and does nothing else. The work that builds one moves it to its concern's unit
// and takes its row out of the table. The choice windows' and the progression screens' ones are
// declared in their folders (included here). The game window's own calls to come (in game/shell)
// write their hints with HintNotThereYet under the window's class name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/GamePersons.h"
#include "game/play/GameRecords.h"
#include "game/play/GameZones.h"
#include "game/play/Play.h"
#include "game/play/choice/GameChoiceToCome.h"
#include "game/play/progress/GameProgressToCome.h"

namespace zel {

// Writes Owner + "." + Name + " - not there yet" the first time it is called in a run.
void HintNotThereYet(std::string_view Owner, std::string_view Name);
// The same for the rules' own operations: Owner "TGame".
void NotThereYet(std::string_view Name);

// The flying cup of cup Cup (0 to 8), traced as "cup index=<Cup>".
void CreateCupEffect(const TPlay& Play, std::int32_t Cup);
// Runs the mini-game's script Name.
void ExecScript(const TPlay& Play, const std::string& Name);
// Writes the loaded episode to the file FileName in the loose folder Folder.
void SaveEpisod(const TPlay& Play, const std::string& FileName, const std::string& Folder);
// The walk graphs' overlay and the mini-game's layers, drawn onto "MemorySurface".
void DrawAllPath(const TPlay& Play);
void DrawMiniGamePictures(const TPlay& Play, bool Upper);
void DrawMiniGameAllPath(const TPlay& Play);
// The score server's table of the shown mode (or of every mode) into the high-score list; false:
// nothing was fetched.
bool LoadGlobalHighScores(const TPlay& Play, bool AllModes, bool ReadResponse, bool Submit);
// The ultimate result's OK: the score into the local high scores, the title with its table.
void UltimateResultOk(const TPlay& Play);
// The ultimate result's stage chart, drawn onto Surface.
void DrawGraphInvoice(const TPlay& Play, const std::string& Surface);

// The table of the calls to come: each operation's name and a call of it with empty arguments.
struct TCallToCome {
    std::string_view Name;
    void (*Call)(const TPlay& Play);
};
const std::vector<TCallToCome>& CallsToCome();

// A new run: every call to come writes its hint again (the tests' runs).
void ForgetCallsToComeHints();

}  // namespace zel
