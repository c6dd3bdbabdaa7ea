#pragma once
// A calendar date with a time of day, as the profiles keep the day of the last title bonus: the
// day number (1 = 1 January of the year 1) and the milliseconds since midnight.
//
// Its text is always "dd.mm.yyyy hh:nn:ss", with the time left out at exactly midnight, and it is
// read in that form with or without the time, whatever the user's locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ZelClock.h"

namespace zel {

struct TDateStamp {
    std::int32_t Time = 0;  // ms since midnight
    std::int32_t Date = 0;  // day number; 0 = none
    friend bool operator==(const TDateStamp&, const TDateStamp&) = default;
};

// The text of a profile whose bonus date is empty.
inline constexpr std::string_view kDefaultBonusDate = "01.01.2009 00:00:00";
// The stamp of kDefaultBonusDate: also the bonus date of a record no profile has been read into,
// so that a record whose profile held an unreadable date still writes a date that reads back.
TDateStamp DefaultBonusStamp();

// The stamp of a local date and time (its milliseconds included).
TDateStamp DateStampOf(const DateTime& When);
// "dd.mm.yyyy hh:nn:ss"; "dd.mm.yyyy" when Time is 0. The milliseconds are not written.
std::string DateStampToText(const TDateStamp& Stamp);
// Day "." month "." year, each one or more digits (year 1 to 9999), then optionally blanks and
// hours ":" minutes [":" seconds]; blanks around the whole are ignored. None for any other text
// or a day that does not exist.
std::optional<TDateStamp> DateStampFromText(std::string_view Text);
// True when Stamp lies on a calendar day before Today's (the time of day plays no part): the test
// that arms the daily title bonus.
bool IsEarlierDay(const TDateStamp& Stamp, const TDateStamp& Today);

}  // namespace zel
