/*
 * Puts the compositor's frame into the window's surface and has SDL show it. Each present first
 * asks whether the surface still holds the last frame; a resize, a new surface or moved pixels
 * make the compositor forget what it left there. A surface in the compositor's own layout is
 * written in place and then brightened; others get a scaled SDL blit.
 */
#include "platform/sdl_cpu_renderer.h"

#include "platform/picture_lift.h"

namespace vaultmire::platform {

void SdlCpuRenderer::prepare_window_surface() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

SdlCpuRenderer::SdlCpuRenderer(SDL_Window* window, int width, int height, int threads)
    : window_(window), compositor_(width, height, threads) {
  // SDL may call a watch from another thread, before the event loop sees the event, hence the
  // atomic flag. The watch keeps this pointer, so the destructor has to remove it.
  SDL_AddEventWatch(&SdlCpuRenderer::watch_resizes, this);
}

SdlCpuRenderer::~SdlCpuRenderer() { SDL_DelEventWatch(&SdlCpuRenderer::watch_resizes, this); }

int SdlCpuRenderer::watch_resizes(void* self, SDL_Event* event) {
  auto* renderer = static_cast<SdlCpuRenderer*>(self);
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
      event->window.windowID == SDL_GetWindowID(renderer->window_))
    renderer->resized_ = true;
  return 0;
}

void SdlCpuRenderer::present(const SDL_Rect& into) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    compositor_.flush();
    return;
  }
  // A surface made anew holds none of the last frame.
  if (resized_.exchange(false) || surface != last_surface_ || surface->pixels != last_pixels_)
    compositor_.forget_window();
  // Both pointers are kept, since a surface can stay at its address while its pixels move.
  last_surface_ = surface;
  last_pixels_ = surface->pixels;
  const Uint32 format = surface->format->format;
  // Both formats hold red, green and blue in the low 24 bits, as lift expects; they differ only in
  // the top byte.
  const bool our_layout = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  if (our_layout && SDL_LockSurface(surface) == 0) {
    compositor_.present_into(static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch,
                             {into.x, into.y, into.w, into.h});
    if (brightness_ > 0) {
      lift(surface, into);
      // Pixels left in place for the next present would otherwise be lifted twice.
      compositor_.forget_window();  // the lift is not the frame as drawn
    }
    SDL_UnlockSurface(surface);
  } else {
    // A failed lock ends up here too.
    present_through_blit(surface, into);
    compositor_.forget_window();
  }
  SDL_UpdateWindowSurface(window_);
}

void SdlCpuRenderer::set_brightness(int step) {
  brightness_ = step;
  lift_ = lift_table(step);
}

// The lift through its table, on the letterbox's pixels of the window (the
// bars are black and stay so).
void SdlCpuRenderer::lift(SDL_Surface* surface, const SDL_Rect& into) const {
  SDL_Rect box{};
  const SDL_Rect all{0, 0, surface->w, surface->h};
  // The letterbox may reach past the surface, and only the part inside may be written: x -10 with
  // width 100 leaves columns 0 to 89.
  if (SDL_IntersectRect(&into, &all, &box) == SDL_FALSE) return;
  auto* bytes = static_cast<unsigned char*>(surface->pixels);
  for (int y = box.y; y < box.y + box.h; ++y) {
    // The pitch counts bytes and may exceed four times the width, so rows are found through the
    // byte pointer.
    auto* row = reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = box.x; x < box.x + box.w; ++x) {
      const std::uint32_t p = row[x];
      row[x] = (p & 0xFF000000U) | (static_cast<std::uint32_t>(lift_[(p >> 16U) & 0xFFU]) << 16U) |
               (static_cast<std::uint32_t>(lift_[(p >> 8U) & 0xFFU]) << 8U) | lift_[p & 0xFFU];
    }
  }
}

// A window of another pixel layout: SDL converts while it scales.
void SdlCpuRenderer::present_through_blit(SDL_Surface* surface, const SDL_Rect& into) {
  compositor_.flush();
  // This wraps the compositor's pixels without copying them, so freeing the surface leaves them
  // alone.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(compositor_.frame()), compositor_.width(), compositor_.height(), 32,
      compositor_.width() * 4, SDL_PIXELFORMAT_RGB888);
  if (frame == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  // SDL_BlitScaled writes the clipped rectangle back, so it gets a copy.
  SDL_Rect to = into;
  SDL_BlitScaled(frame, nullptr, surface, &to);
  SDL_FreeSurface(frame);
}

}  // namespace vaultmire::platform
