/*
 * Keeps sounds in a map by id, each either a whole decoded PCM buffer held through a shared
 * pointer or an Mp3Stream it owns, and each with its own vector of voices. Play starts, restarts
 * or resumes a voice, while Stop, SetVolume and SetLoopStart change per-sound state. Render runs
 * every playing voice through RunVoice, which adds gain-scaled samples into a float buffer that is
 * then clipped to 16-bit. Ids come from a counter starting at 1 and are never reused.
 * startCounter_ stamps each start so Play can find the newest or the oldest voice.
 */
#include "platform/sdl/sound_mixer.h"

#include <algorithm>

int SoundMixer::Add(std::shared_ptr<const PcmSound> pcm, int bufferCount) {
  // A null or empty sound gets no entry and returns -1, which matches no id because ids start at
  // 1.
  if (!pcm || pcm->Frames() == 0) return -1;
  Sound sound;
  sound.pcm = std::move(pcm);
  // A buffer count below 1 still gets one voice, so Play always has a voice to pick: 0 gives 1, 4
  // gives 4.
  sound.voices.resize(static_cast<size_t>(std::max(1, bufferCount)));
  const int id = nextId_++;
  sounds_[id] = std::move(sound);
  return id;
}

int SoundMixer::Add(std::unique_ptr<Mp3Stream> stream) {
  if (!stream || stream->Frames() == 0) return -1;
  Sound sound;
  sound.stream = std::move(stream);
  // A stream decodes forward from one playing position, so it is given a single voice.
  sound.voices.resize(1);
  const int id = nextId_++;
  sounds_[id] = std::move(sound);
  return id;
}

size_t SoundMixer::Length(const Sound& sound) { return sound.stream ? sound.stream->Frames() : sound.pcm->Frames(); }

const int16_t* SoundMixer::SamplesAt(Sound& sound, size_t position, size_t frames, size_t* got) {
  // A stream may return fewer frames than asked, or null, whereas PCM always returns all of them,
  // so the caller must keep position plus frames within Length.
  if (sound.stream) return sound.stream->Read(position, frames, got);
  *got = frames;
  return sound.pcm->samples.data() + position * 2;
}

void SoundMixer::Remove(int id) { sounds_.erase(id); }

uint64_t SoundMixer::DecodedBytes() const {
  uint64_t bytes = 0;
  for (const auto& entry : sounds_) {
    // Streams add nothing here, and the same shared PCM added under two ids counts twice.
    if (entry.second.pcm) bytes += entry.second.pcm->samples.size() * sizeof(int16_t);
  }
  return bytes;
}

void SoundMixer::Play(int id, bool loop, bool fromStart) {
  auto it = sounds_.find(id);
  if (it == sounds_.end()) return;
  std::vector<Voice>& voices = it->second.voices;
  if (!fromStart) {
    bool anyPlaying = false;
    for (Voice& v : voices) {
      if (v.playing) {
        v.loop = loop;
        anyPlaying = true;
      }
    }
    // A sound that is already playing keeps its positions; only its loop flag changes.
    if (anyPlaying) return;
    // Resume the voice that last started.
    Voice& last = *std::max_element(voices.begin(), voices.end(),
                                    [](const Voice& a, const Voice& b) { return a.startOrder < b.startOrder; });
    // A voice left at or past the end starts over from frame 0 instead of ending at once.
    if (last.position >= Length(it->second)) last.position = 0;
    last.playing = true;
    last.loop = loop;
    last.startOrder = ++startCounter_;
    return;
  }
  Voice* chosen = nullptr;
  for (Voice& v : voices) {
    if (!v.playing) {
      chosen = &v;
      break;
    }
  }
  if (!chosen) {
    // When every voice is busy, the one started longest ago is taken over: of voices stamped 5 and
    // 7, the one stamped 5 restarts.
    chosen = &*std::min_element(voices.begin(), voices.end(),
                                [](const Voice& a, const Voice& b) { return a.startOrder < b.startOrder; });
  }
  chosen->playing = true;
  chosen->loop = loop;
  chosen->position = 0;
  chosen->startOrder = ++startCounter_;
}

void SoundMixer::Stop(int id) {
  auto it = sounds_.find(id);
  if (it == sounds_.end()) return;
  for (Voice& v : it->second.voices) v.playing = false;
}

void SoundMixer::SetVolume(int id, int volume) {
  auto it = sounds_.find(id);
  // Clamped to 0..1020, so 2000 becomes 1020, which is a gain of 4.0.
  if (it != sounds_.end()) it->second.volume = std::max(0, std::min(1020, volume));
}

void SoundMixer::SetLoopStart(int id, int samples) {
  auto it = sounds_.find(id);
  // Any negative value is stored as -1, meaning loop to frame 0.
  if (it != sounds_.end()) it->second.loopStart = samples < 0 ? -1 : samples;
}

bool SoundMixer::IsPlaying(int id) const {
  auto it = sounds_.find(id);
  if (it == sounds_.end()) return false;
  for (const Voice& v : it->second.voices) {
    if (v.playing) return true;
  }
  return false;
}

int SoundMixer::SoundingVoices() const {
  int count = 0;
  for (const auto& entry : sounds_) {
    for (const Voice& v : entry.second.voices) count += v.playing ? 1 : 0;
  }
  return count;
}

size_t SoundMixer::LoopFrame(const Sound& sound) const {
  if (sound.loopStart < 0) return 0;
  // Loop points count in the file's own frames.
  const int sourceRate = sound.stream ? sound.stream->SourceRate() : sound.pcm->sourceRate;
  // The product is taken in 64 bits so it cannot overflow an int. A loop start of 22050 at 22050
  // Hz gives 22050 * 44100 / 22050 = 44100 mix frames.
  const uint64_t frame = static_cast<uint64_t>(sound.loopStart) * kMixRate / static_cast<uint64_t>(sourceRate);
  // A loop point at or past the end falls back to frame 0.
  return frame < Length(sound) ? static_cast<size_t>(frame) : 0;
}

void SoundMixer::RunVoice(Sound& sound, Voice& voice, float* mix, int frames) {
  const size_t length = Length(sound);
  // On every run of a looping voice, the stream is told where the loop lands so it can prepare its
  // second decoder.
  if (sound.stream && voice.loop) sound.stream->ExpectJumpTo(LoopFrame(sound));
  // A volume of 255 gives a gain of 1.0, and 1020 gives 4.0.
  const float gain = sound.volume / 255.0f;
  int done = 0;
  while (done < frames && voice.playing) {
    if (voice.position >= length) {
      if (!voice.loop) {
        voice.playing = false;
        voice.position = 0;
        break;
      }
      voice.position = LoopFrame(sound);
    }
    // Each run stops at whichever comes first: the end of the block or the end of the sound.
    size_t run = std::min(static_cast<size_t>(frames - done), length - voice.position);
    // A stream decodes even when silent, so that it keeps up a block at a
    // time; with no output at all, it catches up when next heard.
    if (mix) {
      const int16_t* from = SamplesAt(sound, voice.position, run, &run);
      // A stream that fails or yields nothing stops the voice and rewinds it.
      if (!from || run == 0) {
        voice.playing = false;
        voice.position = 0;
        break;
      }
      float* to = mix + static_cast<size_t>(done) * 2;
      // At gain 0 nothing is added, but the position below still advances.
      if (gain > 0) {
        for (size_t i = 0; i < run * 2; ++i) to[i] += from[i] * gain;
      }
    }
    voice.position += run;
    done += static_cast<int>(run);
  }
  // A sound that ends exactly at the end of a block is over now, not one
  // block later.
  if (voice.playing && !voice.loop && voice.position >= length) {
    voice.playing = false;
    voice.position = 0;
  }
}

void SoundMixer::Render(int16_t* out, int frames) {
  if (frames <= 0) return;
  float* mix = nullptr;
  if (out) {
    // mix_ is reused across calls and is refilled with zeros to frames * 2 floats each time.
    mix_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    mix = mix_.data();
  }
  for (auto& entry : sounds_) {
    for (Voice& voice : entry.second.voices) {
      if (voice.playing) RunVoice(entry.second, voice, mix, frames);
    }
  }
  if (!out) return;
  for (size_t i = 0; i < mix_.size(); ++i) {
    // The summed voices are clipped to the 16-bit range before conversion.
    const float v = std::max(-32768.0f, std::min(32767.0f, mix_[i]));
    out[i] = static_cast<int16_t>(v);
  }
}
