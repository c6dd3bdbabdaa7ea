#pragma once
// The film effects of the photo and camera screens: a rectangle, the effects shown before the
// picture is ready, when it is ready and while the action runs, with their places and times.
#include <cstdint>
#include <string>

#include "core/SFunctions.h"
#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

class TZelXMLTag;

struct TFilmEffect {
    TRect Rect{};
    std::string EffNoReady;
    TPoint EffNoReadyPos{};
    std::int32_t EffNoReadyDuration = 0;
    TTick StartTime = 0;     // set at level start
    std::int32_t State = 0;  // set at level start
    std::string EffReady;
    TPoint EffReadyPos{};
    std::string EffAction;
    TPoint EffActionPos{};
    std::string EffAction2;
    TPoint EffAction2Pos{};
    std::int32_t EffAction2Time = 0;
};

// Reads the record from Tag's attributes; an absent attribute leaves its field, an absent Tag
// changes nothing. A value that is not of its form logs "TGame.LoadFilmEffectFromTag" and leaves
// the fields read before it.
void LoadFilmEffectFromTag(const TPlay& Play, const TZelXMLTag* Tag, TFilmEffect& FilmEffect);

}  // namespace zel
