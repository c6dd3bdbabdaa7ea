/*
 * Writes the score and news requests as XML into Data and takes the answers from it. Connection
 * calls FormXMLTabl on the caller's thread before the worker scrambles and sends Data; once Done
 * is seen, DecodeXMLData reads the answer that replaced it. A score request leaves its mode and
 * period in CurrentMode and CurrentPeriod, and the answer goes to the table they select, so it has
 * to be taken before the next score request is built. The copy number goes from the options into
 * the score request and comes back from its answer.
 */
#include "core/ZelOnlineScore.h"

#include <utility>

#include "core/CodePage.h"
#include "core/MemoryStream.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"

namespace zel {

namespace {

// The position is the period's number, which selects the slot in Tables; the names also go into
// the file name of a saved answer.
constexpr std::string_view kPeriodNames[kOnlinePeriodCount] = {"Day", "Week", "Month", "All"};
// An entry's name part is escaped within this many characters; it is always kept whole.
constexpr int kNameLimit = 10000;
// The name part with "<small>", the message and "</small>" stay within 255 characters.
constexpr int kNameAndMessageBudget = 247;

// -1 when the text names no period.
std::int32_t PeriodOf(const std::string& Extract) {
    const std::string upper = AsciiUpperCase(Extract);
    for (std::int32_t i = 0; i < kOnlinePeriodCount; ++i)
        if (upper == AsciiUpperCase(kPeriodNames[i])) return i;
    return -1;
}

bool ModesAllowed(const TIntegers& Modes) {
    // FormScoreRequest reads Modes.front(), so an empty list must stop here.
    if (Modes.empty()) return false;
    for (std::int32_t mode : Modes)
        if (mode < 0 || mode >= kOnlineModeCount) return false;
    return true;
}

// The name and, when there is one, the message in "<small>" ... "</small>", characters from 128 up
// as character references. The texts hold UTF-8 bytes: each byte is one character.
std::string EntryName(const std::string& Name, const std::string* Message) {
    std::string value = WideToEscapedText(BytesToWide(Name), kNameLimit);
    if (!Message) return value;
    value += "<small>";
    // The 8 characters of "</small>" are the difference between 247 and 255. A name of 20
    // characters makes value 27 long with "<small>", leaving 220 for the message: 27 + 220 + 8 =
    // 255.
    const int limit = kNameAndMessageBudget - static_cast<int>(value.size());
    value += WideToEscapedText(BytesToWide(*Message), limit);
    value += "</small>";
    return value;
}

std::string SenderName(const TOnlinePlayer& Player) {
    std::string name = StripTags(Player.OnlineName);
    // The comment is stripped before the "<small>" pair is added, as stripping would remove that
    // too.
    if (!Player.Comment.empty()) name += "<small>" + StripTags(Player.Comment) + "</small>";
    return name;
}

}  // namespace

std::string StripTags(std::string_view Text) {
    std::string out(Text);
    // Each pass erases from the first "<" through the first ">": "x<b>y</b>" becomes "xy</b>" and
    // then "xy". It ends when either is missing or the first ">" stands before the first "<".
    for (;;) {
        const std::size_t open = out.find('<');
        const std::size_t close = out.find('>');
        if (open == std::string::npos || close == std::string::npos || close < open) return out;
        out.erase(open, close - open + 1);
    }
}

TOnlineScoreEx::TOnlineScoreEx(IHttpTransport& Transport, IZelShellServices& Shell, IZelGameServices& Game,
                               TOnlineConfig Config)
    : TInternetCore(Transport, std::move(Config)), shell_(Shell), game_(Game) {}

void TOnlineScoreEx::FreeTables() {
    for (auto& table : Tables) table.reset();
}

bool TOnlineScoreEx::LoadCopyNumber() {
    CopyNumber = shell_.OptionsHolder().GetInteger("Copy_n", -1);
    return true;
}

bool TOnlineScoreEx::SaveCopyNumber() {
    shell_.OptionsHolder().SetInteger("Copy_n", CopyNumber, -1);
    shell_.SaveOptions();
    return true;
}

void TOnlineScoreEx::SetBirthmark(const std::string& A, const std::string& B, const std::string& C) {
    Birthmark = A + " " + B + " " + C;
}

std::string TOnlineScoreEx::ProgramFile(const std::string& Name) {
    return JoinPath(shell_.ProgramDir(), Name);
}

void TOnlineScoreEx::TakeRequest(TZelParser& Doc, const std::string& FileName) {
    if (shell_.DeveloperMode()) Doc.SaveToFile(ProgramFile(FileName));
    TMemoryStream text;
    Doc.SaveToStream(text);
    // Saving leaves the stream at its end, so it is set back for RemainingText to return the whole
    // document. Data is still plain here; EncodeData scrambles it on the worker.
    text.SetPosition(0);
    Data = text.RemainingText();
}

bool TOnlineScoreEx::FormXMLTabl(const TIntegers& Modes, const std::string& Extract) {
    return Guarded(
        [&] {
            SetBirthmark("Real", "Eng", IntToStr(shell_.OptionsHolder().GetInteger("Version", -1)));
            // News need neither modes nor a period, so this comes before both checks.
            if (NewsMode) {
                FormNewsRequest();
                return true;
            }
            const std::int32_t period = PeriodOf(Extract);
            if (period < 0) return false;
            // An unknown period ends quietly, but bad modes are raised as an error inside the
            // guard, which is given false as the result for a failed build.
            if (!ModesAllowed(Modes)) throw EZelError("modes outside the tables");
            FormScoreRequest(Modes, Extract, period);
            return true;
        },
        [] { return std::string("TOnlineScoreEx.FormXMLTabl"); }, false);
}

void TOnlineScoreEx::FormNewsRequest() {
    LoadCopyNumber();
    TZelParser doc;
    TZelXMLTag* q = doc.AddTag("Q");
    q->AddAttribute("G", shell_.ProductName());
    const std::string language = shell_.LanguageCode();
    q->AddAttribute("L", language.empty() ? "ENG" : language);
    q->AddAttribute("r", IntToStr(Config().EditionCode));
    q->AddAttribute("p", "PC");
    q->AddAttribute("b", IntToStr(shell_.OptionsHolder().GetInteger("Version", -1)));
    q->AddAttribute("k", "ZM");
    std::string ids;
    for (std::int32_t id : shell_.NewsIds()) ids += (ids.empty() ? "" : " ") + IntToStr(id);
    q->AddAttribute("n", ids);
    TakeRequest(doc, "SendNEWs.xml");
}

void TOnlineScoreEx::FormScoreRequest(const TIntegers& Modes, const std::string& Extract,
                                      std::int32_t Period) {
    // With several modes the answer still goes to one table, that of the first mode.
    CurrentMode = Modes.front();
    CurrentPeriod = Period;
    LoadCopyNumber();
    const TOnlinePlayer player = game_.CurrentPlayer();
    TZelParser doc;
    TZelXMLTag* root = doc.AddTag("HighestScores");
    root->AddAttribute("application", shell_.ProductName());
    root->AddAttribute("sender_name", SenderName(player));
    root->AddAttribute("sender_id", IntToStr(player.Player_id));
    root->AddAttribute("modes", IntToStr(static_cast<std::int64_t>(Modes.size())));
    root->AddAttribute("extracts", Extract);
    root->AddAttribute("birthmark", Birthmark);
    root->AddAttribute("copy_number", IntToStr(CopyNumber));
    root->AddAttribute("betta_mark", IntToStr(BettaMark));
    std::string fileName = "online_score_send_";
    for (std::int32_t mode : Modes) {
        TZelXMLTag* tag = root->AddTag("Mode");
        tag->AddAttribute("name", IntToStr(mode));
        if (IncludePlayers) AddPlayers(*tag, mode, player);
        // Written after AddPlayers because it counts the "Player" children; 0 when players are not
        // included.
        tag->AddAttribute("length", IntToStr(tag->TagCount()));
        fileName += IntToStr(mode) + "_";
    }
    // The request is not kept in Tables: a table changes only when its answer arrives.
    TakeRequest(doc, fileName + Extract + ".xml");
}

void TOnlineScoreEx::AddPlayers(TZelXMLTag& Mode, std::int32_t ModeNumber, const TOnlinePlayer& Player) {
    const std::int32_t shownMode = shell_.HighScoreMode();
    for (const THighScore& entry : game_.HighScores()) {
        // Sends only the current player's entries of this mode that do not have Submit set.
        if (entry.Submit || entry.Ultimate != ModeNumber || entry.Id != Player.Player_id) continue;
        std::string name;
        // The entry under the player's present name in the shown mode gets the online name and
        // present comment; the others go out with the name and message stored in them.
        if (entry.Name == Player.Name && entry.Ultimate == shownMode) {
            const std::string comment = StripTags(Player.Comment);
            name = EntryName(StripTags(Player.OnlineName), Player.Comment.empty() ? nullptr : &comment);
        } else {
            const std::string message = StripTags(entry.Message);
            name = EntryName(entry.Name, entry.Message.empty() ? nullptr : &message);
        }
        TZelXMLTag* tag = Mode.AddTag("Player");
        tag->AddAttribute("name", name);
        tag->AddAttribute("id", IntToStr(ProfileId(entry.Name)));
        tag->AddAttribute("score", IntToStr(entry.Score));
    }
}

std::int32_t TOnlineScoreEx::ProfileId(const std::string& Name) {
    TZelPropertyHolder& players = shell_.PlayerHolder();
    // The state's index is used as the child index under the document's first tag, so both must
    // count the states in the same order. A gap anywhere on the way gives -1.
    const std::int32_t index = players.FindStateByName(Name);
    if (index < 0 || !players.Doc) return -1;
    const TZelXMLTag* root = players.Doc->GetTag(0);
    const TZelXMLTag* state = root ? root->GetTag(index) : nullptr;
    const TZelXMLTag* id = state ? state->FindTag("Player_id") : nullptr;
    return id ? IntVal(id->Value()) : -1;
}

// Never returns null. Text that the parser finds malformed leaves the document empty and raises no
// error, so the callers go on with an empty document.
std::unique_ptr<TZelParser> TOnlineScoreEx::ParseAnswer() {
    auto doc = std::make_unique<TZelParser>();
    if (Data.empty()) return doc;
    TMemoryStream bytes;
    bytes.Write(Data);
    bytes.SetPosition(0);
    doc->LoadFromStream(bytes);
    return doc;
}

void TOnlineScoreEx::DecodeXMLData() {
    if (!AnswerArrived()) return;
    // NewsMode is read again now, so it must still have the value it had when this exchange was
    // started.
    if (NewsMode)
        DecodeNews();
    else
        DecodeScores();
}

void TOnlineScoreEx::DecodeNews() {
    std::unique_ptr<TZelParser> doc =
        Guarded([&] { return ParseAnswer(); },
                [] { return std::string("TOnlineScoreEx.DecodeXMLData sParser.LoadFromStream(MS)"); },
                std::make_unique<TZelParser>());
    // Guarded on its own, so that a failed save does not keep the news from the shell.
    if (shell_.DeveloperMode())
        Guarded([&] { doc->SaveToFile(ProgramFile("LoadNEWs.xml")); },
                [] { return std::string("TOnlineScoreEx.DecodeXMLData sParser.SaveToFile"); });
    shell_.FromParserToNewsArray(*doc);
}

void TOnlineScoreEx::DecodeScores() {
    Guarded(
        [&] {
            // Both fields are public, so they are checked before they index Tables: mode 7 and
            // period 3 give 7 * 4 + 3 = 31, the last of the 32 slots.
            if (CurrentMode < 0 || CurrentMode >= kOnlineModeCount || CurrentPeriod < 0 ||
                CurrentPeriod >= kOnlinePeriodCount)
                throw EZelError("table outside the cache");
            auto& table = Tables[static_cast<std::size_t>(CurrentMode * kOnlinePeriodCount + CurrentPeriod)];
            // The old document is freed only once the new one is built; pointers into the old one
            // are invalid from here on.
            table = ParseAnswer();
            if (shell_.DeveloperMode())
                table->SaveToFile(ProgramFile("online_score_get_" + IntToStr(CurrentMode) + "_" +
                                              std::string(kPeriodNames[CurrentPeriod]) + ".xml"));
            const TZelXMLTag* first = table->GetTag(0);
            const TZelParserAttribute* copy = first ? first->FindAttribute("copy_number") : nullptr;
            // A copy number that is missing or not a whole 32-bit number, such as "12x", leaves
            // the old one in place, and that is saved again below.
            if (copy)
                if (const auto number = ParseInt32(TrimBlanks(copy->Value()))) CopyNumber = *number;
            SaveCopyNumber();
        },
        [] { return std::string("TOnlineScoreEx.DecodeXMLData"); });
}

}  // namespace zel
