#pragma once
// The one guard of operations that must not pass a failure on: it runs the body, catches every
// exception (of any type) and writes one line at the level given (an error, a warning, or nothing
// for the log's own writing and other places that stay silent), then returns a neutral result.
// The line is built only when a failure happened.
//
//   Guarded(Body, Line, Neutral)          error line, Neutral returned on failure
//   Guarded(Body, Line)                   error line, body without a result
//   Guarded(TGuardLevel, Body, Line, Neutral) / Guarded(TGuardLevel, Body, Line)   the level chosen
//
// Line() builds the line; a Line that takes a std::string_view is given the caught exception's
// message instead (empty for an exception that is no std::exception). A Line may also build
// several lines (a std::vector<std::string>), written in turn at the same level. A constant line
// is given as it is: Guarded(Body, "TGame.StopTimers").
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/ZelLogEngine.h"

namespace zel {

enum class TGuardLevel : unsigned char { Error, Warning, None };

// The line of a guard at level None, which is never written.
inline constexpr auto kNoLine = [] { return std::string(); };

namespace guard_detail {

// The message of the exception being handled; empty for one that is no std::exception. Called
// only inside a handler, while the exception is alive.
inline std::string_view CaughtMessage() noexcept {
    try {
        throw;
    } catch (const std::exception& Error) {
        return Error.what();
    } catch (...) {
        return {};
    }
}

inline void WriteLineAt(TGuardLevel Level, const std::string& Text) {
    if (Level == TGuardLevel::Warning)
        LogWarning(Text);
    else
        LogError(Text);
}

// Called inside the guard's handler.
template <class Line>
void WriteGuardLine(TGuardLevel Level, Line&& MakeLine) noexcept {
    if (Level == TGuardLevel::None) return;
    try {
        auto built = [&] {
            if constexpr (std::is_convertible_v<Line&, std::string_view>)
                return std::string(std::string_view(MakeLine));
            else if constexpr (std::is_invocable_v<Line&, std::string_view>)
                return MakeLine(CaughtMessage());
            else
                return MakeLine();
        }();
        if constexpr (std::is_same_v<decltype(built), std::vector<std::string>>) {
            for (const std::string& text : built) WriteLineAt(Level, text);
        } else {
            WriteLineAt(Level, built);
        }
    } catch (...) {
        // Building or writing the line failed (out of memory): the operation still returns.
    }
}

}  // namespace guard_detail

// Runs Body(); on any exception writes Line() at Level and returns Neutral.
template <class Body, class Line, class Neutral>
auto Guarded(TGuardLevel Level, Body&& Run, Line&& MakeLine, Neutral&& Fallback) -> decltype(Run()) {
    try {
        return Run();
    } catch (...) {
        guard_detail::WriteGuardLine(Level, MakeLine);
        return std::forward<Neutral>(Fallback);
    }
}

// For bodies without a result.
template <class Body, class Line>
void Guarded(TGuardLevel Level, Body&& Run, Line&& MakeLine) {
    try {
        Run();
    } catch (...) {
        guard_detail::WriteGuardLine(Level, MakeLine);
    }
}

// The error level.
template <class Body, class Line, class Neutral>
requires(!std::is_same_v<std::decay_t<Body>, TGuardLevel>) auto Guarded(Body&& Run, Line&& MakeLine,
                                                                        Neutral&& Fallback)
    -> decltype(Run()) {
    return Guarded(TGuardLevel::Error, std::forward<Body>(Run), std::forward<Line>(MakeLine),
                   std::forward<Neutral>(Fallback));
}

template <class Body, class Line>
requires(!std::is_same_v<std::decay_t<Body>, TGuardLevel>) void Guarded(Body&& Run, Line&& MakeLine) {
    Guarded(TGuardLevel::Error, std::forward<Body>(Run), std::forward<Line>(MakeLine));
}

// An engine-internal failure (a bad index, a missing object, a reference that is not there) that
// the operation's guard turns into its log line.
class EZelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The entry Index of List, checked: an index outside the list raises EZelError, which the
// operation's guard turns into its own line instead of reading past the list.
template <class TList>
auto& At(TList& List, std::int64_t Index) {
    if (Index < 0 || static_cast<std::uint64_t>(Index) >= List.size())
        throw EZelError("index " + std::to_string(Index) + " outside a list of " +
                        std::to_string(List.size()));
    return List[static_cast<std::size_t>(Index)];
}

}  // namespace zel
