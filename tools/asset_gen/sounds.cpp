// Stand-in sounds: short synthesized effects as 16-bit mono WAV, and music
// tracks (WAV, or MP3 through the lame encoder) long enough to hold the loop
// point the music table gives them.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "generators.h"

namespace {

constexpr float kPi = 3.14159265f;
// All effects use this sample rate. Durations, the envelope attack and the filter coefficients
// depend on it.
constexpr int kEffectRate = 22050;
// Loop starts are counted in samples at 44100 Hz; tracks without one use half
// the rate, which halves the largest part of the archives.
constexpr int kLoopedMusicRate = 44100;
constexpr int kPlainMusicRate = 22050;

// Deterministic noise, so the same manifest always gives the same files.
struct Noise {
  // The state is seeded from a path hash, so each file gets its own fixed sequence.
  uint32_t state;
  float Next() {
    // This is a 32-bit linear congruential step that wraps modulo 2^32.
    state = state * 1664525u + 1013904223u;
    // The top 24 bits are divided by 2^23, which gives values in [-1, 1).
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

void Put16(Bytes& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}
// One byte at a time, as Put16 and Put32 do: gcc 12 takes a range insert into
// the freshly reserved buffer for a write past its end.
void PutTag(Bytes& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

std::vector<int16_t> ToPcm(const std::vector<float>& signal) {
  std::vector<int16_t> pcm(signal.size());
  for (size_t i = 0; i < signal.size(); ++i) {
    // Samples are clamped to ±1 and scaled to ±32000, which leaves a little headroom below the
    // int16 limits.
    pcm[i] = static_cast<int16_t>(std::clamp(signal[i], -1.0f, 1.0f) * 32000.0f);
  }
  return pcm;
}

// Writes a 44-byte RIFF header followed by little-endian samples. The byte rate is rate x 2, and
// each frame is 2 bytes because the sound is 16-bit mono.
Bytes EncodeWav(const std::vector<int16_t>& pcm, int rate) {
  Bytes out;
  const uint32_t dataSize = static_cast<uint32_t>(pcm.size() * 2);
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // The RIFF size counts everything after this field: the 36 remaining header bytes plus the data.
  Put32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataSize);
  for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));
  return out;
}

// Encodes mono at 64 kbit/s, with the input rate kept as the output rate. The samples go in 8192
// at a time, and the flushed tail is appended.
bool EncodeMp3(const std::vector<int16_t>& pcm, int rate, Bytes& out, std::string& error) {
  lame_global_flags* lame = lame_init();
  if (!lame) {
    error = "lame_init failed";
    return false;
  }
  lame_set_in_samplerate(lame, rate);
  lame_set_out_samplerate(lame, rate);
  lame_set_num_channels(lame, 1);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  lame_set_quality(lame, 7);
  // With the VBR tag turned off, the stream starts directly with audio frames.
  lame_set_bWriteVbrTag(lame, 0);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    error = "lame_init_params failed";
    return false;
  }
  const int chunk = 8192;
  // This gives 8192 x 5 / 4 + 7200 = 17440 bytes. It is the output room lame asks for when it
  // encodes one chunk.
  std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
  std::vector<short> samples(pcm.begin(), pcm.end());
  out.clear();
  for (size_t at = 0; at < samples.size(); at += chunk) {
    int count = static_cast<int>(std::min<size_t>(chunk, samples.size() - at));
    // The same samples are passed for both channel arguments.
    int written = lame_encode_buffer(lame, &samples[at], &samples[at], count, buffer.data(),
                                     static_cast<int>(buffer.size()));
    if (written < 0) {
      lame_close(lame);
      error = "lame_encode_buffer failed";
      return false;
    }
    out.insert(out.end(), buffer.begin(), buffer.begin() + written);
  }
  int written = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
  if (written > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + written);
  lame_close(lame);
  return true;
}

// ---- effects ---------------------------------------------------------------

struct EffectSpec {
  int samples;
  float f0, f1;  // start and end frequency (Hz); for noise, the filter cutoff
  uint32_t seed;
};

// The attack rises linearly over 0.004 x 22050 ≈ 88 samples. After that the level falls as (1 -
// t)^1.6 and reaches zero at the end.
float Envelope(int i, int total) {
  float t = static_cast<float>(i) / total;
  float attack = std::min(1.0f, i / (0.004f * kEffectRate));
  return attack * std::pow(1.0f - t, 1.6f);
}

float GlideFrequency(const EffectSpec& effect, int i) {
  float t = static_cast<float>(i) / effect.samples;
  // The glide is exponential. For example, going from 200 to 800 Hz passes 400 Hz at the halfway
  // point.
  return effect.f0 * std::pow(effect.f1 / effect.f0, t);
}

using VoiceFn = float (*)(const EffectSpec& effect, int i, float& phase, Noise& noise, float& memory);

float VoiceTone(const EffectSpec& effect, int i, float& phase, Noise&, float&) {
  // phase counts cycles. Adding frequency / rate each sample keeps the pitch continuous while it
  // glides.
  phase += GlideFrequency(effect, i) / kEffectRate;
  return std::sin(2 * kPi * phase);
}

float VoiceSquare(const EffectSpec& effect, int i, float& phase, Noise&, float&) {
  phase += GlideFrequency(effect, i) / kEffectRate;
  return (phase - std::floor(phase)) < 0.5f ? 0.6f : -0.6f;
}

float VoiceSaw(const EffectSpec& effect, int i, float& phase, Noise&, float&) {
  phase += GlideFrequency(effect, i) / kEffectRate;
  return 1.2f * (phase - std::floor(phase)) - 0.6f;
}

// Four rising (or falling) steps from f0 to f1: pickups, extends, awards.
float VoiceArpeggio(const EffectSpec& effect, int i, float& phase, Noise&, float&) {
  // The steps run 0 to 3, one per quarter of the sound. For example, 200 to 800 Hz plays about
  // 200, 317, 504 and 800 Hz.
  int step = std::min(3, i * 4 / effect.samples);
  float frequency = effect.f0 * std::pow(effect.f1 / effect.f0, step / 3.0f);
  phase += frequency / kEffectRate;
  return (phase - std::floor(phase)) < 0.5f ? 0.55f : -0.55f;
}

// Low-passed noise with a sliding cutoff: explosions, bangs, footsteps.
float VoiceNoise(const EffectSpec& effect, int i, float&, Noise& noise, float& memory) {
  float cutoff = GlideFrequency(effect, i);
  // This is a one-pole low-pass filter. At a cutoff of about 3500 Hz or above, the coefficient
  // reaches 1 and the noise passes unfiltered.
  float k = std::min(1.0f, 2 * kPi * cutoff / kEffectRate);
  memory += k * (noise.Next() - memory);
  // The gain makes up for the level lost in filtering.
  return memory * 1.8f;
}

struct VoiceSlot {
  const char* name;
  VoiceFn voice;
};

const VoiceSlot kVoices[] = {
    {"tone", VoiceTone}, {"square", VoiceSquare}, {"saw", VoiceSaw}, {"arp", VoiceArpeggio}, {"noise", VoiceNoise},
};

// An unknown name returns nullptr, and GenerateSoundEffect rejects the row.
VoiceFn FindVoice(const std::string& name) {
  for (const VoiceSlot& slot : kVoices) {
    if (name == slot.name) return slot.voice;
  }
  return nullptr;
}

// ---- music -----------------------------------------------------------------

struct Mood {
  const char* name;
  int root;  // MIDI note of the key
  int bpm;
  int scale[5];   // pentatonic steps above the root
  int chords[4];  // chord roots (scale steps) of the four-bar progression
  bool jingle;    // a short phrase that rings out, then silence
  int direction;  // jingles: +1 rises, -1 falls
};

const Mood kMoods[] = {
    {"bright", 60, 132, {0, 2, 4, 7, 9}, {0, 3, 4, 2}, false, 0},
    {"calm", 57, 96, {0, 2, 4, 7, 9}, {0, 2, 3, 4}, false, 0},
    {"dark", 57, 120, {0, 3, 5, 7, 10}, {0, 3, 2, 4}, false, 0},
    {"boss", 52, 156, {0, 3, 5, 7, 10}, {0, 0, 3, 4}, false, 0},
    {"jingle_up", 60, 140, {0, 4, 7, 12, 16}, {0, 0, 0, 0}, true, 1},
    {"jingle_down", 57, 90, {0, 3, 7, 12, 15}, {0, 0, 0, 0}, true, -1},
};

const Mood* FindMood(const std::string& name) {
  for (const Mood& mood : kMoods) {
    if (name == mood.name) return &mood;
  }
  return nullptr;
}

// Standard equal temperament: note 69 is 440 Hz and note 60 is about 261.6 Hz.
float MidiFrequency(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// Scale step (any integer) -> MIDI note: five steps make an octave.
int ScaleNote(const Mood& mood, int step) {
  // This is floor division, so negative steps go down an octave. With root 60 and the bright
  // scale, step 7 gives 60 + 12 + 4 = 76 and step -1 gives 60 - 12 + 9 = 57.
  int octave = step >= 0 ? step / 5 : -((4 - step) / 5);
  return mood.root + 12 * octave + mood.scale[step - octave * 5];
}

struct Voice {
  float rate = kLoopedMusicRate;
  float phase = 0;
  float frequency = 0;
  float level = 0;
  float decay = 0.9997f;
};

// The phase stays in [0, 1), and the level decays geometrically each sample. The output is +level
// for the first duty fraction of each cycle and -level for the rest.
float Pulse(Voice& v, float duty) {
  v.phase += v.frequency / v.rate;
  v.phase -= std::floor(v.phase);
  v.level *= v.decay;
  return (v.phase < duty ? 1.0f : -1.0f) * v.level;
}

float Triangle(Voice& v) {
  v.phase += v.frequency / v.rate;
  v.phase -= std::floor(v.phase);
  v.level *= v.decay;
  // This gives +1 at phase 0 and -1 at phase 0.5.
  return (4.0f * std::fabs(v.phase - 0.5f) - 1.0f) * v.level;
}

// A looping band of melody, bass and drums, drawn from the track's name.
std::vector<float> ComposeLoop(const Mood& mood, uint32_t seed, size_t total, int rate) {
  std::vector<float> out(total, 0.0f);
  Noise random{seed};
  int melody[64];
  int step = 5;
  for (int& note : melody) {
    // The random walk moves at most 2 steps, since the cast truncates toward zero, and stays
    // within steps 2..9. About 15% of the 64 slots become rests.
    step = std::clamp(step + static_cast<int>(random.Next() * 3.0f), 2, 9);
    note = (random.Next() > 0.7f) ? -1000 : step;  // -1000: a rest
  }
  // This is the length of an eighth note in samples. For example, at 44100 Hz and 132 bpm it is
  // 2646000 / 132 / 2 = 10022.
  const int eighth = rate * 60 / mood.bpm / 2;
  // Per-sample decays are raised to 44100 / rate, so notes fade over the same time at 22050 Hz,
  // where each decay is squared.
  const float decayScale = static_cast<float>(kLoopedMusicRate) / rate;
  Voice lead, bass, drum;
  lead.rate = bass.rate = drum.rate = static_cast<float>(rate);
  Noise hiss{seed ^ 0x9E3779B9u};
  for (size_t i = 0; i < total; ++i) {
    if (i % eighth == 0) {
      size_t beat = i / eighth;
      // Eight eighths make a bar, and the four-bar progression repeats. The melody repeats every
      // 64 eighths.
      int bar = static_cast<int>((beat / 8) % 4);
      int note = melody[beat % 64];
      if (note > -1000) {
        // An odd chord root raises the melody by one scale step.
        lead.frequency = MidiFrequency(ScaleNote(mood, note + mood.chords[bar] % 2));
        lead.level = 0.22f;
        lead.decay = std::pow(0.99985f, decayScale);
      }
      if (beat % 2 == 0) {
        // The bass is struck on every second eighth, two octaves below the chord root.
        bass.frequency = MidiFrequency(ScaleNote(mood, mood.chords[bar]) - 24);
        bass.level = 0.3f;
        bass.decay = std::pow(0.99993f, decayScale);
      }
      // Every fourth eighth is accented, and the other eighths are softer.
      drum.level = (beat % 4 == 0) ? 0.25f : 0.08f;
      drum.decay = std::pow((beat % 4 == 0) ? 0.9990f : 0.9970f, decayScale);
    }
    bool kicking = (i / eighth) % 4 == 0;
    // On accented eighths the drum is a sine at about 84 Hz, whatever the rate. On the others it
    // is noise.
    float kick = drum.level * (kicking ? std::sin(i % eighth * 0.012f * decayScale) : hiss.Next());
    drum.level *= drum.decay;
    // The three parts are summed without normalising, and ToPcm clamps any peaks.
    out[i] = Pulse(lead, 0.25f) + Triangle(bass) + kick;
  }
  return out;
}

// A short arpeggio that ends on a held chord and fades: stage clear, game over.
std::vector<float> ComposeJingle(const Mood& mood, size_t total, int rate) {
  std::vector<float> out(total, 0.0f);
  const int eighth = rate * 60 / mood.bpm / 2;
  const float decayScale = static_cast<float>(kLoopedMusicRate) / rate;
  Voice notes[3];
  for (Voice& v : notes) v.rate = static_cast<float>(rate);
  for (size_t i = 0; i < total; ++i) {
    size_t beat = i / eighth;
    // Only the first eight eighths strike notes. After that the voices simply decay into silence.
    if (i % eighth == 0 && beat < 8) {
      int index = mood.direction > 0 ? static_cast<int>(beat) : 7 - static_cast<int>(beat);
      // Notes rotate through three voices, so each keeps ringing under the next two.
      Voice& v = notes[beat % 3];
      v.frequency = MidiFrequency(ScaleNote(mood, index));
      v.level = 0.25f;
      // The last note decays more slowly.
      v.decay = std::pow(beat == 7 ? 0.99996f : 0.9998f, decayScale);
    }
    float sum = 0;
    for (Voice& v : notes) sum += Pulse(v, 0.5f) * 0.8f;
    out[i] = sum;
  }
  return out;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool GenerateSoundEffect(const AssetEntry& entry, Bytes& out, std::string& error) {
  int milliseconds = 0;
  EffectSpec effect{};
  VoiceFn voice = FindVoice(FieldOr(entry.args, 1, ""));
  // The duration must be 10 to 10000 ms, and the voice name must be known. Both frequencies must
  // be positive, because GlideFrequency divides one by the other.
  if (!FieldInt(entry.args, 0, milliseconds) || milliseconds < 10 || milliseconds > 10000 || !voice ||
      !FieldFloat(entry.args, 2, effect.f0) || !FieldFloat(entry.args, 3, effect.f1) || effect.f0 <= 0 ||
      effect.f1 <= 0) {
    error = "se needs: milliseconds voice(tone|square|saw|arp|noise) startHz endHz";
    return false;
  }
  // For example, 250 ms gives 250 x 22050 / 1000 = 5512 samples.
  effect.samples = milliseconds * kEffectRate / 1000;
  effect.seed = HashText(entry.path);
  std::vector<float> signal(effect.samples);
  float phase = 0, memory = 0;
  Noise noise{effect.seed};
  for (int i = 0; i < effect.samples; ++i) {
    signal[i] = 0.7f * Envelope(i, effect.samples) * voice(effect, i, phase, noise, memory);
  }
  out = EncodeWav(ToPcm(signal), kEffectRate);
  return true;
}

bool GenerateMusic(const AssetEntry& entry, Bytes& out, std::string& error) {
  int loopStart = -1;
  float seconds = 0;
  const Mood* mood = FindMood(FieldOr(entry.args, 2, ""));
  // A first field that reads as empty leaves loopStart at -1. Anything else must parse as an
  // integer.
  bool loopGiven = FieldOr(entry.args, 0, "") == "" || FieldInt(entry.args, 0, loopStart);
  if (!loopGiven || !FieldFloat(entry.args, 1, seconds) || seconds <= 0 || seconds > 600 || !mood) {
    error = "bgm needs: loopStart(samples or -) seconds mood(bright|calm|dark|boss|jingle_up|jingle_down)";
    return false;
  }
  const bool mp3 = EndsWith(entry.path, ".mp3");
  if (!mp3 && !EndsWith(entry.path, ".wav")) {
    error = "music files end in .wav or .mp3";
    return false;
  }
  // MP3 stays at 44100 Hz (MPEG-1 frames); the loop point lies inside the
  // track, followed by `seconds` more.
  const int rate = (loopStart >= 0 || mp3) ? kLoopedMusicRate : kPlainMusicRate;
  // The track holds the loop start plus seconds of music. For example, a loop at 88200 with 30
  // seconds gives 1411200 samples at 44100 Hz.
  size_t total = static_cast<size_t>(std::max(0, loopStart)) + static_cast<size_t>(seconds * rate);
  // Jingles ignore the seed and depend only on their mood.
  std::vector<float> signal = mood->jingle ? ComposeJingle(*mood, total, rate)
                                           : ComposeLoop(*mood, HashText(entry.path), total, rate);
  std::vector<int16_t> pcm = ToPcm(signal);
  if (mp3) return EncodeMp3(pcm, rate, out, error);
  out = EncodeWav(pcm, rate);
  return true;
}
