/*
 * Turns calendar dates into day numbers and back, and writes and reads the dotted text form of a
 * stamp. Both directions go through days counted from 1 January 1970, shifted by kDayOfEpoch so
 * that day 1 is 1 January of the year 1. Reading works on a view that small helpers shorten from
 * the front, and the first part that does not fit ends the attempt without a result. Nothing is
 * kept between calls except the default stamp, which is worked out once.
 */
#include "game/play/DateStamp.h"

#include <charconv>

namespace zel {

namespace {

constexpr std::int32_t kMsPerSecond = 1000;
constexpr std::int32_t kMsPerMinute = 60 * kMsPerSecond;
// A whole day is 86400000 ms, so any time of day fits 32 bits.
constexpr std::int32_t kMsPerHour = 60 * kMsPerMinute;
// Days from 1 January of the year 1 to 1 January 1970, plus one (day 1 is the first day).
constexpr std::int64_t kDayOfEpoch = 719163;

bool IsLeapYear(std::int64_t Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

// Month must be 1 to 12, as it indexes the table directly; DateStampFromText tests the month
// before it calls this.
std::int32_t DaysInMonth(std::int64_t Year, std::int32_t Month) {
    static constexpr std::int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month == 2 && IsLeapYear(Year) ? 29 : kDays[Month - 1];
}

// Days since 1 January 1970 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t Year, std::int64_t Month, std::int64_t Day) {
    // The year is counted from March, so the leap day falls at its end; January and February
    // belong to the year before.
    Year -= Month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down to their
    // 400-year era.
    const std::int64_t era = (Year >= 0 ? Year : Year - 399) / 400;
    const std::int64_t yearOfEra = Year - era * 400;
    // March is month 0 and February month 11. For 1 January 2009 the year is 2008 and the month
    // 10: (153 * 10 + 2) / 5 = 306 days precede it.
    const std::int64_t dayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days. 1 January 2009 gives 5 * 146097 + 3228 - 719468 = 14245.
    return era * 146097 + dayOfEra - 719468;
}

struct TCivil {
    std::int64_t Year = 0;
    std::int32_t Month = 0;
    std::int32_t Day = 0;
};

// The inverse of DaysFromCivil: 14245 gives era 5, day 3228 of the era, year 8 of it, day 306 of
// the March year and month index 10, hence 1 January 2009.
TCivil CivilFromDays(std::int64_t Days) {
    Days += 719468;
    const std::int64_t era = (Days >= 0 ? Days : Days - 146096) / 146097;
    const std::int64_t dayOfEra = Days - era * 146097;
    // The leap days passed so far are taken out before dividing by 365; otherwise the last days of
    // a year would count as the next one.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    TCivil civil;
    civil.Day = static_cast<std::int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    civil.Month = static_cast<std::int32_t>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    civil.Year = yearOfEra + era * 400 + (civil.Month <= 2 ? 1 : 0);
    return civil;
}

// 1 January 2009 becomes 14245 + 719163 = 733408.
std::int32_t DayNumber(std::int64_t Year, std::int32_t Month, std::int32_t Day) {
    return static_cast<std::int32_t>(DaysFromCivil(Year, Month, Day) + kDayOfEpoch);
}

// At least one digit, at most MaxDigits, read from the front of Text.
std::optional<std::int32_t> TakeNumber(std::string_view& Text, std::size_t MaxDigits) {
    std::size_t digits = 0;
    while (digits < Text.size() && Text[digits] >= '0' && Text[digits] <= '9') ++digits;
    // A longer run of digits is refused, not cut, so "123" is no day. Text is left as it was on
    // failure, and at most four digits cannot overflow the value.
    if (digits == 0 || digits > MaxDigits) return std::nullopt;
    std::int32_t value = 0;
    std::from_chars(Text.data(), Text.data() + digits, value);
    Text.remove_prefix(digits);
    return value;
}

bool TakeChar(std::string_view& Text, char C) {
    if (Text.empty() || Text.front() != C) return false;
    Text.remove_prefix(1);
    return true;
}

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

std::string_view Trimmed(std::string_view Text) {
    while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
    return Text;
}

// Right for 0 to 99; higher digits are dropped.
void AppendTwoDigits(std::string& Out, std::int64_t Value) {
    Out += static_cast<char>('0' + Value / 10 % 10);
    Out += static_cast<char>('0' + Value % 10);
}

}  // namespace

TDateStamp DateStampOf(const DateTime& When) {
    TDateStamp stamp;
    stamp.Date = DayNumber(When.Year, When.Month, When.Day);
    stamp.Time =
        When.Hour * kMsPerHour + When.Minute * kMsPerMinute + When.Second * kMsPerSecond + When.Millisecond;
    return stamp;
}

std::string DateStampToText(const TDateStamp& Stamp) {
    // Date 0 comes out as 31.12.0000, which DateStampFromText refuses because of its year.
    const TCivil civil = CivilFromDays(std::int64_t{Stamp.Date} - kDayOfEpoch);
    std::string text;
    AppendTwoDigits(text, civil.Day);
    text += '.';
    AppendTwoDigits(text, civil.Month);
    text += '.';
    std::string year = std::to_string(civil.Year);
    if (civil.Year >= 0 && year.size() < 4) year.insert(0, 4 - year.size(), '0');
    text += year;
    // The test is on the milliseconds: a Time of 500 still writes " 00:00:00", which reads back as
    // 0.
    if (Stamp.Time == 0) return text;
    text += ' ';
    AppendTwoDigits(text, Stamp.Time / kMsPerHour);
    text += ':';
    AppendTwoDigits(text, Stamp.Time / kMsPerMinute % 60);
    text += ':';
    AppendTwoDigits(text, Stamp.Time / kMsPerSecond % 60);
    return text;
}

std::optional<TDateStamp> DateStampFromText(std::string_view Text) {
    Text = Trimmed(Text);
    const auto day = TakeNumber(Text, 2);
    if (!day || !TakeChar(Text, '.')) return std::nullopt;
    const auto month = TakeNumber(Text, 2);
    if (!month || !TakeChar(Text, '.')) return std::nullopt;
    const auto year = TakeNumber(Text, 4);
    // The month's range is tested before DaysInMonth is asked, since that indexes its table by
    // month.
    if (!year || *year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month))
        return std::nullopt;
    TDateStamp stamp;
    stamp.Date = DayNumber(*year, *month, *day);
    if (Text.empty()) return stamp;
    // The end was trimmed above, so a blank here has a time after it; "01.01.2009x" fails.
    if (!IsBlank(Text.front())) return std::nullopt;
    while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
    const auto hours = TakeNumber(Text, 2);
    if (!hours || !TakeChar(Text, ':')) return std::nullopt;
    const auto minutes = TakeNumber(Text, 2);
    if (!minutes) return std::nullopt;
    std::int32_t seconds = 0;
    if (TakeChar(Text, ':')) {
        const auto taken = TakeNumber(Text, 2);
        if (!taken) return std::nullopt;
        seconds = *taken;
    }
    // Leftover text fails here. "5.3.2009 7:05" passes with Time 7 * 3600000 + 5 * 60000 =
    // 25500000.
    if (!Text.empty() || *hours > 23 || *minutes > 59 || seconds > 59) return std::nullopt;
    stamp.Time = *hours * kMsPerHour + *minutes * kMsPerMinute + seconds * kMsPerSecond;
    return stamp;
}

TDateStamp DefaultBonusStamp() {
    // The constant is a valid date, so the result can be taken without a test.
    static const TDateStamp kStamp = *DateStampFromText(kDefaultBonusDate);
    return kStamp;
}

bool IsEarlierDay(const TDateStamp& Stamp, const TDateStamp& Today) { return Stamp.Date < Today.Date; }

}  // namespace zel
