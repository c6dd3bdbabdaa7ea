// The local high scores: the entry list, the file "HighScores.dat" and the local table.
//
// Names and messages are UTF-8 bytes everywhere: in the file, in the list and in the profiles.
#include "game/shell/ZelHighScores.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "core/CryptStream.h"
#include "core/MemoryStream.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelSettings.h"
#include "game/shell/ZelDamagedFile.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelProfiles.h"
#include "platform/ZelFiles.h"

namespace zel {

namespace {

constexpr std::string_view kHighScoresFile = "HighScores.dat";
constexpr std::string_view kShowInHighScores = "ShowInHighScores";

// One static function object serves both the setter and the save. It starts empty, so a save runs
// no hook unless one was set.
std::function<void()>& BeforeRenameSeam() {
    static std::function<void()> seam;
    return seam;
}

std::string Line(std::string_view Operation) { return "TZelGameEngine." + std::string(Operation); }

// The cups of a text of blank-separated words: the first up to nine, each by Convert; none when
// one of them does not convert.
template <class TConvert>
std::optional<std::array<std::int32_t, kHighScoreCaps>> CapsOf(std::string_view Text, TConvert&& Convert) {
    // All cups start at zero, so a short text fills only the front: "3 1" gives 3, 1 and seven
    // zeros. Words after the ninth are not looked at.
    std::array<std::int32_t, kHighScoreCaps> caps{};
    std::size_t at = 0;
    for (std::size_t n = 0; n < caps.size(); ++n) {
        while (at < Text.size() && (Text[at] == ' ' || Text[at] == '\t')) ++at;
        if (at == Text.size()) break;
        // The last word has no blank after it; the search then finds nothing, and the minimum
        // turns that into the end of the text.
        const std::size_t end = std::min(Text.find_first_of(" \t", at), Text.size());
        const std::optional<std::int32_t> value = Convert(Text.substr(at, end - at));
        if (!value) return std::nullopt;
        caps[n] = *value;
        at = end;
    }
    return caps;
}

bool IsBlankLine(std::string_view Text) { return TrimBlanks(Text).empty(); }

// The value of a profile element's child Key, trimmed; none when the child is missing.
std::optional<std::string> ProfileValue(const TZelXMLTag& State, std::string_view Key) {
    // A missing child and an empty one give different results, and AddProfileEntries relies on it:
    // a profile without the ShowInHighScores key counts as shown.
    const TZelXMLTag* tag = State.FindTag(Key);
    if (!tag) return std::nullopt;
    return std::string(TrimBlanks(tag->Value()));
}

// "Players.dat" as it is on the disk, plain or enciphered with the data-file key.
void ReadProfilesFile(const std::string& Path, TZelParser& Document) {
    if (!FileExists(Path)) throw EZelError(Path + " is missing");
    TMemoryStream stream;
    stream.Assign(ReadWholeFile(Path, kMaxTextFileBytes));
    if (IsPlainText(stream)) {
        Document.LoadFromStream(stream);
    } else {
        LogHint("TZelGameEngine.MakeHighScores - CryptStream");
        TMemoryStream plain;
        CryptStream(stream, plain, settings::DataFileCipherKey);
        Document.LoadFromStream(plain);
    }
    // A partly loaded document is refused before any of its profiles is added to the list.
    if (!Document.LoadedWhole()) throw EZelError(Path + " is damaged");
}

// The profiles' entries: one per profile with coins that shows in the local table.
void AddProfileEntries(const TZelParser& Document, THighScores& List) {
    const TZelXMLTag* root = Document.FirstElement();
    if (!root || root->Name() != "Root") return;
    for (const auto& state : root->Tags()) {
        const std::optional<std::string> coins = ProfileValue(*state, "TotalCoins");
        const std::optional<std::string> shown = ProfileValue(*state, kShowInHighScores);
        // A profile is skipped when its coins are missing or "0", or when the show key is present
        // with a value other than "1".
        if (!coins || *coins == "0" || (shown && *shown != "1")) continue;
        const std::optional<std::string> capsText = ProfileValue(*state, "Caps");
        // This conversion gives a number for every word, so CapsOf cannot return none here and the
        // cups can be dereferenced below.
        const auto caps = CapsOf(capsText.value_or(""), [](std::string_view Word) {
            return std::optional<std::int32_t>(IntVal(Word));
        });
        const std::optional<std::string> idText = ProfileValue(*state, "Player_id");
        const std::int32_t id = idText ? ParseInt32(*idText).value_or(-1) : -1;
        const TZelParserAttribute* name = state->FindAttribute("Name");
        // Submit is passed as -1 to keep the entry's default, which is replaced below only if the
        // profile has the key. The returned index is used at once, since the next insertion may
        // shift the entry.
        const std::int32_t at = AddHighScore(name ? name->Value() : std::string(), {},
                                             ParseInt32(*coins).value_or(0), 0, *caps, id, List, -1);
        THighScore& entry = List[static_cast<std::size_t>(at)];
        // SaveHighScore skips external entries. Without this mark the profiles' scores would be
        // written to the file and appear twice at the next merge.
        entry.External = true;
        if (const std::optional<std::string> submit = ProfileValue(*state, "Submit"))
            entry.Submit = *submit == "1";
    }
}

}  // namespace

// The name is appended without a separator, so the folder must already end with one.
std::string HighScoresFilePath(const TZelGameEngine& Engine) {
    return Engine.CurrentPrefDir + std::string(kHighScoresFile);
}

void SetHighScoresBeforeRename(std::function<void()> BeforeRename) {
    BeforeRenameSeam() = std::move(BeforeRename);
}

std::int32_t AddHighScore(const std::string& Name, const std::string& Message, std::int32_t Score,
                          std::int32_t Ultimate, std::span<const std::int32_t> Caps, std::int32_t Id,
                          THighScores& List, std::int32_t Submit) {
    // The new entry goes before the first lower score, hence behind equal ones: adding 50 to 90,
    // 50, 20 puts it at index 2. The list itself is not sorted here, so falling order holds only
    // if it came in that order.
    const auto lower =
        std::find_if(List.begin(), List.end(), [&](const THighScore& E) { return E.Score < Score; });
    THighScore entry;
    entry.Name = Name;
    entry.Message = Message;
    entry.Score = Score;
    entry.Ultimate = Ultimate;
    // Surplus cups are dropped, and missing ones keep the entry's defaults.
    std::copy_n(Caps.begin(), std::min(Caps.size(), entry.Caps.size()), entry.Caps.begin());
    entry.Id = Id;
    // A negative value leaves the default; otherwise only 1 means submitted.
    if (Submit >= 0) entry.Submit = Submit == 1;
    const auto at = List.insert(lower, std::move(entry));
    return static_cast<std::int32_t>(at - List.begin());
}

// Writes the form that ReadHighScoreLine takes apart, so the attribute names must match there.
// Name and message are escaped, because a quote in them would end the attribute early; the blank
// after the last cup is skipped on reading.
std::string HighScoreLine(const THighScore& Entry) {
    std::string caps;
    for (const std::int32_t cup : Entry.Caps) caps += IntToStr(cup) + " ";
    return "<High name=\"" + EscapeXML(Entry.Name) + "\" Message=\"" + EscapeXML(Entry.Message) +
           "\" score=\"" + IntToStr(Entry.Score) + "\" Ultimate=\"" + IntToStr(Entry.Ultimate) +
           "\" Caps=\"" + caps + "\" Id=\"" + IntToStr(Entry.Id) + "\" Submit=\"" +
           (Entry.Submit ? "1" : "0") + "\" />";
}

std::optional<THighScore> ReadHighScoreLine(std::string_view Line) {
    const std::optional<std::int32_t> score = ParseInt32(GetAttributeFromText(Line, "score"));
    const std::optional<std::int32_t> ultimate = ParseInt32(GetAttributeFromText(Line, "Ultimate"));
    const std::optional<std::int32_t> id = ParseInt32(GetAttributeFromText(Line, "Id"));
    THighScore entry;
    entry.CapsText = GetAttributeFromText(Line, "Caps");
    const auto caps = CapsOf(entry.CapsText, [](std::string_view Word) { return ParseInt32(Word); });
    // One bad number or cup rejects the whole line, and LoadHighScore counts it as dropped. Name
    // and message are not checked.
    if (!score || !ultimate || !id || !caps) return std::nullopt;
    entry.Name = UnescapeXML(GetAttributeFromText(Line, "name"));
    entry.Score = *score;
    entry.Ultimate = *ultimate;
    entry.Message = UnescapeXML(GetAttributeFromText(Line, "Message"));
    entry.Caps = *caps;
    entry.Id = *id;
    entry.Submit = GetAttributeFromText(Line, "Submit") == "1";
    return entry;
}

void LoadHighScore(TZelGameEngine& Engine, const std::string& FileName, THighScores& List) {
    // Clearing comes first, so a missing file gives an empty list, not the previous entries, and
    // does not count as damage.
    List.clear();
    if (!FileExists(FileName)) return;
    // A failed read becomes an empty optional, handled below as damage, so the file is still
    // copied aside.
    const std::optional<std::string> text = Guarded(
        TGuardLevel::None, [&] { return std::optional<std::string>(ReadWholeFileText(FileName)); }, kNoLine,
        std::optional<std::string>());
    std::string damage;
    if (!text) {
        damage = "not readable as text";
    } else if (text->find('\0') != std::string::npos) {
        damage = "damaged, no text";
    } else {
        std::int64_t dropped = 0;
        for (const std::string& line : SplitTextLines(*text)) {
            if (IsBlankLine(line)) continue;
            if (std::optional<THighScore> entry = ReadHighScoreLine(line))
                List.push_back(std::move(*entry));
            else
                ++dropped;
        }
        // The readable entries stay in the list even when others are lost: of ten lines with two
        // bad ones, eight are kept and the text reports both numbers.
        if (dropped > 0)
            damage = "damaged, " + IntToStr(dropped) + " lines not read (" +
                     IntToStr(static_cast<std::int64_t>(List.size())) + " entries read)";
    }
    // An intact file returns without touching HighScoresRefused, so a refusal from an earlier load
    // stays in force.
    if (damage.empty()) return;
    // The next save would replace the lines that could not be read.
    if (!KeepDamagedFile(FileName, damage)) Engine.UserFiles.HighScoresRefused = true;
}

void SaveHighScore(TZelGameEngine& Engine, const std::string& FileName) {
    Guarded(
        [&] {
            // While the refusal stands the file is left as it is; new scores live only in the
            // list.
            if (Engine.UserFiles.HighScoresRefused) {
                LogError(FileName + " - not written: the damaged file could not be copied aside");
                return;
            }
            std::string text;
            for (const THighScore& entry : Engine.Game->Shell.HighScores)
                if (!entry.External) text += HighScoreLine(entry) + "\r\n";
            // The text is complete before the file is touched, and the hook is handed over to run
            // before the rename.
            AtomicWriteFile(FileName, text, BeforeRenameSeam());
        },
        [&] { return "TZelGameEngine.SaveHighScore (" + FileName + ")"; });
}

// The file must be loaded first because loading clears the list. If the profiles then fail to
// load, the entries from the file remain.
void MakeHighScores(TZelGameEngine& Engine) {
    Guarded(
        [&] {
            THighScores& list = Engine.Game->Shell.HighScores;
            LoadHighScore(Engine, HighScoresFilePath(Engine), list);
            TZelParser profiles;
            ReadProfilesFile(PlayersFilePath(Engine), profiles);
            AddProfileEntries(profiles, list);
        },
        [] { return Line("MakeHighScores"); });
}

void ChangeHighScoreState(TZelGameEngine& Engine) {
    Guarded(
        [&] {
            // Reloading from the file drops the external entries from the table at once; the zeros
            // written below keep those profiles out of later merges.
            LoadHighScore(Engine, HighScoresFilePath(Engine), Engine.Game->Shell.HighScores);
            TZelPropertyHolder& players = *Engine.Players;
            TZelXMLTag* root = players.Root();
            // Without a root the table has already been reloaded, but no profile is changed or
            // saved.
            if (!root) return;
            // Each profile's element is changed in place: selecting the profiles in turn would give
            // a profile without some key the value of the one selected before it.
            const std::string key(kShowInHighScores);
            for (const auto& state : root->Tags()) {
                // A missing key is added as "0", since its absence would count as shown.
                if (TZelXMLTag* shown = state->FindTag(key))
                    shown->SetValue("0");
                else
                    state->AddTag(key, "0");
            }
            // The current profile's values are written into its element at the save.
            if (players.CurrentState >= 0) players.SetInteger(key, 0, -1);
            // The save comes last, after both the elements and the current profile's own value are
            // zero; otherwise the old value could be written back.
            Engine.SavePlayer();
        },
        [] { return Line("ChangeHighScoreState"); });
}

}  // namespace zel
