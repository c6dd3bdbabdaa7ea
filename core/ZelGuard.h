#pragma once
// The one guard of operations that must not pass a failure on: it runs the body, catches every
// exception (of any type) and writes one line at the level given (an error, a warning, or nothing
// for the log's own writing and other places that stay silent), then returns a neutral result.
// The line is built only when a failure happened.
//
//   Guarded(Body, Line, Neutral)          error line, Neutral returned on failure
//   Guarded(Body, Line)                   error line, body without a result
//   Guarded(TGuardLevel, Body, Line, Neutral) / Guarded(TGuardLevel, Body, Line)   the level chosen
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "core/ZelLogEngine.h"

namespace zel {

enum class TGuardLevel : unsigned char { Error, Warning, None };

// The line of a guard at level None, which is never written.
inline constexpr auto kNoLine = [] { return std::string(); };

namespace guard_detail {

template <class Line>
void WriteGuardLine(TGuardLevel Level, Line&& MakeLine) noexcept {
    if (Level == TGuardLevel::None) return;
    try {
        if (Level == TGuardLevel::Warning)
            LogWarning(MakeLine());
        else
            LogError(MakeLine());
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

}  // namespace zel
