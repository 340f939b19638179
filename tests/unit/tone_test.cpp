// The tone behind BEEP and SOUND: its length, pitch and clean edges.
#include "devices/tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace tarvik {
namespace {

// Half this rate, 24000 Hz, is the highest frequency the samples can represent: the tests expect
// 12000 Hz to sound and 30000 Hz to be silent.
constexpr int kRate = 48000;

// The tone rendered into stereo samples in blocks of `block` frames, as the
// audio device asks for it, with a few frames to spare after the end.
std::vector<int16_t> render(double frequency, int64_t frames, int block) {
  ToneGenerator tone;
  tone.start(frequency, frames, kRate);
  // Two interleaved samples per frame, zeroed because mixInto() adds to what is there. The 100
  // spare frames stay zero only if the tone stops on time.
  std::vector<int16_t> samples(static_cast<size_t>(frames + 100) * 2, 0);
  for (int64_t at = 0; at < frames + 100; at += block) {
    // The last block is cut to fit the buffer: 9600 frames plus 100 in blocks of 1024 end with one
    // of 484.
    int count = static_cast<int>(std::min<int64_t>(block, frames + 100 - at));
    tone.mixInto(samples.data() + at * 2, count, 2);
  }
  EXPECT_TRUE(tone.finished());
  return samples;
}

// Looks at the left channel only, in steps of two samples. Zero counts as positive, so the silence
// after the tone adds at most one crossing.
int zeroCrossings(const std::vector<int16_t>& samples) {
  int crossings = 0;
  for (size_t i = 2; i < samples.size(); i += 2)
    if ((samples[i - 2] < 0) != (samples[i] < 0)) ++crossings;
  return crossings;
}

TEST(Tone, LengthAndPitch) {
  struct Case { double frequency; int ms; };
  for (Case c : {Case{440, 200}, Case{1000, 250}, Case{37, 300}, Case{12000, 20}}) {
    int64_t frames = int64_t{c.ms} * kRate / 1000;
    std::vector<int16_t> samples = render(c.frequency, frames, 1024);
    // A sine crosses zero twice per cycle: 440 Hz for 200 ms is 88 cycles, so 176 crossings. The
    // tolerance of 2 absorbs the crossings at the edges.
    int expected = static_cast<int>(2 * c.frequency * c.ms / 1000);
    EXPECT_NEAR(zeroCrossings(samples), expected, 2) << c.frequency;
    for (size_t i = static_cast<size_t>(frames) * 2; i < samples.size(); ++i)
      ASSERT_EQ(samples[i], 0) << c.frequency << " Hz sounds past its end";
    for (size_t i = 0; i < samples.size(); i += 2) ASSERT_EQ(samples[i], samples[i + 1]);
  }
}

TEST(Tone, StartsAndEndsWithoutAClickWhateverTheBlockSize) {
  const double frequency = 440;
  const int64_t frames = kRate / 5;
  const double amplitude = ToneGenerator::kAmplitude * 32767;
  // No step between neighbouring samples is steeper than the sine itself.
  const double steepest = amplitude * 2 * std::numbers::pi * frequency / kRate + 1;
  // 333 does not divide the 9600 frames evenly, and 1 makes the generator carry its state across
  // each single frame.
  for (int block : {1024, 333, 1}) {
    std::vector<int16_t> samples = render(frequency, frames, block);
    EXPECT_LE(std::abs(samples[0]), 1) << block;
    EXPECT_LE(std::abs(samples[(frames - 1) * 2]), 1) << block;
    int peak = 0;
    for (size_t i = 2; i < samples.size(); i += 2) {
      ASSERT_LE(std::abs(samples[i] - samples[i - 2]), steepest) << "block " << block << " at " << i / 2;
      peak = std::max(peak, std::abs(int{samples[i]}));
    }
    // Without this, plain silence would pass the step checks above.
    EXPECT_NEAR(peak, amplitude, 2) << block;
  }
}

TEST(Tone, AFrequencyTheRateCannotCarryIsSilenceOfTheSameLength) {
  ToneGenerator tone;
  tone.start(30000, 480, kRate);
  std::vector<int16_t> samples(960, 0);
  // One frame short of the 480, so the generator must not report its end yet; the call below plays
  // the last frame at sample 479 * 2 = 958.
  tone.mixInto(samples.data(), 479, 2);
  EXPECT_FALSE(tone.finished());
  tone.mixInto(samples.data() + 958, 1, 2);
  EXPECT_TRUE(tone.finished());
  for (int16_t s : samples) ASSERT_EQ(s, 0);
}

TEST(Tone, AddsToWhatIsPlayingAndSaturates) {
  ToneGenerator tone;
  tone.start(1000, kRate, kRate);
  // These 960 samples are 480 frames, ten cycles of the tone, so troughs pull the mix below 32000
  // and crests push it against the limit, only 767 higher.
  std::vector<int16_t> samples(2 * kRate / 100, 32000);  // a loud wave already in the mix
  tone.mixInto(samples.data(), kRate / 100, 2);
  int16_t lowest = *std::min_element(samples.begin(), samples.end());
  EXPECT_GT(lowest, 32000 - ToneGenerator::kAmplitude * 32768 - 1) << "the tone was not added";
  EXPECT_LT(lowest, 32000) << "the tone was not added";
  EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 32767) << "overflow wrapped around";
}

}  // namespace
}  // namespace tarvik
