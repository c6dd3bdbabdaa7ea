#pragma once
// The counting labels of the result windows: a label's number counts up from one value to
// another over a time, with a tick sound and a shaking label while it changes. The frame loop
// advances them once a pass with the frame's tick.
#include <cstdint>
#include <string>

#include "core/SFunctions.h"
#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

// Minutes ":" seconds of a millisecond count, the seconds in two digits: 61000 gives "1:01".
std::string TimeToMinSec(std::int32_t Ms);

// Starts a counter on the label Name (it must exist: else "AddTickElement not found <Name>" and
// nothing). A counter from a value to the same shows it at once, without sounds. ShowObjects are
// interface objects (by index) made visible when the counting starts; AsTime shows the time left
// (ToValue - Value ms) as minutes and seconds instead of the number.
void AddTickElement(const TPlay& Play, const std::string& Name, std::int32_t FromValue, std::int32_t ToValue,
                    std::int32_t Duration, TTick StartTick, std::int32_t Interval, const std::string& Prefix,
                    const std::string& TickSound, const std::string& EndSound,
                    const TIntegers& ShowObjects = {}, bool AsTime = false);
// Advances every running counter whose start lies before Now and writes its caption.
void TickInterfaceElement(const TPlay& Play, TTick Now);
// Makes every counter end on its last number at the next advance, without sounds. The list keeps
// its entries: a counter added later counts as usual.
void StopTickInterfaceElement(const TPlay& Play);

}  // namespace zel
