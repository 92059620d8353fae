// The one shared random generator: MT19937 with the 1998 seeding routine.
// Replays depend on every stage starting from SeedRandom(0) and on the exact
// sequence, so nothing here may change.
#include <cstdint>
#include <cstring>

#include "platform/kit.h"
#include "platform/random_state.h"

namespace {

constexpr int kStateSize = RANDOM_STATE_WORDS;
constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

uint32_t gMt[kStateSize];
int gMtIndex = kStateSize + 1;

// Each state word takes the upper halves of two successive values of
// x = 69069x + 1, starting from x = seed itself.
void SeedState(uint32_t seed) {
  uint32_t x = seed;
  for (int i = 0; i < kStateSize; ++i) {
    gMt[i] = x & 0xFFFF0000u;
    x = 69069u * x + 1u;
    gMt[i] |= (x & 0xFFFF0000u) >> 16;
    x = 69069u * x + 1u;
  }
  gMtIndex = kStateSize;
}

void Twist() {
  static const uint32_t mag01[2] = {0u, kMatrixA};
  int k = 0;
  for (; k < kStateSize - kShift; ++k) {
    uint32_t y = (gMt[k] & kUpperMask) | (gMt[k + 1] & kLowerMask);
    gMt[k] = gMt[k + kShift] ^ (y >> 1) ^ mag01[y & 1u];
  }
  for (; k < kStateSize - 1; ++k) {
    uint32_t y = (gMt[k] & kUpperMask) | (gMt[k + 1] & kLowerMask);
    gMt[k] = gMt[k + (kShift - kStateSize)] ^ (y >> 1) ^ mag01[y & 1u];
  }
  uint32_t y = (gMt[kStateSize - 1] & kUpperMask) | (gMt[0] & kLowerMask);
  gMt[kStateSize - 1] = gMt[kShift - 1] ^ (y >> 1) ^ mag01[y & 1u];
  gMtIndex = 0;
}

uint32_t Next32() {
  if (gMtIndex >= kStateSize) {
    if (gMtIndex == kStateSize + 1) SeedState(4357u);  // never seeded
    Twist();
  }
  uint32_t y = gMt[gMtIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

}  // namespace

void SeedRandom(int seed) { SeedState(static_cast<uint32_t>(seed)); }

int RandomInt(int n) {
  uint64_t draw = Next32();
  return static_cast<int>((draw * (static_cast<uint64_t>(static_cast<uint32_t>(n)) + 1u)) >> 32);
}

void CopyRandomState(RandomState* out) {
  std::memcpy(out->words, gMt, sizeof(gMt));
  out->index = gMtIndex;
}
