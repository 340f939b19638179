/*
 * Makes a sine tone in blocks: start sets the length, phase step and fade, and each mixInto call
 * carries on from the frame and phase the last one left.
 */
#include "devices/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvik {

void ToneGenerator::start(double frequency, int64_t frames, int sampleRate) {
  frame_ = 0;
  total_ = std::max<int64_t>(frames, 0);
  phase_ = 0;
  step_ = 2 * std::numbers::pi * frequency / sampleRate;
  amplitude_ = frequency > 0 && frequency * 2 < sampleRate ? kAmplitude * 32767 : 0;
  // A very short tone fades over its own halves.
  int64_t fade = static_cast<int64_t>(kFadeSeconds * sampleRate);
  // At 44100 Hz the fade is 220 frames; the minimum of 1 keeps a one-frame tone at gain 0.
  fadeFrames_ = std::max<int64_t>(1, std::min(fade, total_ / 2));
}

void ToneGenerator::mixInto(int16_t* samples, int frames, int channels) {
  for (int i = 0; i < frames && frame_ < total_; ++i, ++frame_) {
    // Distance to the nearer end: 0 on the first and last frames, which are therefore silent.
    int64_t edge = std::min(frame_, total_ - 1 - frame_);
    double gain = 1;
    if (edge < fadeFrames_) gain = 0.5 - 0.5 * std::cos(std::numbers::pi * edge / fadeFrames_);
    double value = amplitude_ * gain * std::sin(phase_);
    // The phase stays small so that long tones keep their precision.
    phase_ = std::fmod(phase_ + step_, 2 * std::numbers::pi);
    for (int c = 0; c < channels; ++c) {
      int16_t& s = samples[i * channels + c];
      s = static_cast<int16_t>(std::clamp<long>(std::lround(s + value), -32768, 32767));
    }
  }
}

}  // namespace tarvik
