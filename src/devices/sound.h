#pragma once
// The sound device behind the console: tones, wave files and media commands.
#include <memory>
#include <string>
#include <string_view>

#include "devices/console.h"

namespace tarvik {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual void Tone(int frequency, int durationMs) = 0;  // returns when the tone ends
  virtual void PlayWave(const std::string* path, WaveMode mode) = 0;
  virtual int MediaCommand(std::string_view command) = 0;  // 0 is success
};

std::unique_ptr<SoundDevice> makeSoundDevice();

}  // namespace tarvik
