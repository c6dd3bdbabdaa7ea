/*
 * Fits a rich label's box to its caption and takes it down once its time is up. SetWidth records
 * the limit that SetCaption starts from at each new text, so a narrowed box can widen again.
 * SetVisible stamps the host's tick, TickSecondPass compares against that stamp, and Draw puts the
 * rectangle under the label's own drawing.
 */
#include "ui/ZelHint.h"

#include "core/ZelNumbers.h"
#include "render/ZelFont.h"

namespace zel {

const TZelClassInfo& TZelHint::StaticClass() {
    using T = TZelHint;
    static const TZelClassInfo kInfo = TZelClassBuilder<T, TZelRichLabel>("TZelHint")
                                           .Property("ShowTime", &T::ShowTime)
                                           .Property("BackGroundColor", &T::BackGroundColor)
                                           .Property("BackGroundAlpha", &T::BackGroundAlpha)
                                           .Creatable()
                                           .Build();
    return kInfo;
}

void RegisterHintClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelHint::StaticClass()); }

std::uint32_t TZelHint::Now() const {
    IZelInterfaceHost* host = Host();
    return host ? host->TickCount() : 0;
}

void TZelHint::SetLeft(std::int32_t Value) {
    Left = Value;
    UpdateScreenPosition();
}

void TZelHint::SetTop(std::int32_t Value) {
    Top = Value;
    UpdateScreenPosition();
}

void TZelHint::SetWidth(std::int32_t Value) {
    TZelRichLabel::SetWidth(Value);
    // Takes Width as the base class left it, not Value itself.
    MaxWidth = Width;
}

void TZelHint::SetPicture(const std::string& Value) { TZelRichLabel::SetPicture(Value); }

void TZelHint::SetVisible(bool Value) {
    if (Value) ShownAt = Now();
    TZelRichLabel::SetVisible(Value);
}

void TZelHint::SetCaption(const std::string& Value) {
    // Undoes the narrowing for the previous caption before the new layout: with MaxWidth 300, a
    // text 80 wide leaves Width at 80, and the next one starts from 300 again.
    Width = MaxWidth;
    TZelRichLabel::SetCaption(Value);
    const TZelFont* font = Font();
    if (RichBlocks.empty() || !font || !Picture.empty()) return;
    const std::int32_t w = font->GetTextWidth(ShownCaption);
    if (w > 0 && w < MaxWidth) Width = w;
    if (w > MaxWidth) Width = MaxWidth;
    // The last block's Y plus one font height: Y 40, shift 2 and height 16 give 58.
    Height = ClampToInt32(std::int64_t{RichBlocks.back().Y} + TextShiftTop + font->Height);
}

void TZelHint::TickSecondPass(std::uint32_t) {
    if (Visible && Now() >= ShownAt + ShowTime) SetVisible(false);
}

void TZelHint::Draw(const std::string& Target) {
    if (Picture.empty())
        if (IZelGraphic* graphic = Graphic()) {
            // A hint at (100, 50) sized 80 by 20 fills from (84, 40) to (196, 80).
            const TRect box{ClampToInt32(std::int64_t{ScreenX} - 16),
                            ClampToInt32(std::int64_t{ScreenY} - 10),
                            ClampToInt32(std::int64_t{ScreenX} + Width + 16),
                            ClampToInt32(std::int64_t{ScreenY} + Height + 10)};
            graphic->DrawRect(box, true, Target, static_cast<std::uint32_t>(BackGroundColor),
                              BackGroundAlpha);
        }
    TZelRichLabel::Draw(Target);
}

}  // namespace zel
