// The mixer, the WAV and MP3 decoders and the SDL sound backend with and
// without an audio device.
#include <SDL.h>
#include <gtest/gtest.h>
#include <lame/lame.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sound_decode.h"
#include "platform/sdl/sound_mixer.h"
#include "platform/sdl/sound_stream.h"
#include "support/tone_mp3.h"

namespace {

// A sound whose left sample of frame i is i (and right is -i).
std::shared_ptr<PcmSound> Ramp(int frames, int sourceRate = 44100) {
  auto pcm = std::make_shared<PcmSound>();
  pcm->sourceRate = sourceRate;
  for (int i = 0; i < frames; ++i) {
    pcm->samples.push_back(static_cast<int16_t>(i));
    pcm->samples.push_back(static_cast<int16_t>(-i));
  }
  return pcm;
}

std::shared_ptr<PcmSound> Constant(int frames, int16_t value) {
  auto pcm = std::make_shared<PcmSound>();
  pcm->samples.assign(static_cast<size_t>(frames) * 2, value);
  return pcm;
}

std::vector<int16_t> Mix(SoundMixer& mixer, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  mixer.Render(out.data(), frames);
  return out;
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> MakeWav(int rate, int channels, int bits, const std::vector<int>& samples) {
  std::vector<uint8_t> data;
  for (int s : samples) PutLe(data, bits == 8 ? uint32_t(s + 128) : uint32_t(s), bits / 8);
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  PutLe(out, 36 + uint32_t(data.size()), 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, uint32_t(channels), 2);
  PutLe(out, uint32_t(rate), 4);
  PutLe(out, uint32_t(rate * channels * bits / 8), 4);
  PutLe(out, uint32_t(channels * bits / 8), 2);
  PutLe(out, uint32_t(bits), 2);
  for (char c : std::string("data")) out.push_back(uint8_t(c));
  PutLe(out, uint32_t(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> MakeMp3(int rate, double seconds) {
  lame_global_flags* lame = lame_init();
  lame_set_in_samplerate(lame, rate);
  lame_set_num_channels(lame, 1);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  lame_init_params(lame);
  const int count = int(rate * seconds);
  std::vector<short> pcm(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) pcm[size_t(i)] = short(8000 * std::sin(i * 2 * M_PI * 440 / rate));
  std::vector<uint8_t> out(static_cast<size_t>(count) * 2 + 7200);
  int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), count, out.data(), int(out.size()));
  n += lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
  lame_close(lame);
  out.resize(static_cast<size_t>(n));
  return out;
}

// A mono MP3 of a tone at about `kbits` kbit/s with the Xing frame that
// states its length, as encoders write it: over the first frame, last.
std::vector<uint8_t> MakeMp3StatingItsLength(int rate, double seconds, int kbits = 32) {
  return ToneMp3(rate, seconds, kbits, true, 8000);
}

TEST(SoundMixerTest, APlayOnceSoundEndsAtItsLastFrame) {
  SoundMixer mixer;
  int id = mixer.Add(Ramp(100), 1);
  mixer.Play(id, false, true);
  EXPECT_TRUE(mixer.IsPlaying(id));
  std::vector<int16_t> out = Mix(mixer, 60);
  EXPECT_EQ(out[2 * 59], 59);
  EXPECT_EQ(out[2 * 59 + 1], -59);
  EXPECT_TRUE(mixer.IsPlaying(id));
  out = Mix(mixer, 60);
  EXPECT_EQ(out[2 * 39], 99);
  EXPECT_EQ(out[2 * 40], 0) << "silence after the end";
  EXPECT_FALSE(mixer.IsPlaying(id));
  mixer.Play(id, false, true);
  mixer.Render(nullptr, 100);
  EXPECT_FALSE(mixer.IsPlaying(id)) << "ends at a block end exactly";
}

TEST(SoundMixerTest, LoopsReturnToTheLoopStartCountedInTheFilesFrames) {
  SoundMixer mixer;
  int id = mixer.Add(Ramp(100), 1);
  mixer.SetLoopStart(id, 50);
  mixer.Play(id, true, false);
  std::vector<int16_t> out = Mix(mixer, 160);
  EXPECT_EQ(out[2 * 99], 99);
  EXPECT_EQ(out[2 * 100], 50);
  EXPECT_EQ(out[2 * 150], 50);
  EXPECT_TRUE(mixer.IsPlaying(id));
  mixer.SetLoopStart(id, -1);
  out = Mix(mixer, 60);  // frames 60..99 of the sound, then from 0
  EXPECT_EQ(out[2 * 40], 0);
  // A file at half the mixer's rate: its sample 25 is the mixer's frame 50.
  int half = mixer.Add(Ramp(100, 22050), 1);
  mixer.Stop(id);
  mixer.SetLoopStart(half, 25);
  mixer.Play(half, true, true);
  out = Mix(mixer, 101);
  EXPECT_EQ(out[2 * 100], 50);
  // A loop start beyond the end loops to the beginning.
  mixer.SetLoopStart(half, 1000);
  out = Mix(mixer, 100);
  EXPECT_TRUE(mixer.IsPlaying(half));
}

TEST(SoundMixerTest, VolumeScalesUpTo1020AndTheSumClips) {
  struct Case {
    int volume;
    int16_t expected;
  };
  for (Case c : {Case{0, 0}, Case{255, 1000}, Case{128, 501}, Case{510, 2000}, Case{1020, 4000}, Case{5000, 4000}}) {
    SoundMixer mixer;
    int id = mixer.Add(Constant(10, 1000), 1);
    mixer.SetVolume(id, c.volume);
    mixer.Play(id, false, true);
    EXPECT_NEAR(Mix(mixer, 1)[0], c.expected, 1) << "volume " << c.volume;
  }
  SoundMixer mixer;
  int loud = mixer.Add(Constant(10, 20000), 2);
  mixer.SetVolume(loud, 1020);
  mixer.Play(loud, false, true);
  EXPECT_EQ(Mix(mixer, 1)[0], 32767);
}

TEST(SoundMixerTest, BufferCountLimitsInstancesAndANewPlayRestartsTheOldest) {
  SoundMixer mixer;
  int id = mixer.Add(Constant(1000, 100), 2);
  mixer.Play(id, false, true);
  mixer.Render(nullptr, 10);
  mixer.Play(id, false, true);
  EXPECT_EQ(mixer.SoundingVoices(), 2);
  EXPECT_EQ(Mix(mixer, 1)[0], 200) << "two instances sound together";
  mixer.Play(id, false, true);
  EXPECT_EQ(mixer.SoundingVoices(), 2) << "a third play takes over the oldest";
  // The restarted voice is now one frame behind the second one.
  mixer.Render(nullptr, 990);
  EXPECT_EQ(mixer.SoundingVoices(), 2);
  mixer.Render(nullptr, 9);
  EXPECT_EQ(mixer.SoundingVoices(), 1);
  mixer.Render(nullptr, 1);
  EXPECT_EQ(mixer.SoundingVoices(), 0);
}

TEST(SoundMixerTest, PlayWithoutFromStartResumesAndLeavesAPlayingSoundAlone) {
  SoundMixer mixer;
  int id = mixer.Add(Ramp(100), 1);
  mixer.Play(id, false, false);
  mixer.Render(nullptr, 30);
  mixer.Play(id, false, false);
  EXPECT_EQ(Mix(mixer, 1)[0], 30) << "not restarted";
  mixer.Stop(id);
  EXPECT_FALSE(mixer.IsPlaying(id));
  EXPECT_EQ(Mix(mixer, 1)[0], 0);
  mixer.Play(id, false, false);
  EXPECT_EQ(Mix(mixer, 1)[0], 31) << "resumed where it stopped";
  mixer.Play(id, false, true);
  EXPECT_EQ(Mix(mixer, 1)[0], 0) << "from the start";
  mixer.Remove(id);
  mixer.Play(id, false, true);
  EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(SoundDecodeTest, WavFilesOfAnyLayoutBecomeStereoAtTheMixRate) {
  PcmSound pcm;
  ASSERT_TRUE(DecodeWav(MakeWav(44100, 2, 16, {1000, -1000, 2000, -2000, 3000, -3000}), &pcm));
  ASSERT_EQ(pcm.Frames(), 3u);
  EXPECT_EQ(pcm.samples[2], 2000);
  EXPECT_EQ(pcm.samples[3], -2000);
  std::vector<int> mono(22050, 64);
  ASSERT_TRUE(DecodeWav(MakeWav(22050, 1, 8, mono), &pcm));
  EXPECT_NEAR(double(pcm.Frames()), 44100.0, 100.0);
  EXPECT_EQ(pcm.sourceRate, 22050);
  EXPECT_NEAR(pcm.samples[20000], 64 * 256, 300);
  EXPECT_EQ(pcm.samples[20000], pcm.samples[20001]) << "mono goes to both sides";
}

// The samples of converting PCM in one piece, cut to the sound's length as
// the decoder cuts them.
std::vector<int16_t> OnePieceConversion(SDL_AudioFormat format, int rate, int channels, const uint8_t* data,
                                        size_t bytes) {
  const size_t frameBytes = size_t(channels) * SDL_AUDIO_BITSIZE(format) / 8;
  const size_t frames = bytes / frameBytes;
  SDL_AudioStream* stream = SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_S16SYS, 2, SoundMixer::kMixRate);
  if (!stream) return {};
  // The sound, then silence to push the resampler's last block out.
  const std::vector<uint8_t> silence(4096 * frameBytes, format == AUDIO_U8 ? 0x80 : 0);
  SDL_AudioStreamPut(stream, data, int(frames * frameBytes));
  SDL_AudioStreamPut(stream, silence.data(), int(silence.size()));
  SDL_AudioStreamFlush(stream);
  std::vector<int16_t> whole(size_t(SDL_AudioStreamAvailable(stream)) / 2);
  SDL_AudioStreamGet(stream, whole.data(), int(whole.size() * 2));
  SDL_FreeAudioStream(stream);
  whole.resize(frames * SoundMixer::kMixRate / size_t(rate) * 2);
  return whole;
}

// The same for PCM as a WAV file written by MakeWav holds it.
std::vector<int16_t> ConvertedInOnePiece(const std::vector<uint8_t>& wav, int rate, int channels, int bits) {
  const size_t dataStart = 44;
  return OnePieceConversion(bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, rate, channels, wav.data() + dataStart,
                            wav.size() - dataStart);
}

// The same for what SDL's WAV reader makes of a file.
std::vector<int16_t> ConvertedFromSdlsReader(const std::vector<uint8_t>& wav) {
  SDL_AudioSpec wavFormat;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1, &wavFormat, &data, &length)) return {};
  std::vector<int16_t> converted = OnePieceConversion(wavFormat.format, wavFormat.freq, wavFormat.channels, data,
                                                      length);
  SDL_FreeWAV(data);
  return converted;
}

// Samples SDL's reader would only copy (8, 16 and 32-bit integers, 32-bit
// floats, also in the extensible format) are converted from the file's own
// bytes, and give exactly what converting the reader's copy gives.
TEST(SoundDecodeTest, WavSamplesReadInPlaceGiveWhatSdlsReaderGives) {
  struct Form {
    const char* label;
    unsigned tag;
    int bits;
  };
  const Form forms[] = {{"8-bit", 1, 8}, {"16-bit", 1, 16}, {"32-bit", 1, 32}, {"float", 3, 32},
                        {"extensible 16-bit", 0xFFFE, 16}};
  for (const Form& form : forms) {
    for (int rate : {22050, 44100}) {
      for (int channels : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << form.label << ", " << rate << " Hz, " << channels << " channels");
        std::vector<int> samples(size_t(30011) * size_t(channels));
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = int(12000 * std::sin(i * 0.013));
        std::vector<uint8_t> wav = MakeWav(rate, channels, form.bits, {});
        const size_t sizeAt = 40;
        wav.resize(44);
        for (int s : samples) {
          if (form.tag == 3) {
            const float value = float(s) / 32768;
            uint32_t raw;
            std::memcpy(&raw, &value, 4);
            PutLe(wav, raw, 4);
          } else {
            const int64_t scaled = form.bits == 8 ? s / 256 + 128 : form.bits == 16 ? s : int64_t(s) * 65536;
            PutLe(wav, uint32_t(scaled), form.bits / 8);
          }
        }
        const uint32_t data = uint32_t(wav.size() - 44);
        for (int i = 0; i < 4; ++i) wav[sizeAt + size_t(i)] = uint8_t(data >> (8 * i));
        if (form.tag != 0xFFFE) {
          wav[20] = uint8_t(form.tag);
        } else {
          // The extensible format chunk: 40 bytes, its samples' format first
          // in the sub-format's identifier.
          std::vector<uint8_t> extension = {22, 0, uint8_t(form.bits), 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0,
                                            0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
          wav[16] = 40;
          wav[20] = 0xFE;
          wav[21] = 0xFF;
          wav.insert(wav.begin() + 36, extension.begin(), extension.end());
        }
        for (int i = 0; i < 4; ++i) wav[4 + size_t(i)] = uint8_t((wav.size() - 8) >> (8 * i));
        const std::vector<int16_t> reference = ConvertedFromSdlsReader(wav);
        ASSERT_FALSE(reference.empty()) << SDL_GetError();
        PcmSound pcm;
        ASSERT_TRUE(DecodeWav(wav, &pcm));
        EXPECT_EQ(pcm.samples, reference);
      }
    }
  }
}

// A long sound at the mix rate or at a rate that divides it is converted a
// piece at a time, to bound the memory the conversion takes; one at any other
// rate goes in one piece. Either way the samples are exactly those of
// converting it in one piece, whatever its layout and its length modulo the
// pieces' (SDL rounds by a different path for some lengths).
TEST(SoundDecodeTest, ConvertingInPiecesGivesTheSamplesOfOnePiece) {
  for (int rate : {11025, 22050, 44100, 48000}) {
    for (int channels : {1, 2}) {
      for (int bits : {8, 16}) {
        for (int extra : {0, 1, 2, 3}) {
          SCOPED_TRACE(::testing::Message()
                       << rate << " Hz, " << channels << " channels, " << bits << " bits, +" << extra);
          const size_t frames = 150000 + size_t(extra);
          std::vector<int> samples(frames * size_t(channels));
          const int scale = bits == 8 ? 1 : 256;
          for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = scale * int(40 * std::sin(i * 0.031) + int(i * 7919 % 81) - 40);
          const std::vector<uint8_t> wav = MakeWav(rate, channels, bits, samples);
          PcmSound pcm;
          ASSERT_TRUE(DecodeWav(wav, &pcm));
          const std::vector<int16_t> whole = ConvertedInOnePiece(wav, rate, channels, bits);
          ASSERT_EQ(pcm.samples.size(), whole.size());
          size_t differing = 0;
          for (size_t i = 0; i < whole.size(); ++i) differing += pcm.samples[i] != whole[i];
          EXPECT_EQ(differing, 0u);
        }
      }
    }
  }
}

TEST(SoundDecodeTest, Mp3FilesDecodeFromMemory) {
  PcmSound pcm;
  ASSERT_TRUE(DecodeSoundFile(MakeMp3(44100, 0.5), &pcm));
  // Without a gapless tag the encoder's delay and padding stay in.
  EXPECT_GE(pcm.Frames(), 22050u);
  EXPECT_LE(pcm.Frames(), 22050u + 4 * 1152u);
  long long energy = 0;
  for (int16_t s : pcm.samples) energy += std::abs(s);
  EXPECT_GT(energy / double(pcm.samples.size()), 2000.0);
  ASSERT_TRUE(DecodeMp3(MakeMp3(22050, 0.5), &pcm));
  EXPECT_EQ(pcm.sourceRate, 22050);
  EXPECT_GE(pcm.Frames(), 22050u);
  EXPECT_LE(pcm.Frames(), 22050u + 8 * 1152u);
}

TEST(SoundDecodeTest, DamagedOrForeignBytesAreRefused) {
  SdlAudio audio;
  std::vector<uint8_t> wav = MakeWav(44100, 1, 16, std::vector<int>(1000, 5));
  std::vector<uint8_t> cut(wav.begin(), wav.begin() + 30);
  std::vector<uint8_t> badFormat = wav;
  badFormat[20] = 0x55;  // not PCM
  std::vector<uint8_t> noise(4096);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 7919 % 251);
  std::vector<uint8_t> mp3 = MakeMp3(44100, 0.2);
  std::vector<uint8_t> mp3Head(mp3.begin(), mp3.begin() + 3);
  for (const auto* bytes : {&cut, &badFormat, &noise, &mp3Head}) {
    EXPECT_EQ(audio.CreateSound(*bytes, 1), -1);
  }
  EXPECT_EQ(audio.CreateSound({}, 1), -1);
  EXPECT_NE(audio.CreateSound(wav, 1), -1);
}

// Sizes a file cannot hold, or a rate the mixer would have to stretch into
// gigabytes, are refused before the decoder sets memory aside.
TEST(SoundDecodeTest, WavSizesPastTheFileOrTheMixerAreRefused) {
  struct Case {
    const char* name;
    size_t at;
    uint32_t value;
  };
  const Case cases[] = {
      {"a data chunk past the end", 40, 0xFFFFFF00u},
      {"a format chunk past the end", 16, 0x7FFFFFFFu},
      {"a format chunk too short", 16, 8},
      {"a rate of one frame a second", 24, 1},
      {"no channel", 22, 0},
  };
  const std::vector<uint8_t> wav = MakeWav(44100, 1, 16, std::vector<int>(1000, 5));
  PcmSound pcm;
  ASSERT_TRUE(DecodeWav(wav, &pcm));
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = wav;
    for (int i = 0; i < 4; ++i) bytes[c.at + size_t(i)] = uint8_t(c.value >> (8 * i));
    if (c.at == 22) bytes[23] = 0;  // a 16-bit field
    EXPECT_FALSE(DecodeWav(bytes, &pcm)) << c.name;
  }
  // A 1.3 MB file at 1000 Hz lasts 21 minutes and 40 seconds: past the
  // twenty minutes a sound may last, refused before it is stretched to 230 MB.
  EXPECT_FALSE(DecodeWav(MakeWav(1000, 1, 8, std::vector<int>(1300000, 0)), &pcm));
}

// A damaged or hostile effect must not take gigabytes: a sound decoded whole
// takes at most 64 bytes of samples per byte of its file, and all of them
// together, with what a decode sets aside while it runs, at most 200 MB. A
// refusal is a failed load, like a damaged file.
TEST(SdlAudioTest, DecodedSoundsAreBoundByTheirFilesSizeAndByOneBudget) {
  SdlAudio audio;
  // 1.2 MB of 8-bit mono at 1000 Hz: twenty minutes, 211 MB at the mix
  // rate, 176 bytes per byte of the file. Twenty of them, the common effects.
  const std::vector<uint8_t> stretched = MakeWav(1000, 1, 8, std::vector<int>(1200000, 0));
  testing::internal::CaptureStderr();
  for (int effect = 0; effect < 20; ++effect) EXPECT_EQ(audio.CreateSound(stretched, 3), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "sound: a sound file of 1200044 bytes would take more memory than allowed (76 MB of samples at most "
                "for its size; 200 MB left of the 200 MB all sounds may take); it is not loaded\n"),
            std::string::npos);
  EXPECT_EQ(audio.DecodedBytes(), 0u);

  // The same bytes at 11025 Hz, converted a piece at a time: 108.8 s,
  // 19200000 bytes at the mix rate, 16 a byte. Ten fit in the budget
  // (192000000 bytes), the eleventh does not; one let go gives its share back.
  const std::vector<uint8_t> at11k = MakeWav(11025, 1, 8, std::vector<int>(1200000, 0));
  std::vector<int> ids;
  for (int effect = 0; effect < 10; ++effect) ids.push_back(audio.CreateSound(at11k, 1));
  for (int id : ids) EXPECT_NE(id, -1);
  EXPECT_EQ(audio.DecodedBytes(), 192000000u);
  testing::internal::CaptureStderr();
  EXPECT_EQ(audio.CreateSound(at11k, 1), -1);
  testing::internal::GetCapturedStderr();
  audio.DestroySound(ids[0]);
  EXPECT_NE(audio.CreateSound(at11k, 1), -1);
  EXPECT_EQ(audio.DecodedBytes(), 192000000u);
}

// A rate that does not divide the mix rate is converted in one piece, which
// sets four times the samples aside while it runs: 1.2 MB at 8000 Hz gives
// 26460000 bytes and needs 105840000 while converting, so four load (the
// fourth with 120600000 left) and the fifth, with 94160000 left, does not.
TEST(SdlAudioTest, AOnePieceConversionCountsWhatItSetsAsideAgainstTheBudget) {
  SdlAudio audio;
  const std::vector<uint8_t> at8k = MakeWav(8000, 1, 8, std::vector<int>(1200000, 0));
  for (int effect = 0; effect < 4; ++effect) EXPECT_NE(audio.CreateSound(at8k, 1), -1) << effect;
  EXPECT_EQ(audio.DecodedBytes(), 105840000u);
  testing::internal::CaptureStderr();
  EXPECT_EQ(audio.CreateSound(at8k, 1), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("94 MB left of the 200 MB"), std::string::npos);
}

// The largest resident size this process has had, in kB.
long PeakResidentKb() {
  FILE* status = std::fopen("/proc/self/status", "re");
  long peak = -1;
  char line[128];
  while (status && std::fgets(line, sizeof(line), status)) {
    if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) break;
  }
  if (status) std::fclose(status);
  return peak;
}

// What a load does in a child process, whose peak resident size is reset
// just before it: how far the peak rose (kB; -1 when it cannot be read or
// reset here) and the load's own outcome.
struct ChildLoad {
  long riseKb = -1;
  int outcome = -1;
};

ChildLoad LoadInChild(const std::function<int()>& prepare, const std::function<int(int)>& load) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    const int prepared = prepare();
    // What the preparing freed goes back to the system, so that the load's
    // own allocations are counted, not served from pages already resident.
    malloc_trim(0);
    FILE* clear = std::fopen("/proc/self/clear_refs", "we");
    const bool reset = clear && std::fputs("5", clear) >= 0 && std::fclose(clear) == 0;
    const long before = PeakResidentKb();
    ChildLoad result;
    result.outcome = load(prepared);
    result.riseKb = reset && before > 0 ? PeakResidentKb() - before : -1;
    _exit(write(pipeEnds[1], &result, sizeof(result)) == sizeof(result) ? 0 : 1);
  }
  close(pipeEnds[1]);
  ChildLoad result;
  if (read(pipeEnds[0], &result, sizeof(result)) != static_cast<ssize_t>(sizeof(result))) result = ChildLoad{};
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return result;
}

// What the budget is for: a folder of effects, every one the stretched file,
// then every one the largest that still loads at either conversion, must not
// lift the resident size past the budget, counting what a decode sets aside
// (so that the game, 141 MB without its effects, stays under 400 MB). Run in
// a child, whose peak starts at its size when the loads begin.
TEST(SdlAudioTest, LoadingTheLargestEffectsLiftsTheResidentPeakNoFurtherThanTheBudget) {
  const ChildLoad load = LoadInChild([] { return 0; },
                                     [](int) {
                                       SdlAudio audio;
                                       testing::internal::CaptureStderr();
                                       for (int rate : {1000, 8000, 11025}) {
                                         const std::vector<uint8_t> effect =
                                             MakeWav(rate, 1, 8, std::vector<int>(1200000, 0));
                                         for (int slot = 0; slot < 20; ++slot) audio.CreateSound(effect, 1);
                                       }
                                       testing::internal::GetCapturedStderr();
                                       return 0;
                                     });
  ASSERT_GT(load.riseKb, 0) << "the peak resident size cannot be read or reset here";
  // 200 MB of samples and set-aside work, and 15 MB for the file bytes, the
  // WAV reader's copy and the allocator's slack.
  EXPECT_LT(load.riseKb * 1024, 215000000L);
}

// A WAV file of `seconds` of a quiet tone.
std::vector<uint8_t> ToneWav(int rate, int channels, int bits, double seconds) {
  const size_t frames = size_t(rate * seconds);
  std::vector<int> samples(frames * size_t(channels));
  const int scale = bits == 8 ? 1 : bits == 16 ? 256 : 65536;
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = scale * int(20 * std::sin(i * 0.05));
  return MakeWav(rate, channels, bits, samples);
}

// A decode is held to its limit before it decodes, from the sizes the file
// gives, and as its samples grow, counting what it holds beside the result:
// the peak of a load rises no further than the memory left it. A WAV whose
// samples need no widening is converted from the file's own bytes; an MP3
// that states its length past the limit is refused before it is decoded,
// and one that states a short one is still stopped at the limit.
TEST(SdlAudioTest, DecodesAreHeldToTheirLimitBeforeAndWhileTheyDecode) {
  struct Case {
    const char* label;
    std::function<std::vector<uint8_t>()> file;
    uint64_t memoryLeft;
    bool decodes;
    long mostRiseKb;  // the memory left it, or a little for the file's copy in the MP3 decoder
  };
  const std::vector<uint8_t> stated = MakeMp3StatingItsLength(44100, 120);
  const Case cases[] = {
      // 24 MB of samples that are already the mixer's: 24 MB of result.
      {"a WAV at the mix rate", [] { return ToneWav(44100, 2, 16, 136); }, 30000000, true, 30000},
      // SDL's reader widens 15 MB of 24-bit samples to 20 MB, and 10 MB of
      // result: 30 MB, past 25.
      {"a 24-bit WAV", [] { return ToneWav(44100, 2, 24, 56.7); }, 25000000, false, 3000},
      // 10.6 MB of samples and 21 MB of result: past 16 MB, told by its
      // Xing frame before a sample is decoded.
      {"an MP3 stating its length", [&] { return stated; }, 16000000, false, 3000},
      // The same samples behind the Xing frame of a one-second file.
      {"an MP3 stating too short a length",
       [&] {
         std::vector<uint8_t> lying = MakeMp3StatingItsLength(44100, 1);
         const size_t xingFrame = 417;  // 128 kbit/s at 44100 Hz
         lying.resize(xingFrame);
         lying.insert(lying.end(), stated.begin() + xingFrame, stated.end());
         return lying;
       },
       16000000, false, 16000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint8_t> bytes;
    const ChildLoad load = LoadInChild(
        [&] {
          bytes = c.file();
          return 0;
        },
        [&](int) {
          DecodeLimit limit;
          limit.memoryLeft = c.memoryLeft;
          PcmSound pcm;
          const bool decoded = DecodeSoundFile(bytes, &pcm, &limit);
          return int(decoded) | int(limit.exceeded) << 1;
        });
    ASSERT_GT(load.riseKb, 0) << "the peak resident size cannot be read or reset here";
    EXPECT_EQ(load.outcome, c.decodes ? 1 : 2) << "1: decoded; 2: refused for the limit";
    EXPECT_LE(load.riseKb, c.mostRiseKb);
  }
}

// A track that states it lasts longer than any sound may is refused, and
// said to be, without decoding it.
TEST(SdlAudioTest, MusicStatingMoreThanTwentyMinutesIsRefusedAndTold) {
  const std::vector<uint8_t> mp3 = MakeMp3StatingItsLength(8000, 21 * 60, 8);
  SdlAudio audio;
  testing::internal::CaptureStderr();
  EXPECT_EQ(audio.CreateSound(mp3, 1), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "sound: a sound file of " + std::to_string(mp3.size()) +
                " bytes lasts longer than the 20 minutes a sound may; it is not loaded\n");
}

// A sound of `ms` milliseconds at full scale.
std::vector<uint8_t> Tone(int ms) { return MakeWav(44100, 1, 16, std::vector<int>(size_t(44100 * ms / 1000), 3000)); }

TEST(SdlAudioTest, WithTheDummyDeviceSoundsEndInRealTime) {
  SdlAudio audio;
  if (!audio.Start()) GTEST_SKIP() << "SDL has no audio driver at all here (not even dummy)";
  int once = audio.CreateSound(Tone(150), 1);
  int loop = audio.CreateSound(Tone(100), 1);
  ASSERT_NE(once, -1);
  audio.Play(once, false, true);
  audio.Play(loop, true, true);
  EXPECT_TRUE(audio.IsPlaying(once));
  SDL_Delay(600);
  EXPECT_FALSE(audio.IsPlaying(once));
  EXPECT_TRUE(audio.IsPlaying(loop));
  audio.StopSound(loop);
  EXPECT_FALSE(audio.IsPlaying(loop));
  audio.DestroySound(loop);
  EXPECT_FALSE(audio.IsPlaying(loop));
  audio.Stop();
}

// Music played as it decodes sounds exactly as the whole decode would: from
// the start, across the loop point again and again, after a stop and resume
// and after a restart. Music that needs resampling is decoded whole.
TEST(Mp3StreamTest, StreamedMusicGivesTheWholeDecodesSamples) {
  EXPECT_FALSE(Mp3Stream::Open(MakeMp3(22050, 0.5)));
  EXPECT_FALSE(Mp3Stream::Open(MakeMp3(48000, 0.5)));
  for (int rate : {44100}) {
    SCOPED_TRACE(rate);
    const std::vector<uint8_t> mp3 = MakeMp3(rate, 1.5);
    auto whole = std::make_shared<PcmSound>();
    ASSERT_TRUE(DecodeMp3(mp3, whole.get()));
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::Open(mp3);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Frames(), whole->Frames());
    EXPECT_EQ(stream->SourceRate(), whole->sourceRate);
    SoundMixer decoded, streamed;
    const int a = decoded.Add(whole, 1);
    const int b = streamed.Add(std::move(stream));
    for (int loopStart : {rate * 6 / 10, -1}) {
      SCOPED_TRACE(loopStart);
      for (SoundMixer* mixer : {&decoded, &streamed}) {
        const int id = mixer == &decoded ? a : b;
        mixer->SetLoopStart(id, loopStart);
        mixer->Play(id, true, true);
      }
      // Odd block sizes, over three loops, with a pause in the middle.
      for (int block = 0; block < 130; ++block) {
        const int frames = 997 + block % 3 * 211;
        ASSERT_EQ(Mix(decoded, frames), Mix(streamed, frames)) << "block " << block;
        if (block == 60) {
          decoded.Stop(a);
          streamed.Stop(b);
          ASSERT_EQ(Mix(decoded, 500), Mix(streamed, 500));
          decoded.Play(a, true, false);
          streamed.Play(b, true, false);
        }
      }
    }
  }
}

// The streamed decode takes and refuses exactly the files the whole decode
// takes and refuses, cut or damaged ones included.
TEST(Mp3StreamTest, DamagedFilesAreTakenOrRefusedAsByTheWholeDecode) {
  const std::vector<uint8_t> mp3 = MakeMp3(44100, 0.5);
  std::vector<uint8_t> noisy = mp3;
  for (size_t i = noisy.size() / 3; i < noisy.size() / 2; i += 7) noisy[i] ^= 0x5A;
  const std::vector<std::vector<uint8_t>> cases = {
      mp3,
      std::vector<uint8_t>(mp3.begin(), mp3.begin() + static_cast<long>(mp3.size() / 2)),
      std::vector<uint8_t>(mp3.begin(), mp3.begin() + 3),
      std::vector<uint8_t>(mp3.begin() + 100, mp3.end()),
      noisy,
      std::vector<uint8_t>(4096, 0xFF),
      {},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    PcmSound whole;
    const bool decodes = DecodeMp3(cases[i], &whole);
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::Open(cases[i]);
    EXPECT_EQ(stream != nullptr, decodes) << "case " << i;
    if (stream && decodes) {
      EXPECT_EQ(stream->Frames(), whole.Frames()) << "case " << i;
    }
  }
}

// A track whose Xing frame states more frames than twenty minutes hold is
// refused by both decodes without being decoded through, though its frames
// are few; the same track stating its true length plays.
TEST(Mp3StreamTest, ATrackStatingMoreThanTwentyMinutesIsRefusedByBothDecodes) {
  const std::vector<uint8_t> mp3 = MakeMp3StatingItsLength(44100, 2);
  ASSERT_TRUE(Mp3Stream::Open(mp3));
  PcmSound pcm;
  ASSERT_TRUE(DecodeMp3(mp3, &pcm));
  std::vector<uint8_t> stated = mp3;
  const auto xing = std::search(stated.begin(), stated.end(), std::begin("Xing"), std::end("Xing") - 1);
  ASSERT_NE(xing, stated.end());
  ASSERT_TRUE(xing[7] & 1) << "the frame count is given";
  const uint32_t frames = 21 * 60 * 44100 / 1152 + 1;  // big-endian after the flags
  for (int i = 0; i < 4; ++i) xing[8 + i] = uint8_t(frames >> (24 - 8 * i));
  EXPECT_FALSE(Mp3Stream::Open(stated));
  DecodeLimit limit;
  EXPECT_FALSE(DecodeMp3(stated, &pcm, &limit));
  EXPECT_TRUE(limit.tooLong);
}

TEST(SdlAudioTest, WithNoDeviceAtAllSoundsStillEndOnTheClock) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudio audio;
  EXPECT_FALSE(audio.Start());
  EXPECT_FALSE(audio.HasDevice());
  int once = audio.CreateSound(Tone(150), 1);
  int loop = audio.CreateSound(Tone(100), 1);
  audio.Play(once, false, true);
  audio.Play(loop, true, true);
  EXPECT_TRUE(audio.IsPlaying(once));
  SDL_Delay(400);
  EXPECT_FALSE(audio.IsPlaying(once));
  EXPECT_TRUE(audio.IsPlaying(loop));
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
