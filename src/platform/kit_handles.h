// The kit's one handle space. Images, render targets, sounds, fonts, models
// and text files all get handles from here, so DeleteHandle can release any of
// them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class HandleKind { None, Image, RenderTarget, Sound, Font, Model, TextFile };

struct HandleEntry {
  HandleKind kind = HandleKind::None;
  int backendId = -1;  // texture, sound, font or model id of the backend
  int width = 0;
  int height = 0;
  std::wstring text;   // text files: the decoded text
  size_t readPos = 0;  // text files: the read position
};

// Creates a handle (always > 0).
int NewHandle(const HandleEntry& entry);
// The entry of a live handle of that kind, or null.
HandleEntry* FindHandle(int handle, HandleKind kind);
HandleEntry* FindAnyHandle(int handle);
void FreeHandleSlot(int handle);
// Calls `release` for every live handle of a kind and frees it.
void ReleaseHandlesOfKind(HandleKind kind, void (*release)(HandleEntry&));
void ReleaseAllHandles();

// A picture handle for the bytes of a BMP file read from `path` (kept as its
// source), the colour key applied, as LoadImageFile makes one; -1 when they
// do not decode. Nothing is recorded as a failed load.
int ImageFromBmpBytes(const std::vector<uint8_t>& bytes, const wchar_t* path);
// The same for pixels decoded already (the colour key is applied to them).
struct ImagePixels;
int ImageFromPixels(ImagePixels* pixels, const wchar_t* path);

// State shared by the kit's drawing files.
struct KitDrawState;
KitDrawState& CurrentDrawState();
int CurrentTargetWidth();
int CurrentTargetHeight();
