#include "game/shell/ZelGameHandlers.h"

#include <array>

namespace zel {

namespace {

constexpr std::array<TGameHandlerPublisher, 8> kGameHandlerPublishers{
    &PublishStateHandlers, &PublishLoadingHandlers,   &PublishOptionsHandlers, &PublishProfileHandlers,
    &PublishTitleHandlers, &PublishFrameLoopHandlers, &PublishMapHandlers,     &PublishHintHandlers,
};

}  // namespace

std::span<const TGameHandlerPublisher> GameHandlerPublishers() { return kGameHandlerPublishers; }

const TZelClassInfo& TZelGameEngine::StaticClass() {
    static const TZelClassInfo kInfo = [] {
        TGameHandlerBuilder builder("TZelGameEngine");
        for (const TGameHandlerPublisher publish : GameHandlerPublishers()) publish(builder);
        return builder.Build();
    }();
    return kInfo;
}

}  // namespace zel
