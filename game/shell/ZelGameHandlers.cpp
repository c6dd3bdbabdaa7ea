/*
 * Builds the game window's class description once, by passing one builder through a fixed table of
 * publisher functions, so that handlers spread over many source files can be reached by name.
 */
#include "game/shell/ZelGameHandlers.h"

namespace zel {

namespace {

constexpr TGameHandlerPublisher kGameHandlerPublishers[]{
    &PublishStateHandlers,     &PublishLoadingHandlers,       &PublishOptionsHandlers,
    &PublishProfileHandlers,   &PublishTitleHandlers,         &PublishFrameLoopHandlers,
    &PublishMapHandlers,       &PublishLinkButtonsHandlers,   &PublishNewBoutiqueHandlers,
    &PublishHintHandlers,      &PublishGamePlayHandlers,      &PublishGamePlayDrawHandlers,
    &PublishTitlePlayHandlers, &PublishMenuHandlers,          &PublishHighScoresHandlers,
    &PublishShopHandlers,      &PublishSelectWindowsHandlers, &PublishLevelEndHandlers,
};

}  // namespace

std::span<const TGameHandlerPublisher> GameHandlerPublishers() { return kGameHandlerPublishers; }

// The description is built on the first call, and just once even when threads race for it. Later
// calls return the same object.
const TZelClassInfo& TZelGameEngine::StaticClass() {
    static const TZelClassInfo kInfo = [] {
        TGameHandlerBuilder builder("TZelGameEngine");
        for (const TGameHandlerPublisher publish : GameHandlerPublishers()) publish(builder);
        return builder.Build();
    }();
    return kInfo;
}

}  // namespace zel
