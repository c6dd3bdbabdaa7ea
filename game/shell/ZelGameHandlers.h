#pragma once
// The publishers of the game window's handlers, one per source file that defines handlers reached
// by name. Each adds its handlers to the window's class description:
//
//     void PublishOptionsHandlers(TGameHandlerBuilder& B) {
//         B.Method("WOptions_BOk_MouseUp", &WOptionsOk)   // a callable taking TZelGameEngine&
//          .Method("WOptions_BCancel_MouseUp", &WOptionsCancel);
//     }
//
// and is listed once in kGameHandlerPublishers (ZelGameHandlers.cpp).
#include <span>

#include "game/shell/ZelGameEngine.h"

namespace zel {

void PublishStateHandlers(TGameHandlerBuilder& B);
void PublishLoadingHandlers(TGameHandlerBuilder& B);
void PublishOptionsHandlers(TGameHandlerBuilder& B);
void PublishProfileHandlers(TGameHandlerBuilder& B);
void PublishTitleHandlers(TGameHandlerBuilder& B);
void PublishFrameLoopHandlers(TGameHandlerBuilder& B);
void PublishMapHandlers(TGameHandlerBuilder& B);
void PublishLinkButtonsHandlers(TGameHandlerBuilder& B);
void PublishNewBoutiqueHandlers(TGameHandlerBuilder& B);
void PublishHintHandlers(TGameHandlerBuilder& B);
void PublishGamePlayHandlers(TGameHandlerBuilder& B);
void PublishGamePlayDrawHandlers(TGameHandlerBuilder& B);
void PublishTitlePlayHandlers(TGameHandlerBuilder& B);
void PublishMenuHandlers(TGameHandlerBuilder& B);
void PublishHighScoresHandlers(TGameHandlerBuilder& B);
void PublishShopHandlers(TGameHandlerBuilder& B);
void PublishSelectWindowsHandlers(TGameHandlerBuilder& B);
void PublishLevelEndHandlers(TGameHandlerBuilder& B);

// Every publisher, in the order their handlers are added.
std::span<const TGameHandlerPublisher> GameHandlerPublishers();

}  // namespace zel
