/*
 * Passes each handle to its matching SDL destroy call; unique_ptr invokes these only for non-null
 * handles.
 */
#include "platform/ZelSDLHandles.h"

#include <SDL.h>

namespace zel {

void TSDLDestroy::operator()(SDL_Window* Window) const { SDL_DestroyWindow(Window); }
void TSDLDestroy::operator()(SDL_Renderer* Renderer) const { SDL_DestroyRenderer(Renderer); }
void TSDLDestroy::operator()(SDL_Texture* Texture) const { SDL_DestroyTexture(Texture); }

}  // namespace zel
