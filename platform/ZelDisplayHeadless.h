#pragma once
// The display without a screen: the surfaces live in memory, with formats set by the test, and
// the last presented frame can be read back. Each set-up step can be made to fail.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ZelDisplay.h"

namespace zel {

struct THeadlessDisplayOptions {
    // The desktop, which a window presents into.
    TDisplayFormat DesktopFormat = kFormatXRGB8888;
    int DesktopWidth = 1024;
    int DesktopHeight = 768;
    // The full-screen formats of 32 and 16 bits; other depths have no mode.
    TDisplayFormat FullScreen32 = kFormatXRGB8888;
    TDisplayFormat FullScreen16 = kFormatRGB565;
    // Steps that fail, with the text they give.
    bool FailOpen = false;
    bool FailMode = false;
    bool FailPrimary = false;
    bool FailBack = false;
    std::string FailText = "Headless display failure";
    // Every present converts its frame to RGB at once, not when the frame is first read: the same
    // frames, at the former cost (for measuring it).
    bool EagerFrames = false;
};

class THeadlessSurface final : public IDisplaySurface {
public:
    THeadlessSurface(const TDisplayFormat& Format, int Width, int Height);
    TDisplayFormat Format() const override { return format_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool Lock(TDisplayLock& Lock) override { return memory_.Lock(Lock); }
    void Unlock() override { memory_.Unlock(); }
    bool Restore() override;

    bool Locked() const { return memory_.Locked(); }
    int Restores() const { return restores_; }
    int Pitch() const { return memory_.Pitch(); }
    std::vector<std::uint8_t>& Memory() { return memory_.Bytes(); }
    // The pixels of a rectangle as 24-bit RGB.
    TDisplayFrame Read(const TDisplayRect& R) const;

private:
    TDisplayFormat format_;
    int width_;
    int height_;
    TDisplayMemory memory_;
    int restores_ = 0;
};

class THeadlessDisplay final : public IDisplay {
public:
    explicit THeadlessDisplay(THeadlessDisplayOptions Options = {}) : options_(std::move(Options)) {}

    bool Open(std::string& ErrorText) override;
    bool SetMode(IWindow* Window, bool FullScreen, int Width, int Height, int BitsPerPixel,
                 std::string& ErrorText) override;
    bool CreatePrimary(std::string& ErrorText) override;
    bool CreateBack(int Width, int Height, std::string& ErrorText) override;
    bool IsOpen() const override { return open_; }
    // The frame presented so far is read first: what is written to the screen from here on is not
    // a present.
    IDisplaySurface* Primary() override {
        LastFrame();
        return primary_.get();
    }
    IDisplaySurface* Back() override { return back_.get(); }
    void PresentBack(int X, int Y) override;
    void PresentBackTo(const TDisplayRect& Source, const TDisplayRect& Target) override;
    void Release() override;

    // The device is lost, as a renderer is on a switch away from full screen: the screen goes
    // black until the next present or Restore, which draws the last frame again and tells the
    // restored handler.
    void LoseDevice();
    // Draws the last frame again after a loss; true when the display is usable.
    bool Restore();

    THeadlessDisplayOptions& Options() { return options_; }
    bool FullScreen() const { return fullScreen_; }
    int Presents() const { return presents_; }
    int Releases() const { return releases_; }
    // Where the last present put the frame, in primary (screen) coordinates.
    TDisplayRect LastTarget() const { return lastTarget_; }
    // The picture the last present left on the screen, where it was put, as 24-bit RGB. It is
    // converted from the screen when first read after a present, so that frames nobody reads
    // cost no conversion.
    const TDisplayFrame& LastFrame() const;

private:
    void CopyBack(const TDisplayRect& Source, int X, int Y);
    // The screen has changed: the frame is read again when next asked for.
    void MarkFrameStale();

    THeadlessDisplayOptions options_;
    bool open_ = false;
    bool fullScreen_ = false;
    bool modeSet_ = false;
    TDisplayFormat modeFormat_;
    int modeWidth_ = 0;
    int modeHeight_ = 0;
    std::unique_ptr<THeadlessSurface> primary_;
    std::unique_ptr<THeadlessSurface> back_;
    int presents_ = 0;
    int releases_ = 0;
    bool lost_ = false;
    // What the last present asked for, to draw it again after a loss.
    TDisplayRect lastSource_;
    int lastX_ = 0;
    int lastY_ = 0;
    TDisplayRect lastTarget_;
    mutable TDisplayFrame lastFrame_;
    mutable bool frameStale_ = false;
};

}  // namespace zel
