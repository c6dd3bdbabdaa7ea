#pragma once
// The small indicators over the shop floor and the title's clothes strip: the level clock's
// picture, the package row with the VIP hearts of a mini-game, the VIP level's timed pictures, and
// the strip of ten clothes pictures that scrolls under the title picture.
#include <string>

#include "game/play/Play.h"

namespace zel {

// The strip box of the title screen: pieces are drawn at their X, Y plus its top-left corner, and
// only those whose X is within its visible width.
inline constexpr std::int32_t kTitleStripLeft = 180;
inline constexpr std::int32_t kTitleStripTop = 500;
inline constexpr std::int32_t kTitleStripVisible = 370;
inline constexpr std::int32_t kTitleStripPieces = 10;
// The strip moves one pixel per this many ms.
inline constexpr std::int32_t kTitleStripStepMs = 30;

// Sets the level clock's picture ("Clock1.png" to "Clock12.png" on "WGame_TFStandart_LClock") from
// the time left of the day; draws nothing. The last picture shows only once the shop has closed.
void DrawProgress(const TPlay& Play);
// The stack of discount coupons in hand at the cash desk, those still flying to it left out, and
// its hint while a customer in the shop could take one; the top coupon is lit under the mouse.
void DrawDiscount(const TPlay& Play, const std::string& Surface);
// The mini-game's package row (the last PaketsShaded shaded) and the hearts of the customer at the
// head of the VIP queue, the current heart filled from below by its patience tenths.
void DrawPakets(const TPlay& Play, const std::string& Surface);
// The timed pictures whose window holds now (From included, To not).
void DrawAddPicture(const TPlay& Play, const std::string& Surface);
// Builds the title strip: the ten pieces side by side 10 px apart standing on the box's bottom
// edge, the piece of today's bonus drawn at random, the strip's and the role carousel's clocks.
void GenerateTitleEff(const TPlay& Play);
// Moves the strip one pixel left per whole 30 ms since it last moved (the rest is dropped), wraps
// the pieces that left on the left to the right end, and draws the pieces in the box, the one
// leaving on the left and the one entering on the right fading.
void DrawTitleClothes(const TPlay& Play, const std::string& Surface);

}  // namespace zel
