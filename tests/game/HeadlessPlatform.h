#pragma once
// The headless platform of the tests that start the game window in the test, each backend kept
// here.
#include <memory>
#include <utility>

#include "game/shell/ZelGameEngine.h"
#include "platform/ZelAudio.h"
#include "platform/ZelAudioSilent.h"
#include "platform/ZelClipboard.h"
#include "platform/ZelClock.h"
#include "platform/ZelDisplayHeadless.h"
#include "platform/ZelGameSystem.h"
#include "platform/ZelHttpFake.h"
#include "platform/ZelWindowHeadless.h"

namespace zel::testing {

struct THeadless {
    THeadlessWindow Window;
    THeadlessDisplay Display;
    std::unique_ptr<IZelAudio> Audio = CreateSilentAudio(Clock());
    TMemoryClipboard Clipboard;
    THeadlessGameSystem System;
    TFakeHttpTransport Http;

    explicit THeadless(THeadlessDisplayOptions Options = {}) : Display(std::move(Options)) {}
    TGamePlatform Platform() { return {&Window, &Display, Audio.get(), &Clipboard, &System, &Http}; }
};

}  // namespace zel::testing
