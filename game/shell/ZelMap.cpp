// The map of boutiques: its Play button.
#include "game/shell/ZelMap.h"

#include "game/play/GameEpisode.h"
#include "game/play/progress/GameMapPlay.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"

namespace zel {

// The result of PlayFromMap is handed on for callers other than the button.
bool PlayBoutiqueFromMap(TZelGameEngine& E) { return PlayFromMap(E.Play(), E.ProgramFolder + kLevelsFolder); }

namespace {

// A handler returns nothing, so whether the level was loaded is dropped here.
void WMap_BPlay_MouseUp(TZelGameEngine& E) { PlayBoutiqueFromMap(E); }

}  // namespace

void PublishMapHandlers(TGameHandlerBuilder& B) { B.Method("WMap_BPlay_MouseUp", &WMap_BPlay_MouseUp); }

}  // namespace zel
