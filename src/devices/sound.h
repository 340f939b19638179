#pragma once
// The sound device behind the console: tones, wave files and media commands.
// No operation reports an error to the script; media commands only return
// their result code (see media_command.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "devices/console.h"

namespace tarvik {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual void Tone(int frequency, int durationMs) = 0;  // returns when the tone ends
  virtual void PlayWave(const std::string* path, WaveMode mode) = 0;  // null path stops
  virtual int MediaCommand(std::string_view command) = 0;  // 0 is success
  // Whether sounds reach a listener; false for a stand-in that only keeps time.
  virtual bool Audible() = 0;
  // The run is over: cuts off whatever still plays, wave and media alike.
  virtual void StopAll() = 0;
};

// The device this build plays through, chosen once when the console is made.
std::unique_ptr<SoundDevice> makeSoundDevice();

// Makes no sound but takes the time sounds take: tones last their length.
std::unique_ptr<SoundDevice> makeSilentSound();

// Opens the real device with `open` only when the first sound is made, so a
// script without sound never touches the audio system. Stopping never opens
// it. When `open` gives nothing, the silent device stands in.
using SoundOpener = std::function<std::unique_ptr<SoundDevice>()>;
std::unique_ptr<SoundDevice> makeLazySound(SoundOpener open);

}  // namespace tarvik
