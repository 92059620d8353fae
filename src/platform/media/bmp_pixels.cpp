// The pixels of a BMP picture through SDL's surface functions, which need no
// video device.
#include <SDL.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/media/media.h"

bool DecodeBmpPixels(const std::vector<uint8_t>& bytes, ImagePixels* out) {
  // SDL_RWFromConstMem takes an int size, so larger inputs are refused before the cast.
  if (bytes.size() > 0x7FFFFFFF) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  // The 1 makes SDL close the stream whether or not loading succeeds, so rw needs no freeing here.
  SDL_Surface* surface = SDL_LoadBMP_RW(rw, 1);
  if (!surface) return false;
  // RGBA32 gives R, G, B, A bytes in memory order, whatever the file's depth.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return false;
  out->width = rgba->w;
  out->height = rgba->h;
  out->rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Rows are copied one at a time because the pitch may exceed width times 4.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(out->rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}
