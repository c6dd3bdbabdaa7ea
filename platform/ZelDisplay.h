#pragma once
// The display: puts a converted 800 x 600 frame on the screen, in the game window or full screen,
// at 16 or 32 bits per pixel. It is set up in steps (the device, the mode, the visible surface,
// the back buffer) so that its user can tell which step failed; each failing step gives an error
// text. The back buffer keeps its content between frames until it is drawn over.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ZelWindow.h"

namespace zel {

// Pixel format of a display surface: bits per pixel and the channel masks.
struct TDisplayFormat {
    int BitsPerPixel = 0;
    std::uint32_t RedMask = 0;
    std::uint32_t GreenMask = 0;
    std::uint32_t BlueMask = 0;
    std::uint32_t AlphaMask = 0;
    bool operator==(const TDisplayFormat&) const = default;
};

// The two formats the display offers full screen: 32 bits with red in bits 16..23, green in
// 8..15 and blue in 0..7 (the top byte unused), and 16 bits with red 5, green 6, blue 5 bits.
constexpr TDisplayFormat kFormatXRGB8888{32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
constexpr TDisplayFormat kFormatRGB565{16, 0xF800u, 0x07E0u, 0x001Fu, 0};

// Memory of a locked surface: rows of Pitch bytes, Width x Height pixels.
struct TDisplayLock {
    std::uint8_t* Bits = nullptr;
    int Pitch = 0;
    int Width = 0;
    int Height = 0;
};

// A rectangle in display pixels; Right and Bottom are one past the last pixel.
using TDisplayRect = TWindowRect;

// A surface of the display: the visible one or the back buffer.
class IDisplaySurface {
public:
    virtual ~IDisplaySurface() = default;
    virtual TDisplayFormat Format() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Direct access to the memory until Unlock; false when the surface cannot be locked.
    virtual bool Lock(TDisplayLock& Lock) = 0;
    virtual void Unlock() = 0;
    // Brings the surface back after a loss of focus or of the device; true when it is usable.
    virtual bool Restore() = 0;
};

class IDisplay {
public:
    virtual ~IDisplay() = default;
    // The device. False with an error text when there is none.
    virtual bool Open(std::string& ErrorText) = 0;
    // Full screen: the window covers the screen in a mode of Width x Height at BitsPerPixel.
    // Window: the frame goes into the window's client area in the desktop's own format.
    virtual bool SetMode(IWindow* Window, bool FullScreen, int Width, int Height, int BitsPerPixel,
                         std::string& ErrorText) = 0;
    // The visible surface, in the format of the mode.
    virtual bool CreatePrimary(std::string& ErrorText) = 0;
    // The back buffer of Width x Height in the primary's format.
    virtual bool CreateBack(int Width, int Height, std::string& ErrorText) = 0;
    virtual bool IsOpen() const = 0;
    // The surfaces made so far, or nullptr.
    virtual IDisplaySurface* Primary() = 0;
    virtual IDisplaySurface* Back() = 0;
    // Full screen: the whole back buffer shown with its top-left corner at (X, Y).
    virtual void PresentBack(int X, int Y) = 0;
    // Window: the Source part of the back buffer shown on Target, in screen coordinates (the
    // client area of the window).
    virtual void PresentBackTo(const TDisplayRect& Source, const TDisplayRect& Target) = 0;
    // Restores the desktop's mode and frees the surfaces and the device; Open starts again.
    virtual void Release() = 0;

    // Called after the display had to make its device or its surfaces again (a renderer lost on a
    // switch away from full screen and back), so that the owner draws its frame anew.
    void SetRestoredHandler(std::function<void()> Handler) { restored_ = std::move(Handler); }

protected:
    void TellRestored() const {
        if (restored_) restored_();
    }

private:
    std::function<void()> restored_;
};

// Bytes a pixel of the format takes in memory (at least 1).
int DisplayBytesPerPixel(const TDisplayFormat& Format);

// Pixel memory of a surface kept in main memory, zero at first, locked by one user at a time.
class TDisplayMemory {
public:
    TDisplayMemory(const TDisplayFormat& Format, int Width, int Height);
    bool Lock(TDisplayLock& Lock);
    void Unlock() { locked_ = false; }
    bool Locked() const { return locked_; }
    int Pitch() const { return pitch_; }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    int width_;
    int height_;
    int pitch_;
    std::vector<std::uint8_t> bytes_;
    bool locked_ = false;
};

// The frame last shown, read back from the display as 24-bit RGB rows without gaps.
struct TDisplayFrame {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// Spreads a channel of Bits bits to 8 bits by repeating its bits (31 of 5 bits gives 255).
std::uint8_t ExpandChannel(std::uint32_t Value, int Bits);

// One pixel of the given format as red, green and blue bytes, through its masks.
void PixelToRGB(std::uint32_t Pixel, const TDisplayFormat& Format, std::uint8_t Rgb[3]);

// A locked surface's pixels turned into a 24-bit RGB frame; nothing for a depth other than 16 or 32.
TDisplayFrame FrameFromLock(const TDisplayLock& Lock, const TDisplayFormat& Format);

}  // namespace zel
