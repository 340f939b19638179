// A silent sound device: tones take their time without a sound, wave files
// are not played, and media files open when they can be read.
#include <sys/stat.h>

#include <cstdio>

#include "devices/clock.h"
#include "devices/media_command.h"
#include "devices/sound.h"

namespace tarvik {
namespace {

bool isReadableFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

class SilentSound : public SoundDevice {
 public:
  void Tone(int, int durationMs) override { sleepMilliseconds(durationMs); }
  void PlayWave(const std::string*, WaveMode) override {}
  int MediaCommand(std::string_view command) override {
    MediaRequest request = parseMediaCommand(command);
    switch (request.verb) {
      case MediaVerb::Open:
        if (!alias_.empty()) return kMediaAliasInUse;
        if (!isReadableFile(request.path)) return kMediaCannotOpen;
        alias_ = request.alias;
        return kMediaOk;
      case MediaVerb::Play:
        return request.alias == alias_ ? kMediaOk : kMediaNotOpen;
      case MediaVerb::Close:
        if (request.alias != alias_) return kMediaNotOpen;
        alias_.clear();
        return kMediaOk;
      case MediaVerb::Unknown:
        break;
    }
    return kMediaUnknownCommand;
  }
  bool Audible() override { return false; }
  void StopAll() override {}

 private:
  std::string alias_;  // of the open media file; empty when none is open
};

}  // namespace

std::unique_ptr<SoundDevice> makeSilentSound() { return std::make_unique<SilentSound>(); }

}  // namespace tarvik
