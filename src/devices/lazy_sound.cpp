// The sound device that opens the real one on the first sound a script makes.
#include "devices/media_command.h"
#include "devices/sound.h"

namespace tarvik {
namespace {

class LazySound : public SoundDevice {
 public:
  explicit LazySound(SoundOpener open) : open_(std::move(open)) {}

  void Tone(int frequency, int durationMs) override { device().Tone(frequency, durationMs); }

  void PlayWave(const std::string* path, WaveMode mode) override {
    if (path || device_) device().PlayWave(path, mode);
  }

  int MediaCommand(std::string_view command) override {
    // Until a file has been opened, no alias exists for the other commands.
    if (!device_ && parseMediaCommand(command).verb != MediaVerb::Open) return kMediaNotOpen;
    return device().MediaCommand(command);
  }

  bool Audible() override { return device().Audible(); }

  void StopAll() override {
    if (device_) device_->StopAll();
  }

 private:
  SoundDevice& device() {
    if (!device_) {
      device_ = open_();
      if (!device_) device_ = makeSilentSound();
    }
    return *device_;
  }

  SoundOpener open_;
  std::unique_ptr<SoundDevice> device_;  // none until the first sound
};

}  // namespace

std::unique_ptr<SoundDevice> makeLazySound(SoundOpener open) {
  return std::make_unique<LazySound>(std::move(open));
}

}  // namespace tarvik
