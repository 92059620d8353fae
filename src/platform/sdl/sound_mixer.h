// The game's own mixer: decoded sounds, each with a fixed number of voices
// (how many instances may sound at once), mixed into 16-bit stereo. It knows
// nothing of devices: the audio backend calls Render from its device
// callback, or with no output to let time pass when there is no device.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/sdl/sound_stream.h"

// A decoded sound in the mixer's format: interleaved 16-bit stereo at
// kMixRate frames a second.
struct PcmSound {
  std::vector<int16_t> samples;
  int sourceRate = 44100;  // the file's own rate, which loop points count in
  size_t Frames() const { return samples.size() / 2; }
};

class SoundMixer {
 public:
  static constexpr int kMixRate = 44100;

  int Add(std::shared_ptr<const PcmSound> pcm, int bufferCount);
  // A sound decoded as it plays, with one voice.
  int Add(std::unique_ptr<Mp3Stream> stream);
  void Remove(int id);
  // fromStart: a new instance from the beginning (restarting the oldest when
  // every voice sounds). Otherwise a sound already playing keeps playing, and
  // a stopped one resumes where it stopped.
  void Play(int id, bool loop, bool fromStart);
  void Stop(int id);
  // 0..255 silent..full; up to 1020 amplifies (the sum is clipped).
  void SetVolume(int id, int volume);
  // In frames of the file's own rate; -1 loops to the beginning.
  void SetLoopStart(int id, int samples);
  bool IsPlaying(int id) const;
  bool Exists(int id) const { return sounds_.count(id) != 0; }
  // Mixes `frames` frames of every sounding voice into `out` (stereo
  // frames), or only advances the voices when `out` is null.
  void Render(int16_t* out, int frames);
  // Voices sounding now, over all sounds.
  int SoundingVoices() const;
  // The bytes of samples held by the sounds decoded whole.
  uint64_t DecodedBytes() const;

 private:
  struct Voice {
    bool playing = false;
    bool loop = false;
    size_t position = 0;      // in frames
    uint64_t startOrder = 0;  // which voice started longest ago
  };
  // Either decoded whole (pcm) or as it plays (stream).
  struct Sound {
    std::shared_ptr<const PcmSound> pcm;
    std::unique_ptr<Mp3Stream> stream;
    int volume = 255;
    int loopStart = -1;
    std::vector<Voice> voices;
  };
  // Advances (and mixes, when `mix` is set) one voice by `frames` frames.
  void RunVoice(Sound& sound, Voice& voice, float* mix, int frames);
  size_t LoopFrame(const Sound& sound) const;
  static size_t Length(const Sound& sound);
  // Up to `frames` frames from `position` on; *got says how many.
  static const int16_t* SamplesAt(Sound& sound, size_t position, size_t frames, size_t* got);

  std::map<int, Sound> sounds_;
  std::vector<float> mix_;
  uint64_t startCounter_ = 0;
  int nextId_ = 1;
};
