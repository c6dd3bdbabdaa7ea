#pragma once
// Straight-line flights of a picture: a copy of an effect whose path function is rewritten as a
// path script. The title, the podium, the demo and the photo screens fly their pictures with
// them. Neither builder reports to its caller: the instance is found afterwards by its name.
#include <cstdint>
#include <string>

#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

// The template file whose instances also zoom, from StartSize to EndSize over the flight.
inline constexpr const char* kMoveZoomTemplate = "efMoveZoom.xml";

// Flies Picture (its first 32 characters) from (FromX, FromY) to (ToX, ToY) in Duration ms as the
// instance EffectName of TemplateFile in the list ListName (made when missing), started at
// StartTick or now for -1; the instance sits at (0, 0), so the path is in screen coordinates.
void CreateMoveEffect(const TPlay& Play, const std::string& EffectName, const std::string& ListName,
                      const std::string& TemplateFile, const std::string& Picture, std::int32_t FromX,
                      std::int32_t FromY, std::int32_t ToX, std::int32_t ToY, std::int32_t Duration,
                      TTick StartTick, double StartSize, double EndSize);

// The instance sits at (X, Y) with Picture as its resource "Picture", rests there 0.4 s and then
// moves by (ToX - X, ToY - Y) in the rest of Duration.
void CreateMoveEffect2(const TPlay& Play, const std::string& EffectName, const std::string& ListName,
                       const std::string& TemplateFile, const std::string& Picture, std::int32_t X,
                       std::int32_t Y, std::int32_t ToX, std::int32_t ToY, std::int32_t Duration,
                       TTick StartTick);

}  // namespace zel
