// An MP3 sound decoded as it plays, a block at a time, instead of held whole
// as PCM: a minute of music is about 10 MB decoded. It gives the very samples
// the whole decode gives, frame for frame, including where a loop jumps back.
#pragma once

#include <SDL.h>
#include <mpg123.h>

#include <cstdint>
#include <memory>
#include <vector>

class Mp3Stream {
 public:
  // Null when the whole decode would refuse the bytes, and for files it
  // takes its own way: a format change midway, or a rate other than the
  // mix rate (resampled in one piece).
  static std::unique_ptr<Mp3Stream> Open(std::vector<uint8_t> bytes);
  ~Mp3Stream();

  size_t Frames() const { return frames_; }
  int SourceRate() const { return sourceRate_; }
  // Up to `frames` stereo frames at the mix rate from `position` on, valid
  // until the next call; *got is 0 past the end.
  const int16_t* Read(size_t position, size_t frames, size_t* got);
  // The frame a loop goes back to: a second decoder gets there ahead of
  // time, a little at each Read, so the jump costs nothing when it comes.
  void ExpectJumpTo(size_t position) { jumpTarget_ = position; }

 private:
  class Cursor;
  explicit Mp3Stream(std::vector<uint8_t> bytes);
  Cursor* CursorFor(size_t position);
  void PrepareJump(size_t budget);

  std::vector<uint8_t> bytes_;
  size_t frames_ = 0;
  int sourceRate_ = 0;
  size_t jumpTarget_ = 0;
  std::unique_ptr<Cursor> playing_;
  std::unique_ptr<Cursor> waiting_;
};
