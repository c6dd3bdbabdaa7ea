/*
 * Shows the back buffer through an SDL renderer: frames are written in main memory, uploaded to a
 * streaming texture and drawn from there. Set-up depends on its order, as SetMode finds the
 * window, CreatePrimary makes the renderer on it and CreateBack makes the texture with that
 * renderer. An event watch only flags a loss, and the next present or Restore rebuilds what was
 * lost and fills the texture again from main memory. The source and destination of the last
 * present are kept, so that Restore and ReadBack can draw it again.
 */
#include "platform/ZelDisplaySDL.h"

#include <SDL.h>

#include <algorithm>

#include "platform/ZelWindowSDL.h"

namespace zel {

namespace {

// The depths that have a texture format; a back buffer of another depth is neither uploaded nor
// drawn.
bool Convertible(const TDisplayFormat& F) { return F.BitsPerPixel == 16 || F.BitsPerPixel == 32; }

// SDL wants a size, not a far edge: Left 10 and Right 110 give a width of 100.
SDL_Rect ToSDL(const TDisplayRect& R) { return SDL_Rect{R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top}; }

// The desktop's own format as the frame is written in it: 4 bytes per pixel become XRGB8888 and
// 2 bytes RGB565, the two texture formats; any other depth keeps its own description.
TDisplayFormat DesktopFormat(std::uint32_t SdlFormat) {
    switch (SDL_BYTESPERPIXEL(SdlFormat)) {
        case 4:
            return kFormatXRGB8888;
        case 2:
            return kFormatRGB565;
        default:
            break;
    }
    TDisplayFormat f;
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_PixelFormatEnumToMasks(SdlFormat, &bpp, &r, &g, &b, &a)) {
        f.RedMask = r;
        f.GreenMask = g;
        f.BlueMask = b;
        f.AlphaMask = a;
    }
    // The depth is counted from the bytes stored, so 3 bytes give 24, which Convertible refuses.
    // If SDL knows no masks for the format, they stay 0.
    f.BitsPerPixel = SDL_BYTESPERPIXEL(SdlFormat) * 8;
    return f;
}

}  // namespace

// Only the back buffer gets pixel memory. The visible surface reports the mode's size but holds no
// pixels, as its Lock always refuses.
TSDLSurface::TSDLSurface(TSDLDisplay& Display, bool Back, const TDisplayFormat& Format, int Width, int Height)
    : display_(Display),
      back_(Back),
      format_(Format),
      width_(Width),
      height_(Height),
      memory_(Format, Back ? Width : 0, Back ? Height : 0) {}

bool TSDLSurface::Restore() { return display_.Restore(); }

// The event watch holds a bare pointer to this object, so it has to be removed before the object
// goes.
TSDLDisplay::~TSDLDisplay() { Release(); }

bool TSDLDisplay::Open(std::string& ErrorText) {
    ErrorText.clear();
    // SDL counts the starts of a subsystem and Release quits it once, so a second Open must not
    // start it again.
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ErrorText = SDL_GetError();
        return false;
    }
    open_ = true;
    return true;
}

bool TSDLDisplay::SetMode(IWindow* Window, bool FullScreen, int Width, int Height, int BitsPerPixel,
                          std::string& ErrorText) {
    ErrorText.clear();
    auto* sdlWindow = dynamic_cast<TSDLWindow*>(Window);
    // Replaced even when the call fails: with a window that is not a TSDLWindow it becomes null,
    // and CreatePrimary then fails as well.
    window_ = sdlWindow ? sdlWindow->Native() : nullptr;
    if (!open_ || !window_) {
        ErrorText = "No SDL window to present in";
        return false;
    }
    // SDL gives a negative index on failure; the first display is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (FullScreen) {
        // The depth is checked before the window is touched, so an unsupported one leaves the
        // window as it was.
        if (BitsPerPixel == 32) {
            modeFormat_ = kFormatXRGB8888;
        } else if (BitsPerPixel == 16) {
            modeFormat_ = kFormatRGB565;
        } else {
            ErrorText = "No display mode of " + std::to_string(BitsPerPixel) + " bits per pixel";
            return false;
        }
        // The desktop keeps its resolution: the frame is scaled onto it with black bars, and the
        // bit depth chooses the frame's format only.
        realMode_ = false;
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            ErrorText = SDL_GetError();
            return false;
        }
        modeWidth_ = Width;
        modeHeight_ = Height;
    } else {
        // Full screen is left before the size is asked for below, as the mode of a window is its
        // own client size, not the Width and Height passed in.
        if (SDL_SetWindowFullscreen(window_, 0) != 0) {
            ErrorText = SDL_GetError();
            return false;
        }
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) {
            ErrorText = SDL_GetError();
            return false;
        }
        modeFormat_ = DesktopFormat(desktop.format);
        SDL_GetWindowSize(window_, &modeWidth_, &modeHeight_);
        realMode_ = false;
    }
    fullScreen_ = FullScreen;
    return true;
}

bool TSDLDisplay::CreatePrimary(std::string& ErrorText) {
    ErrorText.clear();
    if (!window_) {
        ErrorText = "No SDL window to present in";
        return false;
    }
    // A renderer made earlier is kept, since SDL allows one per window.
    if (!renderer_ && !MakeRenderer()) {
        ErrorText = SDL_GetError();
        return false;
    }
    // Sets the size for a renderer that was kept; MakeRenderer does it for a new one. A frame of
    // 800 x 600 on a desktop of 1920 x 1080 is scaled by 1.8 to 1440 x 1080, with bars of 240
    // pixels on each side.
    if (fullScreen_) SDL_RenderSetLogicalSize(renderer_.get(), modeWidth_, modeHeight_);
    // Added once however often the primary is made, to match the single removal in Release.
    if (!watching_) {
        SDL_AddEventWatch(&TSDLDisplay::Watch, this);
        watching_ = true;
    }
    primary_ = std::make_unique<TSDLSurface>(*this, false, modeFormat_, modeWidth_, modeHeight_);
    return true;
}

bool TSDLDisplay::CreateBack(int Width, int Height, std::string& ErrorText) {
    ErrorText.clear();
    if (!renderer_) {
        ErrorText = "No SDL renderer";
        return false;
    }
    textureFormat_ = modeFormat_.BitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_XRGB8888;
    if (!MakeTexture(Width, Height)) {
        ErrorText = SDL_GetError();
        return false;
    }
    back_ = std::make_unique<TSDLSurface>(*this, true, modeFormat_, Width, Height);
    // Nothing of the new buffer has been presented yet, so Restore must not show it.
    hasFrame_ = false;
    return true;
}

bool TSDLDisplay::MakeTexture(int Width, int Height) {
    texture_.reset();
    texture_.reset(
        SDL_CreateTexture(renderer_.get(), textureFormat_, SDL_TEXTUREACCESS_STREAMING, Width, Height));
    return texture_ != nullptr;
}

bool TSDLDisplay::MakeRenderer() {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    renderer_.reset(SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC));
    // When no renderer with vsync can be made, one without any required flag is tried.
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_, -1, 0));
    if (renderer_ && fullScreen_) SDL_RenderSetLogicalSize(renderer_.get(), modeWidth_, modeHeight_);
    return renderer_ != nullptr;
}

// May run on another thread, so it only sets atomic flags and leaves the rendering calls to
// Restore. SDL ignores the result of an event watch.
int TSDLDisplay::Watch(void* User, SDL_Event* Event) {
    auto* display = static_cast<TSDLDisplay*>(User);
    if (Event->type == SDL_RENDER_DEVICE_RESET) display->deviceLost_ = true;
    if (Event->type == SDL_RENDER_TARGETS_RESET) display->targetsLost_ = true;
    return 1;
}

// A device reset costs the renderer and the texture, a targets reset only the texture's content.
// The flags are cleared only after the rebuilding has succeeded, so a failed attempt is repeated
// at the next present.
bool TSDLDisplay::Restore() {
    if (!open_ || !window_) return false;
    const bool lost = deviceLost_ || targetsLost_;
    if (deviceLost_) {
        // The texture goes first: destroying a renderer destroys its textures, and the handle
        // would then free it a second time.
        texture_.reset();
        renderer_.reset();
        if (!MakeRenderer()) return false;
    }
    if (lost && back_ && !MakeTexture(back_->Width(), back_->Height())) return false;
    deviceLost_ = false;
    targetsLost_ = false;
    // Uploads the back buffer as it is now, so anything drawn into it since the last present shows
    // too.
    if (renderer_ && hasFrame_) {
        Upload();
        Draw();
        SDL_RenderPresent(renderer_.get());
    }
    if (lost) TellRestored();
    return renderer_ != nullptr;
}

void TSDLDisplay::Upload() {
    if (texture_ && back_ && Convertible(back_->Format())) {
        SDL_UpdateTexture(texture_.get(), nullptr, back_->Memory().data(), back_->Pitch());
    }
}

void TSDLDisplay::Draw() {
    // SDL does not keep the picture after a present, so each draw starts from black; this also
    // paints what the frame does not cover.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    // A back buffer of another depth is never converted into: the window stays black.
    if (hasFrame_ && texture_ && back_ && Convertible(back_->Format())) {
        const SDL_Rect src = ToSDL(lastSource_);
        const SDL_Rect dst = ToSDL(lastDest_);
        SDL_RenderCopy(renderer_.get(), texture_.get(), &src, &dst);
    }
}

void TSDLDisplay::PresentBack(int X, int Y) {
    if (deviceLost_ || targetsLost_) Restore();
    // A failed Restore can leave no renderer, so this is checked after it.
    if (!renderer_ || !back_) return;
    Upload();
    lastSource_ = {0, 0, back_->Width(), back_->Height()};
    lastDest_ = {X, Y, X + back_->Width(), Y + back_->Height()};
    // Set before Draw, which copies the texture only when there is a frame.
    hasFrame_ = true;
    Draw();
    SDL_RenderPresent(renderer_.get());
}

void TSDLDisplay::PresentBackTo(const TDisplayRect& Source, const TDisplayRect& Target) {
    if (deviceLost_ || targetsLost_) Restore();
    if (!renderer_ || !back_ || !window_) return;
    Upload();
    // The renderer draws into the client area, whose top-left corner is the target's origin.
    int x = 0, y = 0;
    // Screen coordinates become client ones: with the window at (100, 50), a target at (100, 50)
    // lands at (0, 0). Stored this way, the destination still fits after the window has moved.
    SDL_GetWindowPosition(window_, &x, &y);
    lastSource_ = Source;
    lastDest_ = {Target.Left - x, Target.Top - y, Target.Right - x, Target.Bottom - y};
    hasFrame_ = true;
    Draw();
    SDL_RenderPresent(renderer_.get());
}

// Draws without presenting, because the pixels have to be read before a present makes them
// undefined.
TDisplayFrame TSDLDisplay::ReadBack() {
    TDisplayFrame frame;
    if (!renderer_ || !hasFrame_) return frame;
    // Read at the frame's own size: drop the full-screen scaling while the picture is drawn again.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer_.get(), &logicalW, &logicalH);
    SDL_RenderSetLogicalSize(renderer_.get(), 0, 0);
    Draw();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    const SDL_Rect want = ToSDL(lastDest_);
    SDL_Rect area{};
    const SDL_Rect output{0, 0, outW, outH};
    // Only the part inside the output can be read: a frame of 800 x 600 on an output of 640 x 480
    // gives 640 x 480. With no overlap the frame stays empty.
    if (SDL_IntersectRect(&want, &output, &area)) {
        frame.Width = area.w;
        frame.Height = area.h;
        frame.Pixels.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 3);
        if (SDL_RenderReadPixels(renderer_.get(), &area, SDL_PIXELFORMAT_RGB24, frame.Pixels.data(),
                                 area.w * 3) != 0) {
            // A failed read gives an empty frame, not a black picture of the right size.
            frame = {};
        }
    }
    if (logicalW > 0 && logicalH > 0) SDL_RenderSetLogicalSize(renderer_.get(), logicalW, logicalH);
    return frame;
}

// Can be called at any stage and more than once, as each step checks or resets its own state. The
// watch is removed before the flags are cleared, so no late event sets them again. The window is
// not owned: it is only taken out of full screen, while the video subsystem still runs.
void TSDLDisplay::Release() {
    if (watching_) SDL_DelEventWatch(&TSDLDisplay::Watch, this);
    watching_ = false;
    deviceLost_ = false;
    targetsLost_ = false;
    texture_.reset();
    renderer_.reset();
    if (window_ && fullScreen_) SDL_SetWindowFullscreen(window_, 0);
    window_ = nullptr;
    fullScreen_ = false;
    realMode_ = false;
    hasFrame_ = false;
    back_.reset();
    primary_.reset();
    if (open_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    open_ = false;
}

}  // namespace zel
