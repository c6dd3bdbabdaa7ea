/*
 * Types a laid-out caption onto the screen one character after another, once an optional picture
 * has grown to full size. Setting a caption splits the laid-out words into Chars, sizes the
 * picture box and only requests a restart, because the time is known in Tick alone. Tick sets the
 * start times, moves the box and advances LastTickTime; Draw derives its colours from these and
 * draws nothing before the first Tick. Hiding restarts the same clock, so a hidden label stays
 * active while its picture shrinks.
 */
#include "ui/ZelEffectLabel.h"

#include <algorithm>

#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "core/ZelText.h"
#include "render/ZelFont.h"

namespace zel {

const TZelClassInfo& TZelEffectLabel::StaticClass() {
    using T = TZelEffectLabel;
    // PictureOutputMode is registered with its setter because PictureDone has to follow the mode.
    // The margins and minimum sizes are bare fields, which the box size takes up at the next
    // SetCaption.
    static const TZelClassInfo kInfo =
        TZelClassBuilder<T, TZelRichLabel>("TZelEffectLabel")
            .Property("OutputDelayTime", &T::OutputDelayTime)
            .Property("CharColorStart", &T::CharColorStart)
            .Property("CharTransTime", &T::CharTransTime)
            .Property("PlaySoundDelay", &T::PlaySoundDelay)
            .Property("PlaySoundProbability", &T::PlaySoundProbability)
            .Property("PictureAutoSize", &T::PictureAutoSize)
            .Property("PictureOutputMode", &T::PictureOutputMode, &T::SetPictureOutputMode, kOutputModeNames)
            .Property("PictureOutputTime", &T::PictureOutputTime)
            .Property("AutoSizeMinWidth", &T::AutoSizeMinWidth)
            .Property("AutoSizeMinHeight", &T::AutoSizeMinHeight)
            .Property("TextShiftRight", &T::TextShiftRight)
            .Property("TextShiftBottom", &T::TextShiftBottom)
            .Creatable()
            .Build();
    return kInfo;
}

void RegisterEffectLabelClass(TZelClassReg& Registry) {
    Registry.RegisterClass(TZelEffectLabel::StaticClass());
}

void TZelEffectLabel::Assign(const TZelObject* Source) {
    TZelRichLabel::Assign(Source);
    const auto* s = dynamic_cast<const TZelEffectLabel*>(Source);
    if (!s) return;
    LinkColor = s->LinkColor;
    OutputDelayTime = s->OutputDelayTime;
    CharColorStart = s->CharColorStart;
    CharTransTime = s->CharTransTime;
    PlaySoundDelay = s->PlaySoundDelay;
    PlaySoundProbability = s->PlaySoundProbability;
    PictureAutoSize = s->PictureAutoSize;
    PictureOutputMode = s->PictureOutputMode;
    PictureOutputTime = s->PictureOutputTime;
    AutoSizeMinWidth = s->AutoSizeMinWidth;
    AutoSizeMinHeight = s->AutoSizeMinHeight;
    TextShiftRight = s->TextShiftRight;
    TextShiftBottom = s->TextShiftBottom;
    // Comes last because the box size is computed from the margins and minimum sizes copied above.
    SetCaption(Utf16ToUtf8(s->ShownCaption));
}

void TZelEffectLabel::SetVisible(bool Value) {
    TZelRichLabel::SetVisible(Value);
    // Showing arms one skip and hiding disarms it. Either way the clock restarts, which the
    // picture needs for growing as well as for shrinking.
    SkipArmed = Value;
    RestartPending = true;
}

void TZelEffectLabel::Realign() {
    TZelRichLabel::Realign();
    SetCaption(Utf16ToUtf8(ShownCaption));
}

void TZelEffectLabel::SetPictureOutputMode(TZelEffectLabelOutputMode Value) {
    PictureOutputMode = Value;
    PictureDone = Value == omNoEffect;
}

void TZelEffectLabel::MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                                std::int32_t Y) {
    // The first press after showing is used up here and does not reach the rich label. A new
    // caption clears Skipped through Restart but does not arm again; only SetVisible does.
    if (!Skipped && SkipArmed) {
        Skipped = true;
        SkipArmed = false;
        return;
    }
    TZelRichLabel::MouseDown(Sender, Button, Shift, X, Y);
}

void TZelEffectLabel::SetFontName(const std::string& Value) {
    TZelRichLabel::SetFontName(Value);
    BuildChars();
}

void TZelEffectLabel::SetCaption(const std::string& Value) {
    TZelRichLabel::SetCaption(Value);
    BuildChars();
    ComputeBoxSize();
    RestartPending = true;
}

void TZelEffectLabel::BuildChars() {
    Chars.clear();
    const TZelFont* font = Font();
    if (!font) return;
    for (const TTextBlock& word : RichBlocks) {
        // Each character starts where the previous one ended: a word at 20 with widths 7 and 5
        // puts its characters at 20 and 27. The order in Chars is also the typing order.
        std::int64_t x = word.X;
        for (const char16_t c : word.Text) {
            TLEChar ch;
            ch.Char = std::u16string(1, c);
            ch.X = ClampToInt32(x);
            ch.Y = word.Y;
            ch.Color = word.Color;
            ch.Alpha = word.Alpha;
            ch.Width = font->GetTextWidth(ch.Char);
            x += ch.Width;
            Chars.push_back(std::move(ch));
        }
    }
}

void TZelEffectLabel::ComputeBoxSize() {
    const std::int64_t right = TextShiftRight;
    AutoWidth = ClampToInt32(std::int64_t{AutoSizeMinWidth} + right);
    AutoHeight = ClampToInt32(std::int64_t{AutoSizeMinHeight} + TextShiftTop + TextShiftBottom);
    const TZelFont* font = Font();
    if (!PictureAutoSize || Chars.empty() || !font) return;
    bool severalLines = false;
    std::int64_t sum = 0;
    for (const TTextBlock& word : RichBlocks) {
        severalLines = severalLines || word.Y > RichBlocks.front().Y;
        sum += word.Width;
    }
    // A single line is as wide as its words plus margins: left 5, right 10 and words of 60 and 40
    // give 5 + 20 + 100 = 125. A minimum width of 120 raises that to 140. Wrapped text takes the
    // widget's width instead.
    std::int64_t w = severalLines ? std::int64_t{Width} + right : TextShiftLeft + 2 * right + sum;
    w = std::max<std::int64_t>(w, std::int64_t{AutoSizeMinWidth} + 2 * right);
    AutoWidth = ClampToInt32(w);
    const std::int64_t margins = std::int64_t{TextShiftTop} + TextShiftBottom;
    std::int64_t h = std::int64_t{Chars.back().Y} + font->Height + margins;
    h = std::max<std::int64_t>(h, std::int64_t{AutoSizeMinHeight} + margins);
    // Applied after the minimum, so the widget's height wins when the two conflict.
    h = std::min<std::int64_t>(h, std::int64_t{Height} + margins);
    AutoHeight = ClampToInt32(h);
}

void TZelEffectLabel::Restart(std::uint32_t Time) {
    Skipped = false;
    SkipPending = true;
    SkipTime = 0;
    LastShownChar = 0;
    StartTime = Time;
    LastTickTime = Time;
    const auto typing = static_cast<std::uint32_t>(Chars.size()) * OutputDelayTime;
    const std::uint32_t picture = PictureOutputMode == omEffect ? PictureOutputTime : 0;
    PictureDone = PictureOutputMode == omNoEffect;
    // Typing starts after the picture: 20 characters at a delay of 50, a picture time of 300 and a
    // start at 1000 give 1000 + 300 + 1000 = 2300. Tick uses this end to stop the typing sound;
    // Draw does not look at it.
    EndTime = StartTime + picture + typing;
    NextSoundTime = StartTime + picture + PlaySoundDelay;
    RestartPending = false;
}

void TZelEffectLabel::SizeBox(double Fraction) {
    std::int64_t fw = std::int64_t{Width} + TextShiftLeft, fh = std::int64_t{Height} + TextShiftTop;
    if (AutoSize == asCaption) {
        fw = AutoWidth;
        fh = AutoHeight;
    }
    BoxWidth = RoundToInt32(static_cast<double>(fw) * Fraction);
    BoxHeight = RoundToInt32(static_cast<double>(fh) * Fraction);
    // Half the full size minus half the box keeps the centre fixed: a full width of 200 at
    // fraction 0.25 gives a box 50 wide at 100 - 25 = 75.
    BoxX = ClampToInt32(fw / 2 - BoxWidth / 2);
    BoxY = ClampToInt32(fh / 2 - BoxHeight / 2);
}

void TZelEffectLabel::Tick(std::uint32_t Time) {
    Active = true;
    if (RestartPending) Restart(Time);
    const std::uint32_t pictureEnd = StartTime + PictureOutputTime;
    const double elapsed =
        PictureOutputTime ? static_cast<double>(Time - StartTime) / static_cast<double>(PictureOutputTime)
                          : 1.0;
    if (PictureOutputMode == omEffect && !PictureDone) {
        if (Time < pictureEnd) {
            SizeBox(Visible ? elapsed : 1.0 - elapsed);
        } else {
            SizeBox(Visible ? 1.0 : 0.0);
            if (!Visible) BoxX = BoxY = 0;
            PictureDone = true;
        }
    }
    // The label goes inactive only after the picture time has passed, so that Draw can still show
    // the shrinking box.
    if (!Visible && Time > pictureEnd) Active = false;
    if (Visible && PictureDone) {
        LastTickTime = Time;
        // MouseDown has no frame time, so the skip is stamped here, once per restart; the
        // remaining characters fade in from this moment.
        if (Skipped && SkipPending) {
            SkipTime = Time;
            EndTime = SkipTime + CharTransTime;
            SkipPending = false;
        }
    }
    if (Visible && Time < EndTime && PictureDone && !Skipped && Time >= NextSoundTime) {
        const double draw = RandomFloat();
        IZelInterfaceHost* host = Host();
        IZelMusic* music = host ? host->Music() : nullptr;
        if (draw <= PlaySoundProbability / 100.0 && music) music->PlayMusic(SoundMouseWheel);
        // Moves on by one delay whether or not the sound was played, so each slot gets one draw. A
        // probability of 30 plays it when the draw is at most 0.3.
        NextSoundTime += PlaySoundDelay;
    }
}

bool TZelEffectLabel::CharColour(std::size_t Index, std::int32_t& Colour) {
    const std::uint32_t base = StartTime + (PictureOutputMode == omEffect ? PictureOutputTime : 0);
    const std::uint32_t due = base + static_cast<std::uint32_t>(Index) * OutputDelayTime;
    if (due > LastTickTime && !Skipped) return false;
    // For a character not yet due this unsigned difference wraps around. It is replaced below for
    // those after LastShownChar, which fade together from SkipTime, while characters already shown
    // keep their own age.
    std::uint32_t age = LastTickTime - due;
    if (!Skipped)
        LastShownChar = static_cast<std::int32_t>(Index);
    else if (static_cast<std::int64_t>(Index) > LastShownChar)
        age = LastTickTime - SkipTime;
    const std::int32_t own = Chars[Index].Color;
    if (age > CharTransTime) {
        Colour = own;
        return true;
    }
    // The start colour's share falls from 1 to 0 over CharTransTime: at age 50 of 200 it is 0.75,
    // so a channel going from 200 to 100 stands at 175. A zero CharTransTime gives the character's
    // own colour without dividing.
    const double t = CharTransTime ? static_cast<double>(CharTransTime - age) / CharTransTime : 0.0;
    std::int32_t blended = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double o = (own >> shift) & 0xFF, s = (CharColorStart >> shift) & 0xFF;
        blended |= (RoundToInt32(o * (1 - t) + s * t) & 0xFF) << shift;
    }
    Colour = blended;
    return true;
}

void TZelEffectLabel::Draw(const std::string& Target) {
    if (!Active) return;
    IZelGraphic* graphic = Graphic();
    const std::int64_t px = std::int64_t{ScreenX} + PictureOffsetX,
                       py = std::int64_t{ScreenY} + PictureOffsetY;
    if (graphic && !Picture.empty()) {
        if (!PictureAutoSize)
            graphic->Draw(Picture, ClampToInt32(px), ClampToInt32(py), Target, PictureAlpha, nullptr, 0, 0);
        else if (PictureOutputMode == omEffect)
            graphic->DrawCorners(Picture, ClampToInt32(px + BoxX), ClampToInt32(py + BoxY), BoxWidth,
                                 BoxHeight, Target, PictureAlpha, 0, 0);
        else if (Visible)
            graphic->DrawCorners(Picture, ClampToInt32(px), ClampToInt32(py), AutoWidth, AutoHeight, Target,
                                 PictureAlpha, 0, 0);
    }
    TZelFont* font = FontForDrawing();
    if (!font || Chars.empty() || !Visible || !PictureDone) return;
    const std::int64_t left = std::int64_t{ScreenX} + TextShiftLeft;
    const std::int64_t top = std::int64_t{ScreenY} + TextShiftTop + LayoutOffset();
    for (std::size_t i = 0; i < Chars.size(); ++i) {
        std::int32_t colour = 0;
        // Due times do not decrease along Chars, so the first character that is not due ends the
        // text.
        if (!CharColour(i, colour)) break;
        font->DrawText(ClampToInt32(left + Chars[i].X), ClampToInt32(top + Chars[i].Y),
                       static_cast<std::uint32_t>(colour), Alpha, Chars[i].Char, Target, 0, 255, 0);
    }
}

}  // namespace zel
