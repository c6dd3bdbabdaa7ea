#pragma once
// Presentation of the composed 24-bit frame: the display is set up in a window or full screen,
// each frame is converted into the back buffer's pixel format and the back buffer is shown.
// The conversion rules are pure functions over a plain 24-bit RGB buffer.
#include <cstdint>
#include <string>

#include "core/SFunctions.h"
#include "platform/ZelDisplay.h"
#include "platform/ZelWindow.h"
#include "render/ZelSurface.h"

namespace zel {

// The pixel-format record of a display surface.
struct TDDPixelFormat {
    std::uint32_t Size = 32;
    std::uint32_t Flags = 0;
    std::uint32_t FourCC = 0;
    std::uint32_t RGBBitCount = 0;
    std::uint32_t RBitMask = 0;
    std::uint32_t GBitMask = 0;
    std::uint32_t BBitMask = 0;
    std::uint32_t RGBAlphaBitMask = 0;
};

// Flag of a record that describes RGB pixels.
constexpr std::uint32_t kPixelFormatRGB = 0x40;

// The record of a display format.
TDDPixelFormat DDPixelFormatFrom(const TDisplayFormat& Format);

// Channel shifts, bit counts and format name derived from a pixel format.
struct TZelChannelLayout {
    std::int32_t RShift = 0;
    std::int32_t GShift = 0;
    std::int32_t BShift = 0;
    std::uint8_t RBits = 0;
    std::uint8_t GBits = 0;
    std::uint8_t BBits = 0;
    std::string FormatName;
};

// 16 bits per pixel: each shift is the lowest set bit of its mask among bits 0..14 and each bit
// count the number of set bits among the mask's 16 low bits. Other depths: shifts among bits
// 0..30 and every bit count 8. The name lists the channels by increasing shift, each as its
// letter and the first digit of its bit count ("B5G6R5", "B8G8R8").
TZelChannelLayout AnalyzePixelFormat(const TDDPixelFormat& Format);

// A 24-bit picture: Width x Height pixels of red, green, blue bytes, rows without gaps.
struct TZelRGBView {
    const std::uint8_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
};

// The target value of one pixel: 16 bits through the shifts and bit counts; 32 bits with name
// "B8G8R8" as (Red << 16) | (Green << 8) | Blue, other 32-bit layouts through the shifts.
std::uint32_t DDrawPixelValue(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue,
                              std::uint32_t BitsPerPixel, const TZelChannelLayout& Layout);

// Clips the source rectangle (SrcRect, or the whole picture when null, cut to the picture) and
// the target point (X, Y) to a target of TargetWidth x TargetHeight. False when nothing is left
// to copy; otherwise R, X and Y are what to copy and where.
bool ClipToDDrawTarget(int SurfaceWidth, int SurfaceHeight, const TRect* SrcRect, int& X, int& Y,
                       int TargetWidth, int TargetHeight, TRect& R);

// The conversion loop: source pixels (R.Left + i, R.Top + j) go to column X + i of row Y + j of
// the locked target. 16 and 32 bits per pixel are written; any other depth writes nothing.
void CopyPixelsToDDraw(const TZelRGBView& Src, const TDisplayLock& Target, std::uint32_t BitsPerPixel,
                       const TZelChannelLayout& Layout, int X, int Y, const TRect& R);

// Writes a frame read back from a display (the headless display's last frame) as an 8-bit colour
// PNG file, replacing the file at once. False when the frame is empty or cannot be written.
bool WriteFrameAsPNG(const TDisplayFrame& Frame, const std::string& FileName);

class TZelSurfaceEngine;

// The presentation state and operations of the surface engine, over a display (real or
// headless); surfaces are looked up by name in the engine.
class TZelDirectDraw {
public:
    TZelDirectDraw(TZelSurfaceEngine& Engine, IDisplay& Display) : engine_(Engine), display_(Display) {}
    // Releases a display still held, without a log line.
    ~TZelDirectDraw();
    TZelDirectDraw(const TZelDirectDraw&) = delete;
    TZelDirectDraw& operator=(const TZelDirectDraw&) = delete;

    // Sets up the display for the window; FullScreen = 1 is full screen at Width x Height and
    // BitsPerPixel, any other value the window at the desktop's format with a back buffer of
    // BackWidth x BackHeight. False with the error logged (and ErrorText where there is one).
    bool InitDirectDraw(IWindow* Handle, int Width, int Height, int BitsPerPixel, int FullScreen,
                        std::string& ErrorText);
    // Reads the primary's pixel format into PixelFormat and the derived fields.
    void AnalyzePixelFormat();
    // Converts the surface Name into the back buffer at (X, Y); SrcRect null: the whole surface.
    void DrawToDDrawBack(const std::string& Name, int X, int Y, const TRect* SrcRect);
    // Converts the surface Name into Target at (X, Y), clipped to the target. No target: nothing;
    // a missing surface: a warning.
    void DrawToDDrawSurface(const std::string& Name, IDisplaySurface* Target, int X, int Y,
                            const TRect* SrcRect);
    // The same for a 24-bit picture of its own.
    void DrawPixelsToDDrawSurface(const TZelRGBView& Src, IDisplaySurface* Target, int X, int Y,
                                  const TRect* SrcRect);
    // The conversion of the clipped rectangle R to (X, Y) of Target.
    void CopySurfaceToDDraw(const TZelSurface& Surface, IDisplaySurface* Target, int X, int Y,
                            const TRect& R);
    void CopySurfaceToDDraw(const TZelRGBView& Src, IDisplaySurface* Target, int X, int Y, const TRect& R);
    // Mode 1: the whole back buffer at (0, 0) of the screen; any other mode: the back buffer's
    // (0, 0, BackWidth, BackHeight) onto WindowRect.
    void DDrawBackToPrimary(int Mode);
    void UpdateWindowRect(IWindow* Handle, int FullScreen);
    // Restores the display mode and releases the display and both surfaces.
    void DDrawRelease();
    // Writes Text with the overlay font, Height pixels tall, in Color (0x00BBGGRR), on a
    // transparent background.
    void OutTextToDDrawSurface(IDisplaySurface* Target, int X, int Y, const std::string& Text, int Height,
                               std::uint32_t Color);

    IDisplay& Display() { return display_; }
    TZelSurfaceEngine& Engine() { return engine_; }

    // The display while it is set up, else null: the frame loop draws only while it exists.
    IDisplay* GlobalDirectDraw = nullptr;
    TRect WindowRect;
    IDisplaySurface* Primary = nullptr;
    IDisplaySurface* Back = nullptr;
    TDDPixelFormat PixelFormat;
    std::int32_t RShift = 0;
    std::int32_t GShift = 0;
    std::int32_t BShift = 0;
    std::uint8_t RBits = 0;
    std::uint8_t GBits = 0;
    std::uint8_t BBits = 0;
    std::string FormatName;
    std::int32_t BackWidth = 800;
    std::int32_t BackHeight = 600;

private:
    TZelChannelLayout Layout() const;
    bool InitFullScreen(IWindow* Handle, int Width, int Height, int BitsPerPixel, std::string& ErrorText);
    bool InitWindowed(IWindow* Handle, std::string& ErrorText);

    TZelSurfaceEngine& engine_;
    IDisplay& display_;
};

}  // namespace zel
