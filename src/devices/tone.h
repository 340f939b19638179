#pragma once
// A clean tone for BEEP and SOUND: a sine with a short raised-cosine fade at
// both ends, so that it starts and stops without a click. The audio device
// asks for it block by block, so any length costs no memory.
#include <cstdint>

namespace tarvik {

class ToneGenerator {
 public:
  static constexpr double kAmplitude = 0.35;  // of full scale: room left for a wave playing too
  static constexpr double kFadeSeconds = 0.005;

  // Starts a tone of `frames` sample frames. A frequency the sample rate
  // cannot carry (at or above half of it) is silence of the same length.
  void start(double frequency, int64_t frames, int sampleRate);
  void stop() { frame_ = total_; }
  bool finished() const { return frame_ >= total_; }

  // Adds the next frames of the tone into interleaved 16-bit samples, the
  // same value on every channel, saturating. Past the end it adds nothing.
  void mixInto(int16_t* samples, int frames, int channels);

 private:
  double phase_ = 0, step_ = 0, amplitude_ = 0;
  int64_t frame_ = 0, total_ = 0, fadeFrames_ = 1;
};

}  // namespace tarvik
