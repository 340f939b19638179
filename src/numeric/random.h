#pragma once
// The MT19937 generator behind RND, with the interpreter's own seeding.
#include <cstdint>

namespace tarvik {

class Random {
 public:
  Random() { seed(5489u); }
  // word 0 = seed; word i = word(i-1) * 1664525 + 1013904223; the first draw regenerates.
  void seed(uint32_t s);
  // A seed from the clock: the double's high 32 bits XORed into its low 32 bits.
  static uint32_t clockSeed(double timerSeconds);
  uint32_t next32();
  double next() { return next32() / 4294967296.0; }  // in [0, 1)

 private:
  uint32_t state_[624];
  int position_ = 624;
};

}  // namespace tarvik
