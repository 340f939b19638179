// Sound on the page through Web Audio: tones with a short fade, and files of
// the session decoded by the browser. Wave files and media files each have
// a channel of their own, as on the desktop.
#include <sys/stat.h>

#include <string>

#include "browser/page_bridge.h"
#include "devices/sound.h"

namespace tarvik {
namespace {

enum Channel { kWaveChannel = 0, kMediaChannel = 1 };
enum PlayMode { kPlaySync = 0, kPlayAsync = 1, kPlayLoop = 2 };

bool isReadableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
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

  // The commands PLAYSOUND sends: open "path" type mpegvideo alias NAME,
  // play NAME [repeat|wait], close NAME.
  int MediaCommand(std::string_view command) override {
    if (startsWith(command, "open \"")) {
      std::string_view rest = command.substr(6);
      size_t end = rest.find('"');
      if (end == std::string_view::npos) return 1;
      std::string path(rest.substr(0, end));
      if (!isReadableFile(path)) return 1;
      mediaPath_ = path;
      return 0;
    }
    if (startsWith(command, "play ")) {
      if (mediaPath_.empty()) return 1;
      bool wait = command.ends_with(" wait"), repeat = command.ends_with(" repeat");
      tarvik_play_sound(kMediaChannel, mediaPath_.c_str(), wait ? kPlaySync : repeat ? kPlayLoop : kPlayAsync);
      return 0;
    }
    if (startsWith(command, "close ")) {
      tarvik_stop_sound(kMediaChannel);
      bool wasOpen = !mediaPath_.empty();
      mediaPath_.clear();
      return wasOpen ? 0 : 1;
    }
    return 1;
  }

 private:
  std::string mediaPath_;  // the open media file; empty when none is open
};

}  // namespace

std::unique_ptr<SoundDevice> makeSoundDevice() { return std::make_unique<WebAudioSound>(); }

}  // namespace tarvik
