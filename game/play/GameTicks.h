#pragma once
// The arithmetic of ticks: signed 32-bit milliseconds of the system tick counter, which wraps.
// Sums and differences are taken modulo 2^32, so that a span across the wrap keeps its length; a
// stamp is armed when above 0 (0 or below means none).
#include <cstdint>

#include "game/play/GameConstants.h"

namespace zel {

// Tick + Ms, wrapping.
constexpr TTick AddTicks(TTick Tick, std::int32_t Ms) {
    return static_cast<TTick>(static_cast<std::uint32_t>(Tick) + static_cast<std::uint32_t>(Ms));
}

// Later - Earlier as a signed span, wrapping.
constexpr std::int32_t TickDiff(TTick Later, TTick Earlier) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Later) - static_cast<std::uint32_t>(Earlier));
}

constexpr bool Armed(TTick Stamp) { return Stamp > 0; }

// Stamp + Span lies before Now.
constexpr bool Passed(TTick Stamp, std::int32_t Span, TTick Now) {
    return TickDiff(Now, AddTicks(Stamp, Span)) > 0;
}

// Moves the stamp on by Span whatever its value.
constexpr void ShiftTick(TTick& Stamp, std::int32_t Span) { Stamp = AddTicks(Stamp, Span); }

// Moves the stamp on by Span when it is armed.
constexpr void ShiftIfArmed(TTick& Stamp, std::int32_t Span) {
    if (Armed(Stamp)) ShiftTick(Stamp, Span);
}

}  // namespace zel
