#include "platform/sdl_cpu_renderer.h"

namespace vaultmire::platform {

void SdlCpuRenderer::prepare_window_surface() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

SdlCpuRenderer::SdlCpuRenderer(SDL_Window* window, int width, int height, int threads)
    : window_(window), compositor_(width, height, threads) {}

void SdlCpuRenderer::present(const SDL_Rect& into) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    compositor_.flush();
    return;
  }
  const Uint32 format = surface->format->format;
  const bool our_layout = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  if (our_layout && SDL_LockSurface(surface) == 0) {
    compositor_.present_into(static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch,
                             {into.x, into.y, into.w, into.h});
    SDL_UnlockSurface(surface);
  } else {
    present_through_blit(surface, into);
  }
  SDL_UpdateWindowSurface(window_);
}

// A window of another pixel layout: SDL converts while it scales.
void SdlCpuRenderer::present_through_blit(SDL_Surface* surface, const SDL_Rect& into) {
  compositor_.flush();
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(compositor_.frame()), compositor_.width(), compositor_.height(), 32,
      compositor_.width() * 4, SDL_PIXELFORMAT_RGB888);
  if (frame == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_Rect to = into;
  SDL_BlitScaled(frame, nullptr, surface, &to);
  SDL_FreeSurface(frame);
}

}  // namespace vaultmire::platform
