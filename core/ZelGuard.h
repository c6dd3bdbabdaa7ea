#pragma once
// The one guard of operations that catch every error, log one error line and return a neutral
// result. The error line is built only when an error happened.
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "core/ZelLogEngine.h"

namespace zel {

// Runs body(); on an exception logs errorLine() as an error and returns neutral.
template <class Body, class ErrorLine, class Neutral>
auto Guarded(Body&& body, ErrorLine&& errorLine, Neutral&& neutral) -> decltype(body()) {
    try {
        return body();
    } catch (const std::exception&) {
        LogError(errorLine());
        return std::forward<Neutral>(neutral);
    }
}

// For bodies without a result.
template <class Body, class ErrorLine>
void Guarded(Body&& body, ErrorLine&& errorLine) {
    try {
        body();
    } catch (const std::exception&) {
        LogError(errorLine());
    }
}

// Raised where the original would have failed (a bad index, a missing object) so that the guard
// logs the same line.
class EZelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zel
