#include "platform/sdl/sound_stream.h"

#include <algorithm>
#include <utility>

#include "platform/sdl/sound_decode.h"
#include "platform/sdl/sound_mixer.h"

namespace {
constexpr size_t kNoLimit = SIZE_MAX;
// How far ahead of playback the second decoder runs towards the loop point.
constexpr size_t kJumpPrepareSpeed = 4;
}  // namespace

// One pass through the file: libmpg123 fed a piece at a time, then SDL's
// converter to the mix format, run exactly as the whole decode runs them.
class Mp3Stream::Cursor {
 public:
  Cursor(const std::vector<uint8_t>& bytes, size_t limit) : bytes_(bytes), limit_(limit), block_(kDecodeBlockBytes) {}
  ~Cursor() { Close(); }
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // Back to the first frame; false when no decoder can be made.
  bool Restart();
  size_t Position() const { return next_; }
  size_t Available() const { return waiting_.size() / 2 - taken_; }
  const int16_t* Data() const { return waiting_.data() + taken_ * 2; }
  void Take(size_t frames) {
    taken_ += frames;
    next_ += frames;
  }
  // Decodes until a frame waits or the sound has ended; false on a fault.
  bool Fill();
  // Forward to `position` (never back), passing at most `budget` frames.
  bool SkipTo(size_t position, size_t budget = kNoLimit);
  bool Ended() const { return ended_ && Available() == 0; }
  int Rate() const { return static_cast<int>(rate_); }

 private:
  bool Feed();
  bool DecodeBlock();
  bool StartConversion();
  bool Convert(size_t bytes);
  bool Drain();
  bool Finish();
  void Close();

  const std::vector<uint8_t>& bytes_;
  size_t limit_;  // frames the sound lasts, once known
  std::vector<unsigned char> block_;
  mpg123_handle* handle_ = nullptr;
  SDL_AudioStream* convert_ = nullptr;
  size_t fed_ = 0;
  uint64_t pcmBytes_ = 0;
  long rate_ = 0;
  int channels_ = 0;
  std::vector<int16_t> waiting_;
  size_t taken_ = 0, next_ = 0, produced_ = 0;
  bool ended_ = false, failed_ = false;
};

void Mp3Stream::Cursor::Close() {
  if (handle_) mpg123_delete(handle_);
  if (convert_) SDL_FreeAudioStream(convert_);
  handle_ = nullptr;
  convert_ = nullptr;
}

bool Mp3Stream::Cursor::Restart() {
  Close();
  fed_ = 0;
  pcmBytes_ = 0;
  rate_ = 0;
  channels_ = 0;
  waiting_.clear();
  taken_ = next_ = produced_ = 0;
  ended_ = false;
  handle_ = NewMp3Decoder();
  failed_ = !handle_ || !Feed();
  return !failed_;
}

bool Mp3Stream::Cursor::Feed() { return FeedMp3Piece(handle_, bytes_, &fed_); }

bool Mp3Stream::Cursor::Fill() {
  while (Available() == 0 && !ended_) {
    waiting_.clear();
    taken_ = 0;
    if (failed_ || !DecodeBlock()) {
      failed_ = true;
      return false;
    }
  }
  return true;
}

bool Mp3Stream::Cursor::SkipTo(size_t position, size_t budget) {
  size_t passed = 0;
  while (next_ < position && passed < budget) {
    if (!Fill()) return false;
    if (Available() == 0) return true;
    const size_t frames = std::min({Available(), position - next_, budget - passed});
    Take(frames);
    passed += frames;
  }
  return true;
}

bool Mp3Stream::Cursor::DecodeBlock() {
  size_t done = 0;
  const int result = mpg123_read(handle_, block_.data(), block_.size(), &done);
  if (done > 0 && !Convert(done)) return false;
  if (result == MPG123_NEW_FORMAT) return StartConversion();
  if (result == MPG123_OK) return true;
  if (result == MPG123_NEED_MORE && fed_ < bytes_.size()) return Feed();
  // The whole file was fed: needing more means it has ended.
  if (result != MPG123_NEED_MORE && result != MPG123_DONE) return false;
  return Finish();
}

bool Mp3Stream::Cursor::StartConversion() {
  // Samples already converted in another format: left to the whole decode.
  if (pcmBytes_ > 0) return false;
  int encoding = 0;
  mpg123_getformat(handle_, &rate_, &channels_, &encoding);
  if (channels_ <= 0 || rate_ <= 0) return false;
  // SDL's resampler is not seamless between pieces: a file that needs
  // resampling is decoded whole, in one piece, instead.
  if (rate_ != SoundMixer::kMixRate) return false;
  // A track that says it lasts longer than any sound may is not decoded
  // through to find out.
  const off_t stated = mpg123_length(handle_);
  if (stated > 0 && LastsLongerThanAnySound(static_cast<uint64_t>(stated), static_cast<int>(rate_))) return false;
  if (convert_) SDL_FreeAudioStream(convert_);
  convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels_), static_cast<int>(rate_), AUDIO_S16SYS, 2,
                                SoundMixer::kMixRate);
  return convert_ != nullptr;
}

bool Mp3Stream::Cursor::Convert(size_t bytes) {
  const size_t frameBytes = 2 * static_cast<size_t>(std::max(channels_, 0));
  if (!convert_ || frameBytes == 0 || bytes % frameBytes != 0) return false;
  pcmBytes_ += bytes;
  if (pcmBytes_ > kMaxPcmBytes) return false;
  return SDL_AudioStreamPut(convert_, block_.data(), static_cast<int>(bytes)) == 0 && Drain();
}

bool Mp3Stream::Cursor::Drain() {
  const int available = SDL_AudioStreamAvailable(convert_);
  if (available <= 0) return true;
  const size_t before = waiting_.size();
  waiting_.resize(before + static_cast<size_t>(available) / sizeof(int16_t));
  const int got = SDL_AudioStreamGet(convert_, waiting_.data() + before, available);
  if (got < 0) return false;
  const size_t frames = std::min(static_cast<size_t>(got) / sizeof(int16_t) / 2, limit_ - produced_);
  waiting_.resize(before + frames * 2);
  produced_ += frames;
  return true;
}

bool Mp3Stream::Cursor::Finish() {
  const size_t frameBytes = 2 * static_cast<size_t>(std::max(channels_, 0));
  if (!convert_ || frameBytes == 0 || pcmBytes_ < frameBytes) return false;
  const uint64_t wanted = pcmBytes_ / frameBytes * SoundMixer::kMixRate / static_cast<uint64_t>(rate_);
  if (wanted > kMaxSoundSeconds * SoundMixer::kMixRate) return false;
  // SDL's resampler keeps its last block back even when flushed: silence
  // after the sound pushes it out, and the result is cut to the true length.
  const std::vector<uint8_t> silence(4096 * frameBytes, 0);
  if (SDL_AudioStreamPut(convert_, silence.data(), static_cast<int>(silence.size())) != 0 ||
      SDL_AudioStreamFlush(convert_) != 0) {
    return false;
  }
  limit_ = std::min<uint64_t>(limit_, wanted);
  if (produced_ > limit_) {
    const size_t extra = std::min(produced_ - limit_, Available());
    waiting_.resize(waiting_.size() - extra * 2);
    produced_ -= extra;
  }
  ended_ = true;
  return Drain();
}

Mp3Stream::Mp3Stream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
Mp3Stream::~Mp3Stream() = default;

std::unique_ptr<Mp3Stream> Mp3Stream::Open(std::vector<uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  std::unique_ptr<Mp3Stream> stream(new Mp3Stream(std::move(bytes)));
  // A first pass through the whole file finds its length, and refuses what
  // the whole decode refuses.
  Cursor probe(stream->bytes_, kNoLimit);
  if (!probe.Restart() || !probe.SkipTo(kNoLimit) || !probe.Ended() || probe.Position() == 0) return nullptr;
  stream->frames_ = probe.Position();
  stream->sourceRate_ = probe.Rate();
  stream->playing_ = std::make_unique<Cursor>(stream->bytes_, stream->frames_);
  if (!stream->playing_->Restart()) return nullptr;
  return stream;
}

Mp3Stream::Cursor* Mp3Stream::CursorFor(size_t position) {
  // The decoder nearest before the position, or the first one started over.
  Cursor* best = nullptr;
  for (Cursor* cursor : {playing_.get(), waiting_.get()}) {
    if (cursor && cursor->Position() <= position && (!best || cursor->Position() > best->Position())) best = cursor;
  }
  if (!best) return playing_->Restart() ? playing_.get() : nullptr;
  if (best == waiting_.get()) std::swap(playing_, waiting_);
  return playing_.get();
}

void Mp3Stream::PrepareJump(size_t budget) {
  // A jump to the start needs no preparing: a new decoder starts there.
  if (jumpTarget_ == 0 || jumpTarget_ >= frames_) return;
  if (!waiting_) {
    waiting_ = std::make_unique<Cursor>(bytes_, frames_);
    if (!waiting_->Restart()) return;
  } else if (waiting_->Position() > jumpTarget_ && !waiting_->Restart()) {
    return;
  }
  waiting_->SkipTo(jumpTarget_, budget);
}

const int16_t* Mp3Stream::Read(size_t position, size_t frames, size_t* got) {
  *got = 0;
  if (position >= frames_) return nullptr;
  Cursor* cursor = CursorFor(position);
  if (!cursor || !cursor->SkipTo(position) || !cursor->Fill() || cursor->Position() != position) return nullptr;
  const size_t count = std::min(frames, cursor->Available());
  const int16_t* data = cursor->Data();
  cursor->Take(count);
  *got = count;
  PrepareJump(count * kJumpPrepareSpeed);
  return data;
}
