// Peak memory of loading one sound file as the game loads a music track
// (LoadSoundFile with one buffer, on the SDL sound backend with no device),
// and the long files to load, made here rather than fetched:
//
//   bench_sound FILE                              loads it and prints one line
//   bench_sound --wav FILE SECONDS RATE CHANNELS  writes a silent 16-bit WAV
//   bench_sound --mp3 FILE SECONDS RATE KBITS [--vbr]
//                                                 writes a mono MP3 of a quiet tone at KBITS, or
//                                                 of variable rate about KBITS with the Xing frame
//                                                 that states its length (a constant rate writes
//                                                 one only where a frame can hold it)
//
// The line gives the file's size, whether the sound was kept, the resident
// size before the load, the peak's rise over it during the load, what the
// load left held, and the load's wall time. The peak is reset first
// (/proc/self/clear_refs), so it counts this load alone.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/text_codec.h"
#include "support/tone_mp3.h"

namespace {

// VmRSS or VmHWM of this process, in kB.
long StatusKb(const char* field) {
  FILE* status = std::fopen("/proc/self/status", "re");
  long value = -1;
  char line[128];
  const size_t length = std::strlen(field);
  while (status && std::fgets(line, sizeof(line), status)) {
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      value = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  }
  if (status) std::fclose(status);
  return value;
}

bool ResetPeak() {
  FILE* clear = std::fopen("/proc/self/clear_refs", "we");
  return clear && std::fputs("5", clear) >= 0 && std::fclose(clear) == 0;
}

void PutLe(FILE* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), out);
}

int WriteWav(const char* path, double seconds, int rate, int channels) {
  FILE* out = std::fopen(path, "wb");
  if (!out) return 1;
  const uint64_t frames = static_cast<uint64_t>(seconds * rate);
  const uint32_t data = static_cast<uint32_t>(frames * static_cast<uint64_t>(channels) * 2);
  std::fputs("RIFF", out);
  PutLe(out, 36 + data, 4);
  std::fputs("WAVEfmt ", out);
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<uint32_t>(channels), 2);
  PutLe(out, static_cast<uint32_t>(rate), 4);
  PutLe(out, static_cast<uint32_t>(rate * channels * 2), 4);
  PutLe(out, static_cast<uint32_t>(channels * 2), 2);
  PutLe(out, 16, 2);
  std::fputs("data", out);
  PutLe(out, data, 4);
  const std::vector<char> silence(1 << 20, 0);
  for (uint64_t left = data; left > 0;) {
    const size_t n = left < silence.size() ? static_cast<size_t>(left) : silence.size();
    std::fwrite(silence.data(), 1, n, out);
    left -= n;
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

int WriteMp3(const char* path, double seconds, int rate, int kbits, bool variable) {
  const std::vector<uint8_t> mp3 = ToneMp3(rate, seconds, kbits, variable, 800);
  FILE* out = std::fopen(path, "wb");
  if (mp3.empty() || !out) {
    if (out) std::fclose(out);
    return 1;
  }
  const bool written = std::fwrite(mp3.data(), 1, mp3.size(), out) == mp3.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}

int Load(const char* path) {
  InstallBackends(nullptr, new SdlAudio(), nullptr);
  FILE* file = std::fopen(path, "rb");
  long size = -1;
  if (file && std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (file) std::fclose(file);
  const bool reset = ResetPeak();
  const long before = StatusKb("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  const int handle = LoadSoundFile(Utf8ToWide(path).c_str(), 1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long peak = StatusKb("VmHWM");
  malloc_trim(0);  // what was freed but kept by the allocator is not held
  const long after = StatusKb("VmRSS");
  std::printf("%s: %.1f MB file, %s; resident %.1f MB before, peak +%.1f MB%s, +%.1f MB held after; %.2f s\n", path,
              size / 1e6, handle == -1 ? "refused" : "loaded", before / 1024.0, (peak - before) / 1024.0,
              reset ? "" : " (peak not reset)", (after - before) / 1024.0, seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--wav") == 0) {
    return WriteWav(argv[2], std::atof(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  }
  if ((argc == 6 || (argc == 7 && std::strcmp(argv[6], "--vbr") == 0)) && std::strcmp(argv[1], "--mp3") == 0) {
    return WriteMp3(argv[2], std::atof(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), argc == 7);
  }
  if (argc == 2) return Load(argv[1]);
  std::fprintf(stderr,
               "usage: bench_sound FILE\n"
               "       bench_sound --wav FILE SECONDS RATE CHANNELS\n"
               "       bench_sound --mp3 FILE SECONDS RATE KBITS [--vbr]\n");
  return 2;
}
