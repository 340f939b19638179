// Sound on the page through Web Audio: tones with a short fade, and files of
// the session decoded by the browser (a file it cannot decode is silent).
// Wave files and media files each have a channel of their own, as with the
// desktop's sound device.
#include <sys/stat.h>

#include <string>

#include "browser/page_bridge.h"
#include "devices/media_command.h"
#include "devices/sound.h"

namespace tarvik {
namespace {

enum Channel { kWaveChannel = 0, kMediaChannel = 1 };
enum PlayMode { kPlaySync = 0, kPlayAsync = 1, kPlayLoop = 2 };

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class WebAudioSound : public SoundDevice {
 public:
  void Tone(int frequency, int durationMs) override { tarvik_tone(frequency, durationMs); }

  void PlayWave(const std::string* path, WaveMode mode) override {
    if (!path) {
      tarvik_stop_sound(kWaveChannel);
      return;
    }
    int play = mode == WaveMode::Sync ? kPlaySync : mode == WaveMode::Loop ? kPlayLoop : kPlayAsync;
    tarvik_play_sound(kWaveChannel, path->c_str(), play);
  }

  int MediaCommand(std::string_view command) override {
    MediaRequest request = parseMediaCommand(command);
    switch (request.verb) {
      case MediaVerb::Open:
        if (!alias_.empty()) return kMediaAliasInUse;
        if (!isRegularFile(request.path)) return kMediaCannotOpen;
        alias_ = request.alias;
        path_ = request.path;
        return kMediaOk;
      case MediaVerb::Play:
        if (alias_.empty() || request.alias != alias_) return kMediaNotOpen;
        tarvik_play_sound(kMediaChannel, path_.c_str(),
                          request.repeat ? kPlayLoop : request.wait ? kPlaySync : kPlayAsync);
        return kMediaOk;
      case MediaVerb::Close:
        if (alias_.empty() || request.alias != alias_) return kMediaNotOpen;
        tarvik_stop_sound(kMediaChannel);
        alias_.clear();
        return kMediaOk;
      case MediaVerb::Unknown:
        break;
    }
    return kMediaUnknownCommand;
  }

  bool Audible() override { return true; }

  void StopAll() override {
    tarvik_stop_sound(kWaveChannel);
    tarvik_stop_sound(kMediaChannel);
  }

 private:
  std::string alias_;  // of the open media file; empty when none is open
  std::string path_;
};

}  // namespace

std::unique_ptr<SoundDevice> makeSoundDevice() { return std::make_unique<WebAudioSound>(); }

}  // namespace tarvik
