/*
 * Keeps both surfaces in main memory and presents by copying rows of the back buffer into the
 * primary. Set-up runs Open, SetMode, CreatePrimary, CreateBack, and each step after the first
 * checks what the one before it left. A present records its source and position, so that Restore
 * can repeat it after LoseDevice has blanked the screen. The RGB picture is made late: a present
 * or a loss marks it stale, and LastFrame then reads it from the primary.
 */
#include "platform/ZelDisplayHeadless.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zel {

// Negative sizes become 0. The memory is sized from the clamped members, which works because they
// are declared, and so initialised, before it.
THeadlessSurface::THeadlessSurface(const TDisplayFormat& Format, int Width, int Height)
    : format_(Format),
      width_(std::max(0, Width)),
      height_(std::max(0, Height)),
      memory_(Format, width_, height_) {}

bool THeadlessSurface::Restore() {
    ++restores_;
    return true;
}

// The rectangle is clipped to the surface first, so Left -10 and Right 50 read columns 0 to 49; a
// rectangle with nothing left gives an empty frame.
TDisplayFrame THeadlessSurface::Read(const TDisplayRect& R) const {
    const int left = std::clamp(R.Left, 0, width_), right = std::clamp(R.Right, 0, width_);
    const int top = std::clamp(R.Top, 0, height_), bottom = std::clamp(R.Bottom, 0, height_);
    if (right <= left || bottom <= top) return {};
    TDisplayLock view;
    // The view starts at the rectangle's first pixel but keeps the pitch of the whole surface, so
    // that one pitch further is the same column of the next row.
    view.Bits = const_cast<std::uint8_t*>(memory_.Bytes().data()) +
                static_cast<std::ptrdiff_t>(top) * memory_.Pitch() + left * DisplayBytesPerPixel(format_);
    view.Pitch = memory_.Pitch();
    view.Width = right - left;
    view.Height = bottom - top;
    return FrameFromLock(view, format_);
}

bool THeadlessDisplay::Open(std::string& ErrorText) {
    ErrorText.clear();
    if (options_.FailOpen) {
        ErrorText = options_.FailText;
        return false;
    }
    open_ = true;
    return true;
}

// A window takes its size and format from the desktop options and ignores the asked ones. A
// failure returns before any mode field is changed.
bool THeadlessDisplay::SetMode(IWindow* /*Window*/, bool FullScreen, int Width, int Height, int BitsPerPixel,
                               std::string& ErrorText) {
    ErrorText.clear();
    if (!open_ || options_.FailMode) {
        ErrorText = options_.FailText;
        return false;
    }
    if (FullScreen) {
        if (BitsPerPixel == 32) {
            modeFormat_ = options_.FullScreen32;
        } else if (BitsPerPixel == 16) {
            modeFormat_ = options_.FullScreen16;
        } else {
            ErrorText = "No display mode of " + std::to_string(BitsPerPixel) + " bits per pixel";
            return false;
        }
        modeWidth_ = Width;
        modeHeight_ = Height;
    } else {
        modeFormat_ = options_.DesktopFormat;
        modeWidth_ = options_.DesktopWidth;
        modeHeight_ = options_.DesktopHeight;
    }
    fullScreen_ = FullScreen;
    modeSet_ = true;
    return true;
}

bool THeadlessDisplay::CreatePrimary(std::string& ErrorText) {
    ErrorText.clear();
    if (!modeSet_ || options_.FailPrimary) {
        ErrorText = options_.FailText;
        return false;
    }
    // The frame on the old screen stays the last one presented.
    LastFrame();
    primary_ = std::make_unique<THeadlessSurface>(modeFormat_, modeWidth_, modeHeight_);
    return true;
}

bool THeadlessDisplay::CreateBack(int Width, int Height, std::string& ErrorText) {
    ErrorText.clear();
    if (!primary_ || options_.FailBack || Width <= 0 || Height <= 0) {
        ErrorText = options_.FailText;
        return false;
    }
    // The format is that of the current mode; CopyBack refuses a pair of surfaces whose formats
    // differ, since it copies raw bytes without converting.
    back_ = std::make_unique<THeadlessSurface>(modeFormat_, Width, Height);
    return true;
}

void THeadlessDisplay::CopyBack(const TDisplayRect& Source, int X, int Y) {
    if (!primary_ || !back_ || primary_->Format() != back_->Format()) return;
    // Saved before the clipping below, so that Restore repeats the present as it was asked for.
    lastSource_ = Source;
    lastX_ = X;
    lastY_ = Y;
    const int bpp = DisplayBytesPerPixel(back_->Format());
    TDisplayRect s{std::max(Source.Left, 0), std::max(Source.Top, 0), std::min(Source.Right, back_->Width()),
                   std::min(Source.Bottom, back_->Height())};
    // What is cut from the source's left or top moves the destination by as much: Source.Left -5
    // at X 10 becomes column 0 at X 15.
    X += s.Left - Source.Left;
    Y += s.Top - Source.Top;
    // A negative position skips source pixels instead: X -20 moves s.Left up by 20, and only then
    // may X become 0.
    if (X < 0) s.Left -= X, X = 0;
    if (Y < 0) s.Top -= Y, Y = 0;
    // The far edges are cut to the room left on the primary: at X 900 of 1024 columns, 124 remain.
    s.Right = std::min(s.Right, s.Left + primary_->Width() - X);
    s.Bottom = std::min(s.Bottom, s.Top + primary_->Height() - Y);
    ++presents_;
    // A frame wholly off the screen still counts as a present; its target is empty, and so is the
    // picture LastFrame gives.
    lastTarget_ = {X, Y, X + std::max(0, s.Right - s.Left), Y + std::max(0, s.Bottom - s.Top)};
    if (s.Right > s.Left && s.Bottom > s.Top) {
        const std::size_t rowBytes = static_cast<std::size_t>(s.Right - s.Left) * bpp;
        for (int j = 0; j < s.Bottom - s.Top; ++j) {
            const std::uint8_t* from = back_->Memory().data() +
                                       static_cast<std::ptrdiff_t>(s.Top + j) * back_->Pitch() + s.Left * bpp;
            std::uint8_t* to =
                primary_->Memory().data() + static_cast<std::ptrdiff_t>(Y + j) * primary_->Pitch() + X * bpp;
            std::memcpy(to, from, rowBytes);
        }
    }
    MarkFrameStale();
}

void THeadlessDisplay::MarkFrameStale() {
    frameStale_ = true;
    if (options_.EagerFrames) LastFrame();
}

// Without a primary the picture read earlier is kept. The reference is to the cached frame, whose
// content changes with the next conversion.
const TDisplayFrame& THeadlessDisplay::LastFrame() const {
    if (frameStale_) {
        frameStale_ = false;
        if (primary_) lastFrame_ = primary_->Read(lastTarget_);
    }
    return lastFrame_;
}

void THeadlessDisplay::LoseDevice() {
    if (!primary_) return;
    lost_ = true;
    std::fill(primary_->Memory().begin(), primary_->Memory().end(), std::uint8_t{0});
    MarkFrameStale();
}

bool THeadlessDisplay::Restore() {
    if (!open_ || !primary_) return false;
    // The flag is cleared before the redraw and the handler, so a handler that presents comes back
    // here and returns at once.
    if (!std::exchange(lost_, false)) return true;
    if (presents_ > 0) {
        --presents_;  // the same frame again, not a new present
        CopyBack(lastSource_, lastX_, lastY_);
    }
    TellRestored();
    return true;
}

void THeadlessDisplay::PresentBack(int X, int Y) {
    // A loss is repaired first, so the restored handler can still draw into the back buffer before
    // it is copied.
    Restore();
    if (back_) CopyBack({0, 0, back_->Width(), back_->Height()}, X, Y);
}

void THeadlessDisplay::PresentBackTo(const TDisplayRect& Source, const TDisplayRect& Target) {
    // The window shows the frame at its own size; a target of another size is cut or not filled.
    Restore();
    TDisplayRect s = Source;
    // The part can only shrink: a source 800 wide on a target of 640 shows 640 columns, and on one
    // of 1000 it still covers 800.
    s.Right = std::min(s.Right, s.Left + (Target.Right - Target.Left));
    s.Bottom = std::min(s.Bottom, s.Top + (Target.Bottom - Target.Top));
    CopyBack(s, Target.Left, Target.Top);
}

void THeadlessDisplay::Release() {
    // Read while the primary still exists, so that the last picture can be asked for after the
    // release.
    LastFrame();
    lost_ = false;
    back_.reset();
    primary_.reset();
    open_ = false;
    modeSet_ = false;
    fullScreen_ = false;
    ++releases_;
}

}  // namespace zel
