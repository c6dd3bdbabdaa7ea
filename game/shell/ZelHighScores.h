#pragma once
// The local high scores: the list of entries (TGame's HighScores), the file "HighScores.dat" in the
// per-user folder, the local table (the file's entries and the profiles' total coins) and the
// high-score window that shows one mode of it.
//
// "HighScores.dat" is UTF-8 text, one line per entry, CR LF after each:
//   <High name=".." Message=".." score=".." Ultimate=".." Caps="a b c d e f g h i " Id=".." Submit="0|1" />
// Entries taken from a profile or from the score server are never written to it.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/GameRecords.h"

namespace zel {

class TZelGameEngine;

// The mode shown first and the modes the window pages through: 0 the story game, 1 to 6 the
// ultimate mode of each boutique.
inline constexpr std::int32_t kLastHighScoreMode = 6;

// The per-user folder + "HighScores.dat".
std::string HighScoresFilePath(const TZelGameEngine& Engine);

// Inserts a new entry before the first one of a strictly lower score (an equal score goes after
// the entries it equals) and returns its index. Caps gives the first up to nine cups; Submit -1
// leaves the entry unsent, 0 or 1 sets it. There is no size limit.
std::int32_t AddHighScore(const std::string& Name, const std::string& Message, std::int32_t Score,
                          std::int32_t Ultimate, std::span<const std::int32_t> Caps, std::int32_t Id,
                          THighScores& List, std::int32_t Submit);

// One line of the file, without its line end.
std::string HighScoreLine(const THighScore& Entry);
// The entry a line holds: each value taken after the first occurrence of its name and '="', the
// names and the message with their five entities undone. None when a number of the line (the
// score, the mode, the id or one of its first nine cups) does not convert.
std::optional<THighScore> ReadHighScoreLine(std::string_view Line);

// List := the entries of the file in its order (none when it is missing). A file that is no text
// (unreadable, too large, a NUL byte) or that holds a line that cannot be read is kept aside
// first ("HighScores.dat.damaged", never two copies of the same bytes) with a warning; the list
// then holds the lines that were read. When no copy can be made the file is never written in
// this run.
void LoadHighScore(TZelGameEngine& Engine, const std::string& FileName, THighScores& List);
// Writes every entry of TGame's HighScores that is not External, in list order, replacing the
// file whole.
void SaveHighScore(TZelGameEngine& Engine, const std::string& FileName);
// TGame's HighScores := the file's entries, then one External entry per profile of "Players.dat"
// (read from the disk, plain or enciphered) whose "TotalCoins" is not "0" and whose
// "ShowInHighScores" is missing or 1.
void MakeHighScores(TZelGameEngine& Engine);
// Hides every profile from the local table: TGame's HighScores := the file's entries, then every
// profile's "ShowInHighScores" := 0 in the players holder and one save of the profiles.
void ChangeHighScoreState(TZelGameEngine& Engine);
// Shows mode Mode (below 0: 6, above 6: 0) in the window's grid; with Reload the list is built
// again. True when an online table was fetched. The third argument is not used.
bool FillHighScores(TZelGameEngine& Engine, std::int32_t Mode, bool Reload, bool Unused = false);

// The dump of the runner: "mode <m>", then per entry "entry <i> mode=<m> score=<s> external=<0|1>
// submit=<0|1> name=<name>", then per grid row, from 1, "row <r> <cell>|<cell>|<cell>".
void DescribeHighScores(TZelGameEngine& Engine, std::vector<std::string>& Lines);

// Runs between writing the temporary copy of "HighScores.dat" and renaming it over the old file,
// at every save; none by default. Tests stop a save there.
void SetHighScoresBeforeRename(std::function<void()> BeforeRename);

}  // namespace zel
