#pragma once
// The display over SDL2: a renderer with vsync on the game window and a streaming texture that
// takes the back buffer at every present (XRGB8888 for 32 bits, RGB565 for 16 bits). Full screen
// tries a real mode of the asked size and falls back to the desktop's full screen with the frame
// scaled from the asked logical size.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ZelDisplay.h"
#include "platform/ZelSDLHandles.h"

union SDL_Event;

namespace zel {

class TSDLDisplay;

class TSDLSurface final : public IDisplaySurface {
public:
    TSDLSurface(TSDLDisplay& Display, bool Back, const TDisplayFormat& Format, int Width, int Height);
    TDisplayFormat Format() const override { return format_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // The visible surface cannot be locked; the back buffer is memory of its own.
    bool Lock(TDisplayLock& Lock) override { return back_ && memory_.Lock(Lock); }
    void Unlock() override { memory_.Unlock(); }
    bool Restore() override;

    const std::vector<std::uint8_t>& Memory() const { return memory_.Bytes(); }
    int Pitch() const { return memory_.Pitch(); }

private:
    TSDLDisplay& display_;
    bool back_;
    TDisplayFormat format_;
    int width_;
    int height_;
    TDisplayMemory memory_;
};

class TSDLDisplay final : public IDisplay {
public:
    TSDLDisplay() = default;
    ~TSDLDisplay() override;
    TSDLDisplay(const TSDLDisplay&) = delete;
    TSDLDisplay& operator=(const TSDLDisplay&) = delete;

    bool Open(std::string& ErrorText) override;
    bool SetMode(IWindow* Window, bool FullScreen, int Width, int Height, int BitsPerPixel,
                 std::string& ErrorText) override;
    bool CreatePrimary(std::string& ErrorText) override;
    bool CreateBack(int Width, int Height, std::string& ErrorText) override;
    bool IsOpen() const override { return open_; }
    IDisplaySurface* Primary() override { return primary_.get(); }
    IDisplaySurface* Back() override { return back_.get(); }
    void PresentBack(int X, int Y) override;
    void PresentBackTo(const TDisplayRect& Source, const TDisplayRect& Target) override;
    void Release() override;

    // Whether full screen changed the display mode; never: full screen is the desktop's, scaled.
    bool RealMode() const { return realMode_; }
    // Draws the last presented frame again and reads the picture back from the renderer, as
    // 24-bit RGB at the renderer's output size.
    TDisplayFrame ReadBack();
    // Makes again what SDL reported lost (the renderer and the texture after a device reset, the
    // texture after a reset of the render targets), shows the last frame again and, when something
    // was lost, tells the restored handler. The next present does it by itself. True when the
    // display is usable.
    bool Restore();

private:
    // A streaming texture of Width x Height in textureFormat_, in place of the one there was.
    bool MakeTexture(int Width, int Height);
    bool MakeRenderer();
    void Upload();
    void Draw();
    // SDL's event watch: marks the renderer or the texture lost.
    static int Watch(void* User, SDL_Event* Event);

    bool open_ = false;
    SDL_Window* window_ = nullptr;
    TSDLRendererHandle renderer_;
    TSDLTextureHandle texture_;
    std::uint32_t textureFormat_ = 0;
    bool fullScreen_ = false;
    bool realMode_ = false;
    TDisplayFormat modeFormat_;
    int modeWidth_ = 0;
    int modeHeight_ = 0;
    std::unique_ptr<TSDLSurface> primary_;
    std::unique_ptr<TSDLSurface> back_;
    bool hasFrame_ = false;
    bool watching_ = false;
    // Set by the event watch, which may run on the thread that pushed the event.
    std::atomic<bool> deviceLost_ = false;
    std::atomic<bool> targetsLost_ = false;
    TDisplayRect lastSource_;
    TDisplayRect lastDest_;
};

}  // namespace zel
