// The film effects' reader.
#include "game/play/choice/GameFilmEffect.h"

#include "core/ZelGuard.h"
#include "core/ZelParser.h"
#include "game/play/GameDataFiles.h"

namespace zel {

// Copies one XML tag's attributes into a film-effect record, each into the field of the same name;
// StartTime and State are not read here.
void LoadFilmEffectFromTag(const TPlay& /*Play*/, const TZelXMLTag* Tag, TFilmEffect& FilmEffect) {
    if (!Tag) return;
    Guarded(
        [&] {
            TFilmEffect& f = FilmEffect;
            // The reading order decides what survives a malformed value: a bad EffReadyPos leaves
            // Rect to EffReady already overwritten, while EffActionPos and the later fields keep
            // their old contents.
            ReadAttribute(*Tag, "Rect", f.Rect);
            ReadAttribute(*Tag, "EffNoReady", f.EffNoReady);
            ReadAttribute(*Tag, "EffNoReadyPos", f.EffNoReadyPos);
            ReadAttribute(*Tag, "EffReady", f.EffReady);
            ReadAttribute(*Tag, "EffReadyPos", f.EffReadyPos);
            ReadAttribute(*Tag, "EffAction", f.EffAction);
            ReadAttribute(*Tag, "EffActionPos", f.EffActionPos);
            ReadAttribute(*Tag, "EffNoReadyDuration", f.EffNoReadyDuration);
            ReadAttribute(*Tag, "EffAction2", f.EffAction2);
            ReadAttribute(*Tag, "EffAction2Pos", f.EffAction2Pos);
            ReadAttribute(*Tag, "EffAction2Time", f.EffAction2Time);
        },
        "TGame.LoadFilmEffectFromTag");
}

}  // namespace zel
