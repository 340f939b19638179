#include "devices/sdl/sdl_sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <mutex>

#include "devices/clock.h"
#include "devices/media_command.h"
#include "devices/sdl/sdl_library.h"
#include "devices/tone.h"

namespace tarvik {
namespace {

constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 21 ms: short enough for tunes, long enough not to stutter
constexpr int kWaveChannel = 0;
constexpr int kStopFadeMs = 40;      // a sound cut off mid-way fades instead of clicking
constexpr int kPollMs = 2;
// How much longer than its own length a sound may take before the wait for
// it is given up: a stalled audio server must never hang a script.
constexpr double kGraceMs = 2000;
constexpr double kNoLimit = -1;

// Sends what the audio libraries print on standard error nowhere while it
// lives, for those that have no switch for it: mpg123 prints notes about a
// file that is not MP3.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Waits while `playing()` holds, at most `limitMs` (kNoLimit: as long as it holds).
template <typename Playing>
void waitWhile(Playing playing, double limitMs) {
  double deadline = monotonicSeconds() + limitMs / 1000;
  while (playing() && (limitMs < 0 || monotonicSeconds() < deadline)) sleepMilliseconds(kPollMs);
}

bool openMixer(const SdlLibrary& sdl) {
  if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // allowed_changes 0: SDL converts to this format, so the tone can rely on it.
  if (sdl.OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) == 0) return true;
  sdl.QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

class SdlSound : public SoundDevice {
 public:
  SdlSound(const SdlLibrary& sdl, bool audible) : sdl_(sdl), audible_(audible) {
    sdl_.SetPostMix(&SdlSound::mixTone, this);
  }

  ~SdlSound() override {
    sdl_.SetPostMix(nullptr, nullptr);
    sdl_.HaltChannel(-1);
    sdl_.HaltMusic();
    if (wave_) sdl_.FreeChunk(wave_);
    if (music_) sdl_.FreeMusic(music_);
    sdl_.CloseAudio();
    sdl_.MixQuit();
    sdl_.Quit();  // also forgets the hints set when it was opened
  }

  void Tone(int frequency, int durationMs) override {
    {
      std::lock_guard<std::mutex> lock(toneLock_);
      tone_.start(frequency, int64_t{durationMs} * kSampleRate / 1000, kSampleRate);
    }
    waitWhile([this] {
      std::lock_guard<std::mutex> lock(toneLock_);
      return !tone_.finished();
    }, durationMs + kGraceMs);
    std::lock_guard<std::mutex> lock(toneLock_);
    tone_.stop();
  }

  void PlayWave(const std::string* path, WaveMode mode) override {
    stopWave();  // a new wave sound replaces the one playing
    if (!path) return;
    {
      QuietStderr quiet;
      wave_ = sdl_.LoadWAV(path->c_str());
    }
    if (!wave_) return;  // wave failures are not reported
    if (sdl_.PlayChannel(kWaveChannel, wave_, mode == WaveMode::Loop ? -1 : 0) < 0) return;
    if (mode == WaveMode::Sync) {
      double lengthMs = 1000.0 * wave_->alen / (kSampleRate * kChannels * sizeof(int16_t));
      waitWhile([this] { return sdl_.Playing(kWaveChannel) != 0; }, lengthMs + kGraceMs);
    }
  }

  int MediaCommand(std::string_view command) override {
    MediaRequest request = parseMediaCommand(command);
    switch (request.verb) {
      case MediaVerb::Open: {
        if (music_) return kMediaAliasInUse;
        {
          QuietStderr quiet;
          music_ = sdl_.LoadMUS(request.path.c_str());
        }
        if (!music_) return kMediaCannotOpen;
        alias_ = request.alias;
        return kMediaOk;
      }
      case MediaVerb::Play: {
        if (!music_ || request.alias != alias_) return kMediaNotOpen;
        if (sdl_.PlayMusic(music_, request.repeat ? -1 : 0) != 0) return kMediaCannotOpen;
        if (request.wait && !request.repeat) {
          double seconds = sdl_.MusicDuration(music_);
          // A compressed file's length may be an estimate: leave it room.
          double limitMs = seconds > 0 ? seconds * 1250 + kGraceMs : kNoLimit;
          waitWhile([this] { return sdl_.PlayingMusic() != 0; }, limitMs);
        }
        return kMediaOk;
      }
      case MediaVerb::Close:
        if (!music_ || request.alias != alias_) return kMediaNotOpen;
        closeMusic();
        return kMediaOk;
      case MediaVerb::Unknown:
        break;
    }
    return kMediaUnknownCommand;
  }

  bool Audible() override { return audible_; }

  void StopAll() override {
    stopWave();
    closeMusic();
    // The run is over and its thread ends next: free what SDL keeps for it
    // (its error message buffer).
    sdl_.TLSCleanup();
  }

 private:
  // Runs on SDL's audio thread after the mixer: the tone is added on top.
  static void SDLCALL mixTone(void* self, Uint8* stream, int bytes) {
    auto* sound = static_cast<SdlSound*>(self);
    std::lock_guard<std::mutex> lock(sound->toneLock_);
    int frames = bytes / static_cast<int>(kChannels * sizeof(int16_t));
    sound->tone_.mixInto(reinterpret_cast<int16_t*>(stream), frames, kChannels);
  }

  void stopWave() {
    if (!wave_) return;
    if (sdl_.FadeOutChannel(kWaveChannel, kStopFadeMs) > 0)
      waitWhile([this] { return sdl_.Playing(kWaveChannel) != 0; }, kStopFadeMs + 200);
    sdl_.HaltChannel(kWaveChannel);
    sdl_.FreeChunk(wave_);
    wave_ = nullptr;
  }

  void closeMusic() {
    if (!music_) return;
    if (sdl_.FadeOutMusic(kStopFadeMs) != 0)
      waitWhile([this] { return sdl_.PlayingMusic() != 0; }, kStopFadeMs + 200);
    sdl_.HaltMusic();
    sdl_.FreeMusic(music_);
    music_ = nullptr;
    alias_.clear();
  }

  const SdlLibrary& sdl_;
  const bool audible_;
  std::mutex toneLock_;  // the tone is shared with the audio thread
  ToneGenerator tone_;
  Mix_Chunk* wave_ = nullptr;
  Mix_Music* music_ = nullptr;
  std::string alias_;  // of the open media file
};

}  // namespace

std::unique_ptr<SoundDevice> openSdlSound() {
  const SdlLibrary* sdl = loadSdlLibrary();
  if (!sdl) return nullptr;
  silenceAudioLibraries(*sdl);
  sdl->SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  sdl->SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tarvik", SDL_HINT_NORMAL);
  bool audible = openMixer(*sdl);
  if (!audible) {
    // No sound card (a server, CI, an SSH session): SDL's dummy driver plays
    // in real time into nothing, so every sound still takes its time and a
    // broken media file is still found out.
    sdl->SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!openMixer(*sdl)) return nullptr;
  }
  return std::make_unique<SdlSound>(*sdl, audible);
}

}  // namespace tarvik
