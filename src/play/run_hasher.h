// The hasher the run hash feeds: kept apart from the run hash itself so that
// the stage records can feed their own background cues without reaching up
// into the in-game scene.
#pragma once

#include <cstdint>
#include <cstring>

#include "app/maths.h"

// FNV-1a over values fed one by one; floats by their bits, so any change of
// a position shows. Fields are fed one at a time, never whole records, so
// padding bytes never enter the hash.
class RunHasher {
 public:
  void Add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xFF;
      hash_ *= 1099511628211ull;
    }
  }
  void Add(int32_t value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
  void Add(uint32_t value) { Add(static_cast<uint64_t>(value)); }
  void Add(uint8_t value) { Add(static_cast<uint64_t>(value)); }
  void Add(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    Add(bits);
  }
  void Add(const Point& p) {
    Add(p.x);
    Add(p.y);
  }
  void Add(const HitShape& s) {
    Add(s.halfWidth);
    Add(s.halfHeight);
    Add(s.radius);
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};
