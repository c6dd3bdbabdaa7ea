/*
 * Turns the command line of the headless runner into a filled TOptions, or into one error text
 * that says why it was refused, and builds the help text that describes the same options, the
 * script lines and the output. ParseOptions walks the arguments once, left to right, and hands
 * single values to small parsers that report failure instead of throwing. Rules that tie several
 * options together are tested only after the walk, so the order of options on the command line
 * does not matter for them. The date and state-name parsers leave their output alone when they
 * fail.
 */
#include "tools/headless/HeadlessOptions.h"

#include <algorithm>
#include <optional>

#include "core/ZelNumbers.h"
#include "game/play/GameDescribe.h"
#include "game/shell/ZelFolderOptions.h"
#include "tools/headless/HeadlessScript.h"

namespace zel::headless {

namespace {

// The upper bound ParseOptions puts on --episode. The help text spells the same range out as "1 to
// 6", so the two have to change together.
constexpr std::int32_t kEpisodeCount = 6;  // the boutiques of the map

}  // namespace

// Builds the help in pieces appended in reading order: fixed text, the folder options' own text,
// more fixed text, then the dump topics taken from the game's lists, then the rest. Since the
// topic names are asked for at run time, a topic added to those lists shows up here without an
// edit.
std::string Usage() {
    std::string usage =
        "usage: quenlow-headless --program-dir DIR --pref-dir DIR [--script FILE] [--frames-out DIR]\n"
        "                        [--max-ms N] [--frame-ms N] [--lang CODE] [--date YYYY-MM-DD[THH:MM:SS]]\n"
        "                        [--seed N] [--trace [FILE]] [--until-state NAME] [--dump WHAT[,WHAT]]\n"
        "                        [--episode E --level L [--start-only | --autoplay idle|greedy]]\n"
        "                        [--eager-frames]\n"
        "Runs the game without a screen, sound device or network, on a fake clock that starts at tick\n"
        "1000000 and moves on N ms (--frame-ms, default 16) after every pass of the frame loop and after\n"
        "every further frame that a blocking loop presents within one pass.\n";
    usage += kFolderOptionsUsage;
    // Numbers in this text are written by hand and are not tied to the constants in the code. The
    // 250 ms of the greedy player, for one, repeats kGreedyStepMs and has to be edited when that
    // changes.
    usage +=
        "  --script FILE       timed input and commands, one a line (below)\n"
        "  --frames-out DIR    where snap writes its frames (made when missing; default: the current "
        "folder)\n"
        "  --max-ms N          ends the run N ms after the start: prints the RESULT line, then closes the\n"
        "                      window as its close button does\n"
        "  --frame-ms N        how far each pass moves the clock (default 16)\n"
        "  --date D            the local date and time the game reads (default 2000-01-01T00:00:00)\n"
        "  --seed N            the seed of the game's random generator (default 0)\n"
        "  --trace [FILE]      writes the game's events, one a line, to FILE or standard output:\n"
        "                      trace <tick> day-ms=<ms since the level start, or -> <event> key=value ...\n"
        "  --until-state NAME  ends the run, as --max-ms does, when the game's screen state becomes NAME\n"
        "                      (Title, GamePlay, Menu, ... as state prints them)\n"
        "  --dump WHAT[,WHAT]  prints the topics' lines at the end of the run, as the dump command does\n"
        "  --episode E --level L\n"
        "                      at the end of the pass in which loading ends, the current profile (a new\n"
        "                      \"Headless\" one when there is none) plays boutique E (1 to 6), level L\n"
        "                      from the map; a starting boutique's window is continued\n"
        "  --start-only        with --episode: the level is loaded and started, not played on; without\n"
        "                      --max-ms the run ends (end=start-only) when the script's last line has run\n"
        "  without it          the OK of the window before the day on top (WBeforeLevel, WAboutCustomer,\n"
        "                      WNewFeature) is clicked by the mouse at its centre 1000 ms after the start\n"
        "                      and 500 ms after each click, and the RESULT line gains day-ms= time-left=\n"
        "                      spawned= entered= served= gone= revenue= goal= happy= pleased= sullen=\n"
        "                      combo2= combo3= discounts=\n"
        "  --autoplay idle     with --episode: after the windows no input is given (the default)\n"
        "  --autoplay greedy   with --episode: after the windows, every 250 ms of the day with WGame on\n"
        "                      top, the first of these that applies is pressed by the mouse (a move,\n"
        "                      the press next pass, the release one pass later): carrying, a seated\n"
        "                      customer that joins the group while stations are left for it, else the\n"
        "                      first station the put-down takes, else the right button; a station or\n"
        "                      desk whose customer waits for the heroine, or a dirty free one, not\n"
        "                      queued; the coupon stack while somebody is below the heart cap; a\n"
        "                      customer that may be taken whose wish has a free clean station\n"
        "  --eager-frames      converts every presented frame at once instead of when snap or probe reads\n"
        "                      it (the same frames, slower; for measuring)\n"
        "Script lines: <ms> <what> ..., <ms> counted from the start of the run, never decreasing; '#'\n"
        "starts a comment line. Input, delivered by the window when its time comes:\n"
        "  move X Y [S] | down B X Y [S] | up B X Y [S] | dblclick X Y [S] | wheel D X Y [S]\n"
        "  key K [S] | keyup K [S] | char CODE | focus lost | focus gained\n"
        "  B: left, right or middle; S: '-' or held keys and buttons joined by '+' (shift, alt, ctrl,\n"
        "  left, right, middle, double); K: a virtual-key code or a key name (enter, escape, f1, a, ...),\n"
        "  held keys first: ALT+ENTER.\n"
        "Commands, run after the pass that delivers the input of their time, in script order:\n"
        "  exec NAME    calls the game window's published method NAME, as an interface script does\n"
        "  snap NAME    writes the presented frame as NAME.png (NAME: letters, digits, '-', '_', '.')\n"
        "  state        prints: state <ms> <GameState> <PrevGameState> top=<form> stack=<form>,<form>...\n"
        "               (<ms> since the start; the modal stack bottom to top; '-' for none)\n"
        "  probe X Y    prints: probe <ms> <X> <Y> <R> <G> <B> of the presented frame ('-' for no pixel)\n"
        "  dump WHAT[,WHAT]\n"
        "               prints, for each topic: dump <ms> <topic>, then one line \"<name> <value>\" per "
        "value\n"
        "  dialog FILE  reads the dialog file FILE into a new dialog and starts it, as a new game's story\n"
        "               (its name FILE without the extension, kind 2)\n"
        "  quit         closes the window as its close button does\n"
        "  press person I | press zone Z\n"
        "               presses customer I (its body's middle) or the station of zone ID Z (carrying:\n"
        "               the point that puts the carried picture over it) as a hand does: the move,\n"
        "               the press next pass, the release one pass later; prints press-missed <ms>\n"
        "               person|zone <n> when no point there does that\n"
        "A message box of the game prints: message <ms> <text>, and is closed at once.\n"
        "A web address the game opens prints: url <ms> <URL>; a text it refuses: url-refused <ms> <text>.\n"
        "Dump topics:";
    // The text so far ends in "Dump topics:" with no space or line break, so each name brings its
    // own space in front. The names all land on that one line.
    for (const std::string_view topic : DescribeTopics()) {
        usage += ' ';
        usage += topic;
    }
    for (const std::string_view topic : DescribeTopicForms()) {
        usage += ' ';
        usage += topic;
    }
    // The leading space continues the topic line after the last listed name. The topics described
    // from here on are written by hand because they need an explanation beside them.
    usage +=
        " level-start (the values the level start set, with the widgets it wrote)\n"
        "  form:NAME (the form's widgets: <name> x=<x> y=<y> w=<w> h=<h> visible=<True|False>)\n"
        "  path:<graph>:<from>:<to>[:<required>...] searches the loaded walk graph out, in, rell or\n"
        "  sofit: path <graph> <from> <to> found=<0|1> length=<n> nodes=<n0>,<n1>,... ('-' for none)\n"
        "Trace events (persons as pers=<index>, rell or cleaner):\n"
        "  walk-start pers graph from to zone action length start   a walk is started or planned\n"
        "  walk-end pers node zone action                           a walk is over (once per walk)\n"
        "  level-start episode level state tutorial                 the level start has ended\n"
        "  day-start time-left                                      an OK has started the day's clock\n"
        "  light light                                              ceiling light 1 to 4 comes on\n"
        "  pick pers | drop pers zone hearts | putback pers | combo size | queue zone | cancel left |\n"
        "  discount pers hearts         the player's hands: a customer picked up, put down on the\n"
        "                              station zone (hearts before->after), put back; two or three put\n"
        "                              down together; the heroine queued for a station; the right\n"
        "                              button's cancel (the queue's entries left); a coupon given\n"
        "  dialog-start name file kind | dialog-event index tag | dialog-resume index | dialog-skip from\n"
        "  to | dialog-end name        a dialog starts, runs an event, goes on after a press-ended\n"
        "                              pause, skips, reaches its end\n"
        "  sound name start                                         a sound event is queued to start at "
        "tick\n"
        "                                                           start\n"
        "When --max-ms or --until-state ends the run it prints, last:\n"
        "  RESULT end=<max-ms|until-state|start-only> ms=<ms since the start> state=<GameState>\n"
        "  and, with --episode: episode=<E> level=<L> loaded=<1 when the level was loaded, else 0>\n"
        "  day-ms=<ms since the day's start, or -> time-left=<ms> spawned=<persons sent from the street>\n"
        "  entered=<customers sent in> served=<customers served> gone=<left unserved> revenue=<coins>\n"
        "  goal=<the level's goal> happy= pleased= sullen=<payments by mood> combo2= combo3=<combos>\n"
        "  discounts=<coupons spent>\n"
        "Without quit, --max-ms or --until-state the run goes on until the game ends it, or until the\n"
        "window has nothing left to wait for (no frame loop and no timed event).\n"
        "Exit status: the game's (0 after a normal shutdown); 1 when a frame could not be written;\n"
        "2 for a bad command line or script, with the reason on standard error.\n";
    return usage;
}

namespace {

// rfind with start position 0 can match only at the very beginning, so this is a prefix test that
// does not scan the rest. One dash is not enough: "-5" counts as a value, which lets a negative
// number reach the range check of its option and be refused there with a message that quotes it.
bool IsOption(const std::string& Arg) { return Arg.rfind("--", 0) == 0; }

// --trace takes its file only when one follows.
bool HasValue(const std::vector<std::string>& Args, std::size_t I) {
    // The bounds test has to stay first, since the other two read Args[I + 1]. With "--trace
    // --seed 5" the next argument is an option, so --trace has no value.
    return I + 1 < Args.size() && !IsOption(Args[I + 1]) && !Args[I + 1].empty();
}

// Centuries are leap years only when 400 divides them: 1900 is not, 2000 is, and 2024 is by the
// plain rule of four.
bool IsLeapYear(int Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

// Month must be 1 to 12, because it indexes the table as Month - 1; the caller tests that before
// it calls.
int DaysInMonth(int Year, int Month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month == 2 && IsLeapYear(Year) ? 29 : kDays[Month - 1];
}

// 0 = Sunday; the proleptic Gregorian calendar (Sakamoto's rule).
int DayOfWeek(int Year, int Month, int Day) {
    static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as part of the year before, which puts the leap day at the end of
    // the counted year. For 2000-01-01, y is 1999 and the sum is 1999 + 499 - 19 + 4 + 0 + 1 =
    // 2484, which leaves 6 when divided by 7: a Saturday.
    const int y = Month < 3 ? Year - 1 : Year;
    return (y + y / 4 - y / 100 + y / 400 + kOffsets[Month - 1] + Day) % 7;
}

// Exactly Digits decimal digits at Text[At...].
std::optional<int> Digits(const std::string& Text, std::size_t At, std::size_t Count) {
    // A text that is too short gives none instead of a read past its end. Signs and spaces are
    // refused too, as every character must be a digit; the callers ask for at most four, so the
    // int cannot overflow.
    if (At + Count > Text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = At; i < At + Count; ++i) {
        if (Text[i] < '0' || Text[i] > '9') return std::nullopt;
        value = value * 10 + (Text[i] - '0');
    }
    return value;
}

}  // namespace

// Accepts a date of 10 characters or a date and time of 19, nothing in between. The length test
// comes first because the fixed positions read below rely on it.
bool ParseDateTime(const std::string& Text, DateTime& Out) {
    if (Text.size() != 10 && Text.size() != 19) return false;
    if (Text[4] != '-' || Text[7] != '-') return false;
    const std::optional<int> year = Digits(Text, 0, 4);
    const std::optional<int> month = Digits(Text, 5, 2);
    const std::optional<int> day = Digits(Text, 8, 2);
    // The order of the tests matters: the parts must exist before they are read, and the month
    // must be in range before DaysInMonth looks it up. So 2024-02-29 passes, while 2023-02-29
    // fails because that February has 28 days.
    if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month))
        return false;
    // Filled apart from Out, so that a good date followed by a bad time changes nothing for the
    // caller. With a date alone, the hour, minute and second stay as a new DateTime has them.
    DateTime d;
    d.Year = *year;
    d.Month = *month;
    d.Day = *day;
    d.DayOfWeek = DayOfWeek(*year, *month, *day);
    if (Text.size() == 19) {
        // Position 10 holds the T and positions 13 and 16 the colons, as in 2000-01-01T12:30:00. A
        // space in place of the T is refused, and so is a second of 60.
        if (Text[10] != 'T' || Text[13] != ':' || Text[16] != ':') return false;
        const std::optional<int> hour = Digits(Text, 11, 2);
        const std::optional<int> minute = Digits(Text, 14, 2);
        const std::optional<int> second = Digits(Text, 17, 2);
        if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) return false;
        d.Hour = *hour;
        d.Minute = *minute;
        d.Second = *second;
    }
    Out = d;
    return true;
}

// Goes through the states and compares the name each one prints, so the spelling accepted is
// exactly the one the state command shows, capitals included. State is written only on a match.
bool ParseStateName(const std::string& Name, TGameState& State) {
    for (int i = 0; i < kGameStateCount; ++i) {
        const TGameState s = static_cast<TGameState>(i);
        // An empty Name is turned down before the comparison, so it can never match a state,
        // whatever GameStateName returns for it.
        if (!Name.empty() && GameStateName(s) == Name) {
            State = s;
            return true;
        }
    }
    return false;
}

// On false, Error holds the reason and Options may already carry the values read before the bad
// argument, so the caller should not use it. On true, Help has to be looked at first: when it is
// set, the rules at the end were not tested and the folders may be empty.
bool ParseOptions(const std::vector<std::string>& Args, TOptions& Options, std::string& Error) {
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        // Handled ahead of the known and repeated tests, so help may be asked for more than once.
        // The walk goes on afterwards, which means a bad argument further along still makes the
        // call fail.
        if (arg == "--help" || arg == "-h") {
            Options.Help = true;
            continue;
        }
        // Each option must be listed here to get past the unknown test. A name added here that
        // neither TakeFolderOption nor a branch below handles would drop into the last else and
        // have its value read as a date.
        static constexpr const char* kKnown[] = {
            "--program-dir",  "--pref-dir", "--script", "--frames-out", "--max-ms",      "--frame-ms",
            "--lang",         "--date",     "--seed",   "--trace",      "--until-state", "--dump",
            "--eager-frames", "--episode",  "--level",  "--start-only", "--autoplay"};
        bool known = false;
        for (const char* name : kKnown) known = known || arg == name;
        if (!known) {
            Error = "unknown argument \"" + arg + "\"";
            return false;
        }
        // A repeated option is an error, so there is no question of whether the first or the last
        // one wins.
        for (const std::string& earlier : seen)
            if (earlier == arg) {
                Error = arg + " is given twice";
                return false;
            }
        // Only option names get in, since the values are stepped over by the index. The tests
        // after the loop ask this list what was given.
        seen.push_back(arg);
        // The folder options are tried first. Refused stops here with the reason left in Error,
        // Taken needs nothing more, and any other result leaves the argument to the branches
        // below.
        const TFolderOption folder = TakeFolderOption(Args, i, Options.Folders, Error);
        if (folder == TFolderOption::Refused) return false;
        if (folder == TFolderOption::Taken) continue;
        // The options without a value, or with one they may go without.
        if (arg == "--eager-frames") {
            Options.EagerFrames = true;
            continue;
        }
        if (arg == "--start-only") {
            Options.StartOnly = true;
            continue;
        }
        if (arg == "--trace") {
            Options.Trace = true;
            // Without a file the trace is still switched on and TraceFile keeps what it had. The
            // index moves only when a file is taken, so in "--trace --seed 5" the seed is read as
            // the next option.
            if (HasValue(Args, i)) Options.TraceFile = Args[++i];
            continue;
        }
        // Everything from here on needs a value. Because a following option does not count as one,
        // "--script --seed 5" is reported as --script lacking its value instead of taking "--seed"
        // as a file name.
        if (!HasValue(Args, i)) {
            Error = arg + " needs a value";
            return false;
        }
        // Moves the index onto the value, so the loop's own step then goes to the next option and
        // the value is not taken for an argument.
        const std::string& value = Args[++i];
        bool ok = true;
        if (arg == "--script") {
            Options.ScriptFile = value;
        } else if (arg == "--frames-out") {
            Options.FramesOut = AsFolder(value);
        } else if (arg == "--max-ms" || arg == "--frame-ms") {
            const std::optional<std::int32_t> n = ParseInt32(value);
            // A pass must move the clock, or a run that waits for time would never end.
            ok = n && *n >= (arg == "--frame-ms" ? 1 : 0);
            // The fields are set only after the lower bound has passed: 0 for --max-ms, 1 for
            // --frame-ms. That also keeps negative numbers away from the casts to unsigned, where
            // -1 would become 4294967295.
            if (ok && arg == "--max-ms") {
                Options.HasMaxMs = true;
                Options.MaxMs = static_cast<std::uint32_t>(*n);
            }
            if (ok && arg == "--frame-ms") Options.FrameMs = static_cast<std::uint32_t>(*n);
        } else if (arg == "--episode" || arg == "--level") {
            const std::optional<std::int32_t> n = ParseInt32(value);
            // The range test applies to the episode alone: 0 and 7 are refused, 1 and 6 pass. For
            // --level any number that parses is accepted at this point.
            ok = n && (arg == "--level" || (*n >= 1 && *n <= kEpisodeCount));
            // The conditional picks the field itself, not a copy, so the assignment goes straight
            // to Episode or Level.
            if (ok) (arg == "--episode" ? Options.Episode : Options.Level) = *n;
        } else if (arg == "--autoplay") {
            ok = value == "idle" || value == "greedy";
            if (ok) Options.Autoplay = value;
        } else if (arg == "--seed") {
            const std::optional<std::uint32_t> n = ParseUInt32(value);
            ok = n.has_value();
            if (ok) Options.Seed = *n;
        } else if (arg == "--until-state") {
            ok = ParseStateName(value, Options.UntilState);
            Options.HasUntilState = ok;
        } else if (arg == "--dump") {
            std::string why;
            // This parser gives its own reason, so the function returns with it here instead of
            // falling through to the general message below.
            if (!ParseDumpTopics(value, Options.Dump, why)) {
                Error = arg + ": " + why;
                return false;
            }
        } else {
            // Of the listed options, --date is the one meant to arrive here. A failed parse leaves
            // Options.Date as it was.
            ok = ParseDateTime(value, Options.Date);
            Options.HasDate = ok;
        }
        // The shared refusal for the branches that only set ok; it quotes the option and the value
        // as they were typed.
        if (!ok) {
            Error = arg + ": \"" + value + "\" is not a valid value";
            return false;
        }
    }
    // Must come before the tests below, or --help on its own would be refused for the missing
    // folders.
    if (Options.Help) return true;
    // Asks what was typed and not what the fields hold, as a field may have the same value by
    // default as when it was given.
    const auto given = [&](const char* Name) {
        return std::find(seen.begin(), seen.end(), Name) != seen.end();
    };
    // The first test makes --episode and --level come as a pair, so the others need to ask for
    // --episode only: "--level 3" alone fails on it. --start-only and --autoplay exclude each
    // other, since the first does not play the level on.
    if (given("--episode") != given("--level") || (given("--start-only") && !given("--episode")) ||
        (given("--autoplay") && (!given("--episode") || given("--start-only")))) {
        Error = "--episode and --level go together, and --start-only or --autoplay with them";
        return false;
    }
    // One flag stands for both options, because the pair rule above has already held.
    Options.HasEpisode = given("--episode");
    // Judged by the contents of the folders, not by the list of given options, and only once the
    // whole line has been read.
    if (Options.Folders.ProgramDir.empty() || Options.Folders.PrefDir.empty()) {
        Error = "--program-dir and --pref-dir are required";
        return false;
    }
    return true;
}

}  // namespace zel::headless
