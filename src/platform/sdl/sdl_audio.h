// Sound on SDL2: one output device fed by the game's own mixer. Without a
// device the mixer still runs on the clock, so sounds end when they would
// have ended and the game's waits for music behave the same.
#pragma once

#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl/sound_mixer.h"

class SdlAudio : public AudioBackend {
 public:
  ~SdlAudio() override;
  bool Start() override;
  void Stop() override;
  int CreateSound(const std::vector<uint8_t>& fileBytes, int bufferCount) override;
  void DestroySound(int id) override;
  void Play(int id, bool loop, bool fromStart) override;
  void StopSound(int id) override;
  void SetVolume(int id, int volume) override;
  void SetLoopStart(int id, int samples) override;
  bool IsPlaying(int id) override;

  bool HasDevice() const { return device_ != 0; }
  // The bytes of samples of the sounds decoded whole, which the decoded
  // sound budget bounds.
  uint64_t DecodedBytes();

 private:
  // Holds the device callback off while the mixer changes; without a device
  // it first lets the mixer catch up with the clock.
  class Guard {
   public:
    explicit Guard(SdlAudio& audio);
    ~Guard();

   private:
    SdlAudio& audio_;
  };
  static void SDLCALL Callback(void* self, Uint8* stream, int length);
  void CatchUpWithClock();

  SoundMixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystemUp_ = false;
  Uint32 clockMs_ = 0;
  bool clockStarted_ = false;
};
