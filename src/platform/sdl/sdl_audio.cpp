/*
 * Feeds one SDL audio device from a SoundMixer, or advances that mixer by the wall clock when no
 * device could be opened. Each public call takes a Guard, which locks the device so SDL's callback
 * thread never sees a half-changed mixer, or, without a device, first renders the frames the clock
 * says have passed. Start brings up the audio subsystem and device, and Stop (also run by the
 * destructor) closes both. CreateSound streams single-voice MP3 data and decodes everything else
 * whole, within a per-file and a total memory limit.
 */
#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/sdl/sound_decode.h"

namespace {
constexpr int kDeviceFrames = 1024;  // about 23 ms a block
}

SdlAudio::Guard::Guard(SdlAudio& audio) : audio_(audio) {
  // The lock is held until the destructor runs, so the Guard must live for the whole mixer call it
  // protects.
  if (audio_.device_) SDL_LockAudioDevice(audio_.device_);
  else audio_.CatchUpWithClock();
}

SdlAudio::Guard::~Guard() {
  if (audio_.device_) SDL_UnlockAudioDevice(audio_.device_);
}

SdlAudio::~SdlAudio() { Stop(); }

bool SdlAudio::Start() {
  if (device_) return true;
  // When the subsystem came up but the device failed, the flag stays set, so a later Start retries
  // only the device.
  if (!subsystemUp_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "sound: no audio (%s); running silent\n", SDL_GetError());
      return false;
    }
    subsystemUp_ = true;
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = SoundMixer::kMixRate;
  want.format = AUDIO_S16SYS;
  // Two channels of signed 16-bit samples make four bytes a frame, which is what Callback divides
  // the byte count by.
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have;
  // SDL converts to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    std::fprintf(stderr, "sound: no audio device (%s); running silent\n", SDL_GetError());
    return false;
  }
  // Devices open paused; unpausing starts the callbacks.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// Clearing both fields lets a later Start open everything again; until then every Guard runs the
// mixer on the clock instead.
void SdlAudio::Stop() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemUp_ = false;
}

void SDLCALL SdlAudio::Callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  // Runs on SDL's audio thread with the device locked; for example, 4096 bytes become 1024 stereo
  // frames.
  audio->mixer_.Render(reinterpret_cast<int16_t*>(stream), length / 4);
}

void SdlAudio::CatchUpWithClock() {
  const Uint32 now = SDL_GetTicks();
  // The first call only records the time, so time before the first mixer call is never rendered.
  if (!clockStarted_) {
    clockStarted_ = true;
    clockMs_ = now;
    return;
  }
  // Unsigned subtraction still gives the right span after SDL_GetTicks wraps around.
  const Uint32 elapsed = now - clockMs_;
  // Whole frames only; the rest of a millisecond waits for the next call.
  const uint64_t frames = static_cast<uint64_t>(elapsed) * SoundMixer::kMixRate / 1000;
  if (frames == 0) return;
  clockMs_ += static_cast<Uint32>(frames * 1000 / SoundMixer::kMixRate);
  for (uint64_t left = frames; left > 0;) {
    // Renders in steps of at most 1 << 20 frames so each count fits the int that Render takes,
    // even after a long gap between calls.
    const int step = static_cast<int>(left > 1u << 20 ? 1u << 20 : left);
    mixer_.Render(nullptr, step);
    left -= static_cast<uint64_t>(step);
  }
}

// Returns the mixer's id for the sound, or -1 when it could not be loaded. If the MP3 stream does
// not open, the data falls through to being decoded whole.
int SdlAudio::CreateSound(const std::vector<uint8_t>& fileBytes, int bufferCount) {
  // Music (one voice) in MP3 plays as it decodes; the rest is decoded whole.
  if (bufferCount <= 1 && !LooksLikeWav(fileBytes)) {
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::Open(fileBytes);
    if (stream) {
      Guard guard(*this);
      return mixer_.Add(std::move(stream));
    }
  }
  // Bound by its file's size and by what the sounds loaded already left of
  // the budget: such a sound is refused like a damaged one.
  const uint64_t held = DecodedBytes();
  DecodeLimit limit;
  limit.maxBytes = fileBytes.size() * kMaxDecodedBytesPerFileByte;
  // Clamped at zero: if sounds already hold more than the budget, any further whole decode that
  // needs memory is refused.
  limit.memoryLeft = held < kDecodedSoundBudget ? kDecodedSoundBudget - held : 0;
  auto pcm = std::make_shared<PcmSound>();
  if (!DecodeSoundFile(fileBytes, pcm.get(), &limit)) {
    if (limit.exceeded) {
      std::fprintf(stderr,
                   "sound: a sound file of %zu bytes would take more memory than allowed (%llu MB of samples at most "
                   "for its size; %llu MB left of the %llu MB all sounds may take); it is not loaded\n",
                   fileBytes.size(), static_cast<unsigned long long>(limit.maxBytes / 1000000),
                   static_cast<unsigned long long>(limit.memoryLeft / 1000000),
                   static_cast<unsigned long long>(kDecodedSoundBudget / 1000000));
    } else if (limit.tooLong) {
      std::fprintf(stderr, "sound: a sound file of %zu bytes lasts longer than the %llu minutes a sound may; it is "
                           "not loaded\n",
                   fileBytes.size(), static_cast<unsigned long long>(kMaxSoundSeconds / 60));
    }
    return -1;
  }
  Guard guard(*this);
  return mixer_.Add(std::move(pcm), bufferCount);
}

uint64_t SdlAudio::DecodedBytes() {
  Guard guard(*this);
  return mixer_.DecodedBytes();
}

void SdlAudio::DestroySound(int id) {
  Guard guard(*this);
  mixer_.Remove(id);
}

void SdlAudio::Play(int id, bool loop, bool fromStart) {
  // Each of these calls only forwards to the mixer under a Guard.
  Guard guard(*this);
  mixer_.Play(id, loop, fromStart);
}

void SdlAudio::StopSound(int id) {
  Guard guard(*this);
  mixer_.Stop(id);
}

void SdlAudio::SetVolume(int id, int volume) {
  Guard guard(*this);
  mixer_.SetVolume(id, volume);
}

void SdlAudio::SetLoopStart(int id, int samples) {
  Guard guard(*this);
  mixer_.SetLoopStart(id, samples);
}

bool SdlAudio::IsPlaying(int id) {
  Guard guard(*this);
  return mixer_.IsPlaying(id);
}
