/*
 * Produces 32-bit pseudo-random numbers with the Mersenne Twister: seed fills the state from one
 * number, and next32 hands out its words one by one, scrambled, renewing the whole block when it
 * is used up.
 */
#include "numeric/random.h"

#include <cstring>

namespace tarvik {

namespace {
constexpr int kWords = 624;
constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908b0dfu;
constexpr uint32_t kUpperBit = 0x80000000u;
constexpr uint32_t kLowerBits = 0x7fffffffu;
}  // namespace

void Random::seed(uint32_t s) {
  state_[0] = s;
  for (int i = 1; i < kWords; ++i) state_[i] = state_[i - 1] * 1664525u + 1013904223u;
  // Marks the block as used up, so the next draw renews it first.
  position_ = kWords;
}

uint32_t Random::next32() {
  if (position_ >= kWords) {
    for (int i = 0; i < kWords; ++i) {
      uint32_t y = (state_[i] & kUpperBit) | (state_[(i + 1) % kWords] & kLowerBits);
      state_[i] = state_[(i + kShift) % kWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    position_ = 0;
  }
  uint32_t y = state_[position_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

uint32_t Random::clockSeed(double timerSeconds) {
  uint64_t bits;
  std::memcpy(&bits, &timerSeconds, sizeof bits);
  // Folds the high half in, since whole seconds leave the low bits zero.
  return static_cast<uint32_t>(bits ^ (bits >> 32));
}

}  // namespace tarvik
