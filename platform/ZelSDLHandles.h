#pragma once
// Owners of SDL's window, renderer and texture handles: each freed with its own SDL call when
// its owner goes or is reset.
#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace zel {

struct TSDLDestroy {
    void operator()(SDL_Window* Window) const;
    void operator()(SDL_Renderer* Renderer) const;
    void operator()(SDL_Texture* Texture) const;
};

using TSDLWindowHandle = std::unique_ptr<SDL_Window, TSDLDestroy>;
using TSDLRendererHandle = std::unique_ptr<SDL_Renderer, TSDLDestroy>;
using TSDLTextureHandle = std::unique_ptr<SDL_Texture, TSDLDestroy>;

}  // namespace zel
