// A silent sound device: tones take their time without a sound, wave files
// are not played, and media commands succeed when their file could be read.
#include <sys/stat.h>

#include <cstdio>

#include "devices/clock.h"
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

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

class SilentSound : public SoundDevice {
 public:
  void Tone(int, int durationMs) override { sleepMilliseconds(durationMs); }
  void PlayWave(const std::string*, WaveMode) override {}
  int MediaCommand(std::string_view command) override {
    if (startsWith(command, "play ") || startsWith(command, "close ")) return 0;
    if (startsWith(command, "open \"")) {
      std::string_view rest = command.substr(6);
      size_t end = rest.find('"');
      if (end == std::string_view::npos) return 1;
      return isReadableFile(std::string(rest.substr(0, end))) ? 0 : 1;
    }
    return 1;  // a command this device does not know
  }
};

}  // namespace

std::unique_ptr<SoundDevice> makeSoundDevice() { return std::make_unique<SilentSound>(); }

}  // namespace tarvik
