/*
 * Ties the window's lifetime to the global pointer it is looked up by; construction just stores
 * the platform and folders.
 */
#include "game/shell/ZelGameEngine.h"

#include "core/FileFolder.h"
#include "core/ZelOnlineScore.h"
#include "core/ZelPropertyHolder.h"
#include "core/ZelSound.h"
#include "core/ZelTimer.h"
#include "platform/ZelHttp.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelFontEngine.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

namespace {

TZelGameEngine* g_zelGameEngine = nullptr;

}  // namespace

TZelGameEngine* ZelGameEngine() { return g_zelGameEngine; }

TZelGameEngine::TZelGameEngine(const TGamePlatform& GivenPlatform, const TGameFolders& GivenFolders)
    : Platform(GivenPlatform), Folders(GivenFolders) {
    g_zelGameEngine = this;
}

TZelGameEngine::~TZelGameEngine() {
    // A newer window may have replaced this one, so its registration stays. Members are destroyed
    // after this, when the lookup already gives null.
    if (g_zelGameEngine == this) g_zelGameEngine = nullptr;
}

}  // namespace zel
