// BMP pictures: decoded and encoded with SDL's surface functions, which need
// no video device.
#include <SDL.h>

#include <cstring>

#include "platform/backend.h"

bool DecodeBmp(const std::vector<uint8_t>& bytes, ImagePixels* out) {
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  SDL_Surface* surface = SDL_LoadBMP_RW(rw, 1);
  if (!surface) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return false;
  out->width = rgba->w;
  out->height = rgba->h;
  out->rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(out->rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  // Pictures carry no transparency of their own; only the colour key makes it.
  for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
  return out->width > 0 && out->height > 0;
}

bool EncodeBmp(const ImagePixels& pixels, std::vector<uint8_t>* out) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4) {
    return false;
  }
  const uint32_t rowBytes = (static_cast<uint32_t>(pixels.width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(pixels.height);
  const uint32_t fileBytes = 54 + imageBytes;
  out->assign(fileBytes, 0);
  uint8_t* p = out->data();
  auto put16 = [](uint8_t* at, uint32_t v) { at[0] = v & 0xFF; at[1] = (v >> 8) & 0xFF; };
  auto put32 = [](uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = (v >> (8 * i)) & 0xFF;
  };
  p[0] = 'B';
  p[1] = 'M';
  put32(p + 2, fileBytes);
  put32(p + 10, 54);
  put32(p + 14, 40);
  put32(p + 18, static_cast<uint32_t>(pixels.width));
  put32(p + 22, static_cast<uint32_t>(pixels.height));
  put16(p + 26, 1);
  put16(p + 28, 24);
  put32(p + 34, imageBytes);
  put32(p + 38, 2835);
  put32(p + 42, 2835);
  for (int y = 0; y < pixels.height; ++y) {
    const uint8_t* src = pixels.rgba.data() + static_cast<size_t>(pixels.height - 1 - y) * pixels.width * 4;
    uint8_t* dst = p + 54 + static_cast<size_t>(y) * rowBytes;
    for (int x = 0; x < pixels.width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 2];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 0];
    }
  }
  return true;
}
