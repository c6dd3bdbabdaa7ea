/*
 * Turns 24-bit RGB pictures into the pixel format of a display, clips them to the target and shows
 * the result in a window or full screen. InitDirectDraw opens the display and obtains the primary
 * and back surfaces. The member AnalyzePixelFormat must run after it, because the copies take
 * depth and shifts from the fields it fills, and with the initial depth of 0 they write nothing. A
 * draw by name then goes through the surface look-up, the clipping and CopyPixelsToDDraw, and
 * DDrawBackToPrimary presents the back buffer. GlobalDirectDraw marks a display that still has to
 * be released.
 */
#include "render/ZelDirectDraw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "platform/ZelFiles.h"
#include "render/ZelBlits.h"
#include "render/ZelFastConvert.h"
#include "render/ZelOverlayFont.h"
#include "render/ZelPngCodec.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

namespace {

// Position of the lowest set bit among bits 0..Last; 0 when none is set there.
std::int32_t LowestSetBit(std::uint32_t Mask, int Last) {
    // The walk goes upwards, so the first hit is the shift: 0x07E0 gives 5. With Last = 14 a mask
    // of only 0x8000 gives 0, the same as an empty mask.
    for (int i = 0; i <= Last; ++i) {
        if ((Mask >> i) & 1u) return i;
    }
    return 0;
}

// A channel byte cut to its bit count; a count above 8 leaves nothing of the byte.
std::uint32_t CutChannel(std::uint8_t Value, std::uint8_t Bits) {
    // Keeps the high bits: 255 at 5 bits is 255 >> 3 = 31. The sign is tested because shifting by
    // a negative count is undefined.
    const int drop = 8 - Bits;
    return drop >= 0 ? static_cast<std::uint32_t>(Value >> drop) : 0u;
}

const std::string kInitFailed = "TZelSurfaceEngine.InitDirectDraw - Failed : ";

}  // namespace

TDDPixelFormat DDPixelFormatFrom(const TDisplayFormat& Format) {
    TDDPixelFormat f;
    f.Flags = kPixelFormatRGB;
    f.RGBBitCount = static_cast<std::uint32_t>(std::max(0, Format.BitsPerPixel));
    f.RBitMask = Format.RedMask;
    f.GBitMask = Format.GreenMask;
    f.BBitMask = Format.BlueMask;
    f.RGBAlphaBitMask = Format.AlphaMask;
    return f;
}

TZelChannelLayout AnalyzePixelFormat(const TDDPixelFormat& Format) {
    TZelChannelLayout l;
    if (Format.RGBBitCount == 16) {
        // Masks 0xF800, 0x07E0 and 0x001F give the shifts 11, 5 and 0 and the bit counts 5, 6 and
        // 5, hence the name "B5G6R5".
        l.RShift = LowestSetBit(Format.RBitMask, 14);
        l.GShift = LowestSetBit(Format.GBitMask, 14);
        l.BShift = LowestSetBit(Format.BBitMask, 14);
        l.RBits = static_cast<std::uint8_t>(std::popcount(Format.RBitMask & 0xFFFFu));
        l.GBits = static_cast<std::uint8_t>(std::popcount(Format.GBitMask & 0xFFFFu));
        l.BBits = static_cast<std::uint8_t>(std::popcount(Format.BBitMask & 0xFFFFu));
    } else {
        l.RShift = LowestSetBit(Format.RBitMask, 30);
        l.GShift = LowestSetBit(Format.GBitMask, 30);
        l.BShift = LowestSetBit(Format.BBitMask, 30);
        l.RBits = l.GBits = l.BBits = 8;
    }
    struct TChannel {
        char Letter;
        std::int32_t Shift;
        std::uint8_t Bits;
    };
    std::array<TChannel, 3> channels{
        {{'R', l.RShift, l.RBits}, {'G', l.GShift, l.GBits}, {'B', l.BShift, l.BBits}}};
    // Equal shifts keep the order red, green, blue, so a 32-bit format with empty masks is named
    // "R8G8B8" and does not take the "B8G8R8" path.
    std::stable_sort(channels.begin(), channels.end(),
                     [](const TChannel& Left, const TChannel& Right) { return Left.Shift < Right.Shift; });
    for (const TChannel& c : channels) {
        l.FormatName += c.Letter;
        l.FormatName += std::to_string(c.Bits).front();
    }
    return l;
}

std::uint32_t DDrawPixelValue(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue,
                              std::uint32_t BitsPerPixel, const TZelChannelLayout& Layout) {
    if (BitsPerPixel == 16) {
        // When the masks do not overlap the channels land in separate bits, so the sum acts as an
        // OR. With 5-6-5 bits, (255, 128, 0) is (31 << 11) + (32 << 5) + 0 = 0xFC00.
        return ((CutChannel(Red, Layout.RBits) << Layout.RShift) +
                (CutChannel(Green, Layout.GBits) << Layout.GShift) +
                (CutChannel(Blue, Layout.BBits) << Layout.BShift)) &
               0xFFFFu;
    }
    if (Layout.FormatName == "B8G8R8") {
        return (static_cast<std::uint32_t>(Red) << 16) | (static_cast<std::uint32_t>(Green) << 8) | Blue;
    }
    return (static_cast<std::uint32_t>(Red) << Layout.RShift) +
           (static_cast<std::uint32_t>(Green) << Layout.GShift) +
           (static_cast<std::uint32_t>(Blue) << Layout.BShift);
}

bool ClipToDDrawTarget(int SurfaceWidth, int SurfaceHeight, const TRect* SrcRect, int& X, int& Y,
                       int TargetWidth, int TargetHeight, TRect& R) {
    // Sums in 64 bits: positions far outside the target must not overflow.
    std::int64_t left = 0, top = 0, right = SurfaceWidth, bottom = SurfaceHeight;
    if (SrcRect) {
        left = std::max<std::int64_t>(SrcRect->Left, 0);
        top = std::max<std::int64_t>(SrcRect->Top, 0);
        right = std::min<std::int64_t>(SrcRect->Right, SurfaceWidth);
        bottom = std::min<std::int64_t>(SrcRect->Bottom, SurfaceHeight);
    }
    std::int64_t x = X, y = Y;
    // A negative position skips the source columns or rows that fall before the target: X = -20
    // with a picture 100 pixels wide gives left = 20 and x = 0, which leaves 80 columns.
    if (x < 0) {
        left -= x;
        x = 0;
    }
    if (y < 0) {
        top -= y;
        y = 0;
    }
    if (right < left || bottom < top) return false;
    // Cuts what would run past the far edge: 100 columns at x = 750 on a target of 800 give right
    // = 50, for target columns 750 to 799. When the last column just fits, the + 1 makes the
    // branch run too, but it computes the same right again.
    if ((right - left) + x + 1 > TargetWidth) right = TargetWidth + left - x;
    if ((bottom - top) + y + 1 > TargetHeight) bottom = TargetHeight + top - y;
    if (right < left || bottom < top) return false;
    R = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    X = static_cast<int>(x);
    Y = static_cast<int>(y);
    return true;
}

void CopyPixelsToDDraw(const TZelRGBView& Src, const TDisplayLock& Target, std::uint32_t BitsPerPixel,
                       const TZelChannelLayout& Layout, int X, int Y, const TRect& R) {
    if (BitsPerPixel != 16 && BitsPerPixel != 32) return;
    if (!Src.Pixels || !Target.Bits || X < 0 || Y < 0 || R.Left < 0 || R.Top < 0) return;
    // Never outside either picture, whatever the caller clipped.
    const int w = std::min({R.Right - R.Left, Src.Width - R.Left, Target.Width - X});
    const int h = std::min({R.Bottom - R.Top, Src.Height - R.Top, Target.Height - Y});
    // An empty rectangle ends here as well: ClipToDDrawTarget rejects inverted ones but lets one
    // of zero width or height through.
    if (w <= 0 || h <= 0) return;
    // Settled once per call, so that this layout needs no name comparison for each pixel as in
    // DDrawPixelValue.
    const bool fast = BitsPerPixel == 32 && Layout.FormatName == "B8G8R8";
    for (int j = 0; j < h; ++j) {
        const std::uint8_t* s =
            Src.Pixels +
            (static_cast<std::size_t>(R.Top + j) * static_cast<std::size_t>(Src.Width) + R.Left) * 3;
        // Rows are Pitch bytes apart, which may be more than the width times the pixel size, so
        // each row address is taken afresh from Bits.
        std::uint8_t* d = Target.Bits + static_cast<std::ptrdiff_t>(Y + j) * Target.Pitch;
        if (BitsPerPixel == 16) {
            d += static_cast<std::ptrdiff_t>(X) * 2;
            // The processor's byte shuffles take the first pixels of the row.
            const int done = static_cast<int>(FastRGBTo16(s, d, static_cast<std::size_t>(w), Layout));
            s += static_cast<std::ptrdiff_t>(done) * 3;
            d += static_cast<std::ptrdiff_t>(done) * 2;
            // Finishes the row from pixel done on; with done = 0 this loop converts the whole row.
            // memcpy stores the value without needing d to be aligned.
            for (int i = done; i < w; ++i, s += 3, d += 2) {
                const auto v = static_cast<std::uint16_t>(DDrawPixelValue(s[0], s[1], s[2], 16, Layout));
                std::memcpy(d, &v, 2);
            }
        } else if (fast) {
            d += static_cast<std::ptrdiff_t>(X) * 4;
            // The processor's byte shuffles take the first pixels of the row.
            const int done = static_cast<int>(FastRGBToXRGB(s, d, static_cast<std::size_t>(w)));
            s += static_cast<std::ptrdiff_t>(done) * 3;
            d += static_cast<std::ptrdiff_t>(done) * 4;
            for (int i = done; i < w; ++i, s += 3, d += 4) {
                // The same value DDrawPixelValue gives for this name: bytes 0x12, 0x34, 0x56
                // become 0x00123456, with the top byte 0.
                const std::uint32_t v =
                    (static_cast<std::uint32_t>(s[0]) << 16) | (static_cast<std::uint32_t>(s[1]) << 8) | s[2];
                std::memcpy(d, &v, 4);
            }
        } else {
            d += static_cast<std::ptrdiff_t>(X) * 4;
            for (int i = 0; i < w; ++i, s += 3, d += 4) {
                const std::uint32_t v = DDrawPixelValue(s[0], s[1], s[2], 32, Layout);
                std::memcpy(d, &v, 4);
            }
        }
    }
}

bool WriteFrameAsPNG(const TDisplayFrame& Frame, const std::string& FileName) {
    // The byte count must match the size exactly, 921600 for 640 x 480, and is computed in size_t
    // so that large sizes do not overflow an int.
    if (Frame.Width <= 0 || Frame.Height <= 0 ||
        Frame.Pixels.size() !=
            static_cast<std::size_t>(Frame.Width) * static_cast<std::size_t>(Frame.Height) * 3) {
        return false;
    }
    TRgbPicture picture;
    picture.Width = Frame.Width;
    picture.Height = Frame.Height;
    picture.Rgb = Frame.Pixels;
    std::vector<std::uint8_t> png;
    if (!EncodePng(picture, nullptr, png)) return false;
    // The lambda has no false of its own: a write that throws comes back as the fallback false in
    // the last argument.
    return Guarded(
        TGuardLevel::None,
        [&] {
            AtomicWriteFile(FileName,
                            std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
            return true;
        },
        kNoLine, false);
}

TZelDirectDraw::~TZelDirectDraw() {
    // GlobalDirectDraw is null before a successful Open and after DDrawRelease, so nothing is
    // released twice; a set-up that failed halfway is released here.
    if (GlobalDirectDraw) GlobalDirectDraw->Release();
}

bool TZelDirectDraw::InitDirectDraw(IWindow* Handle, int Width, int Height, int BitsPerPixel, int FullScreen,
                                    std::string& ErrorText) {
    ErrorText.clear();
    return Guarded(
        [&] {
            return FullScreen == 1 ? InitFullScreen(Handle, Width, Height, BitsPerPixel, ErrorText)
                                   : InitWindowed(Handle, ErrorText);
        },
        [] { return std::string("TZelSurfaceEngine.InitDirectDraw - Failed"); }, false);
}

bool TZelDirectDraw::InitFullScreen(IWindow* Handle, int Width, int Height, int BitsPerPixel,
                                    std::string& ErrorText) {
    const auto fail = [&](const std::string& Reason) {
        LogError(kInitFailed + Reason);
        ErrorText = Reason;
        return false;
    };
    std::string text;
    if (!display_.Open(text)) return fail(text);
    // Set straight after Open, before the steps that can still fail: a failed set-up does not
    // release the display itself but leaves that to DDrawRelease or the destructor.
    GlobalDirectDraw = &display_;
    if (!display_.SetMode(Handle, true, Width, Height, BitsPerPixel, text)) return fail(text);
    if (!display_.CreatePrimary(text)) return fail(text);
    Primary = display_.Primary();
    // Without a back buffer nothing could ever be shown: the set-up fails, so that the caller
    // can try another depth or end in order.
    if (!display_.CreateBack(Width, Height, text)) return fail(text);
    Back = display_.Back();
    LogHint("TZelSurfaceEngine.InitDirectDraw for full screen - Done");
    return true;
}

bool TZelDirectDraw::InitWindowed(IWindow* Handle, std::string& ErrorText) {
    std::string text;
    if (!display_.Open(text)) {
        LogError("TZelSurfaceEngine.InitDirectDraw - Direct Draw Create Failed");
        return false;
    }
    GlobalDirectDraw = &display_;
    if (!display_.SetMode(Handle, false, BackWidth, BackHeight, 0, text)) {
        LogError("TZelSurfaceEngine.InitDirectDraw - Set Cooperative Level Failed");
        return false;
    }
    // Caught by the Guarded call in InitDirectDraw, which then returns false with ErrorText still
    // empty.
    if (!Handle) throw EZelError("no window");
    // DDrawBackToPrimary maps the back buffer onto WindowRect in windowed mode, so the rectangle
    // must be known before the first frame is shown.
    UpdateWindowRect(Handle, 0);
    const auto fail = [&](const std::string& Reason) {
        LogError(kInitFailed + Reason);
        ErrorText = Reason;
        return false;
    };
    if (!display_.CreatePrimary(text)) return fail(text);
    Primary = display_.Primary();
    if (!display_.CreateBack(BackWidth, BackHeight, text)) return fail(text);
    Back = display_.Back();
    LogHint("TZelSurfaceEngine.InitDirectDraw for windowed mode - Done");
    return true;
}

TZelChannelLayout TZelDirectDraw::Layout() const {
    return TZelChannelLayout{RShift, GShift, BShift, RBits, GBits, BBits, FormatName};
}

void TZelDirectDraw::AnalyzePixelFormat() {
    if (!Primary) return;
    PixelFormat = DDPixelFormatFrom(Primary->Format());
    // The zel:: is needed: the member of the same name hides the free function here.
    const TZelChannelLayout l = zel::AnalyzePixelFormat(PixelFormat);
    RShift = l.RShift;
    GShift = l.GShift;
    BShift = l.BShift;
    RBits = l.RBits;
    GBits = l.GBits;
    BBits = l.BBits;
    FormatName = l.FormatName;
}

void TZelDirectDraw::DrawToDDrawBack(const std::string& Name, int X, int Y, const TRect* SrcRect) {
    Guarded([&] { DrawToDDrawSurface(Name, Back, X, Y, SrcRect); },
            [&] { return "TZelSurfaceEngine.DrawToDDrawBack (" + Name + ")"; });
}

void TZelDirectDraw::DrawToDDrawSurface(const std::string& Name, IDisplaySurface* Target, int X, int Y,
                                        const TRect* SrcRect) {
    if (!Target) return;
    const TZelSurface* surface = FindOrWarn(engine_, "DrawToDDrawSurface", Name, ",...");
    if (!surface) return;
    DrawPixelsToDDrawSurface({surface->Pixels.data(), surface->Width, surface->Height}, Target, X, Y,
                             SrcRect);
}

void TZelDirectDraw::DrawPixelsToDDrawSurface(const TZelRGBView& Src, IDisplaySurface* Target, int X, int Y,
                                              const TRect* SrcRect) {
    if (!Target) return;
    TDisplayLock lock;
    if (!Target->Lock(lock)) return;
    // This lock only supplies the target's size. It is given back at once because
    // CopySurfaceToDDraw locks the target again; from here on only Width and Height of lock may be
    // used, not Bits.
    Target->Unlock();
    TRect r;
    if (!ClipToDDrawTarget(Src.Width, Src.Height, SrcRect, X, Y, lock.Width, lock.Height, r)) return;
    CopySurfaceToDDraw(Src, Target, X, Y, r);
}

void TZelDirectDraw::CopySurfaceToDDraw(const TZelSurface& Surface, IDisplaySurface* Target, int X, int Y,
                                        const TRect& R) {
    CopySurfaceToDDraw({Surface.Pixels.data(), Surface.Width, Surface.Height}, Target, X, Y, R);
}

void TZelDirectDraw::CopySurfaceToDDraw(const TZelRGBView& Src, IDisplaySurface* Target, int X, int Y,
                                        const TRect& R) {
    if (!Target) return;
    TDisplayLock lock;
    if (!Target->Lock(lock)) return;
    // Depth and masks are those AnalyzePixelFormat read from the primary, whose format the back
    // buffer shares; the target's own format is not consulted.
    CopyPixelsToDDraw(Src, lock, PixelFormat.RGBBitCount, Layout(), X, Y, R);
    Target->Unlock();
}

void TZelDirectDraw::DDrawBackToPrimary(int Mode) {
    Guarded(
        [&] {
            if (!Primary) throw EZelError("no primary surface");
            if (!Back) return;
            if (Mode == 1) {
                display_.PresentBack(0, 0);
            } else {
                // With the default 800 x 600 back buffer and a 1024 x 768 window the picture is
                // enlarged. WindowRect is as old as the last UpdateWindowRect, so a moved or
                // resized window needs that call first.
                display_.PresentBackTo({0, 0, BackWidth, BackHeight}, {WindowRect.Left, WindowRect.Top,
                                                                       WindowRect.Right, WindowRect.Bottom});
            }
        },
        [] { return std::string("TZelSurfaceEngine.DDrawBackToPrimary"); });
}

void TZelDirectDraw::UpdateWindowRect(IWindow* Handle, int FullScreen) {
    if (FullScreen == 0 && Handle) {
        const TWindowRect r = Handle->ClientRect();
        WindowRect = {r.Left, r.Top, r.Right, r.Bottom};
    }
}

void TZelDirectDraw::DDrawRelease() {
    if (GlobalDirectDraw) GlobalDirectDraw->Release();
    // Primary and Back came from the display and are dropped with it. With Back null
    // DrawToDDrawBack copies nothing, and with GlobalDirectDraw null the destructor does not
    // release again.
    GlobalDirectDraw = nullptr;
    Back = nullptr;
    Primary = nullptr;
    LogHint("TZelSurfaceEngine.DDrawRelease - Done");
}

void TZelDirectDraw::OutTextToDDrawSurface(IDisplaySurface* Target, int X, int Y, const std::string& Text,
                                           int Height, std::uint32_t Color) {
    TDisplayLock lock;
    if (!Target || !Target->Lock(lock)) {
        LogError("TZelSurfaceEngine.OutTextToDDrawSurface() - Error getting DC!");
        return;
    }
    // Reads the target's own format, unlike CopySurfaceToDDraw, so text does not depend on the
    // member AnalyzePixelFormat having run.
    const TDisplayFormat format = Target->Format();
    const TDDPixelFormat pf = DDPixelFormatFrom(format);
    // Red sits in the low byte of Color: 0x000000FF is pure red and becomes 0x00FF0000 for
    // "B8G8R8" at 32 bits.
    const std::uint32_t value = DDrawPixelValue(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF,
                                                pf.RGBBitCount, zel::AnalyzePixelFormat(pf));
    DrawOverlayText(lock, pf.RGBBitCount, value, X, Y, Text, Height);
    Target->Unlock();
}

}  // namespace zel
