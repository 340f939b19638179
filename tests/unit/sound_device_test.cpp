// The sound device's media commands, the silent stand-in and the lazy opening
// that keeps scripts without sound away from the audio system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devices/clock.h"
#include "devices/media_command.h"
#include "devices/recording_console.h"
#include "devices/sound.h"
#include "driver/driver.h"

namespace tarvik {
namespace {

// Quotes let a path contain blanks, and an open needs both the closing quote and an alias. Letter
// case does not matter, and the alias comes back in lower case: T_SND is read as t_snd.
TEST(MediaCommand, ReadsTheCommandsPlaysoundSends) {
  struct Case { const char* command; MediaVerb verb; const char* path; const char* alias; bool repeat, wait; };
  const Case cases[] = {
      {"open \"music/my song.mp3\" type mpegvideo alias t_snd", MediaVerb::Open, "music/my song.mp3", "t_snd", false, false},
      {"play t_snd", MediaVerb::Play, "", "t_snd", false, false},
      {"play t_snd repeat", MediaVerb::Play, "", "t_snd", true, false},
      {"PLAY T_SND WAIT", MediaVerb::Play, "", "t_snd", false, true},
      {"close t_snd", MediaVerb::Close, "", "t_snd", false, false},
      {"open \"a.mp3\" type mpegvideo", MediaVerb::Unknown, "", "", false, false},  // no alias
      {"open \"unclosed.mp3 alias t_snd", MediaVerb::Unknown, "", "", false, false},
      {"play t_snd backwards", MediaVerb::Unknown, "", "t_snd", false, false},
      {"close", MediaVerb::Unknown, "", "", false, false},
      {"pause t_snd", MediaVerb::Unknown, "", "", false, false},
  };
  for (const Case& c : cases) {
    MediaRequest r = parseMediaCommand(c.command);
    EXPECT_EQ(r.verb, c.verb) << c.command;
    // For a refused command only the verb is defined here; the path and alias columns of those
    // rows are not compared.
    if (r.verb == MediaVerb::Unknown) continue;
    EXPECT_EQ(r.path, c.path) << c.command;
    EXPECT_EQ(r.alias, c.alias) << c.command;
    EXPECT_EQ(r.repeat, c.repeat) << c.command;
    EXPECT_EQ(r.wait, c.wait) << c.command;
  }
}

TEST(SilentSound, MediaAliasComesAndGoesWithOpenAndClose) {
  std::unique_ptr<SoundDevice> sound = makeSilentSound();
  std::string path = ::testing::TempDir() + "tarvik_silent_media.ogg";
  // An empty file is enough, since the silent device is only expected to notice whether the file
  // can be opened.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fclose(f);
  std::string open = "open \"" + path + "\" type mpegvideo alias t_snd";
  EXPECT_EQ(sound->MediaCommand("play t_snd"), kMediaNotOpen);
  EXPECT_EQ(sound->MediaCommand("close t_snd"), kMediaNotOpen);
  EXPECT_EQ(sound->MediaCommand(open), kMediaOk);
  // The first open still holds the alias, so a second one is refused until the alias is closed.
  EXPECT_EQ(sound->MediaCommand(open), kMediaAliasInUse);
  EXPECT_EQ(sound->MediaCommand("play t_snd wait"), kMediaOk);
  EXPECT_EQ(sound->MediaCommand("close t_snd"), kMediaOk);
  EXPECT_EQ(sound->MediaCommand("close t_snd"), kMediaNotOpen);
  std::remove(path.c_str());
  // The alias was closed above, so this failure can only come from the removed file.
  EXPECT_EQ(sound->MediaCommand(open), kMediaCannotOpen);
  EXPECT_FALSE(sound->Audible());
}

// A device that records what reaches it.
struct FakeDevice : SoundDevice {
  // The log belongs to the test. The lazy wrapper takes ownership of the device, so this pointer
  // is how the test still sees the calls, and the vector must outlive the device.
  std::vector<std::string>* log;
  explicit FakeDevice(std::vector<std::string>* l) : log(l) {}
  void Tone(int f, int ms) override { log->push_back("tone " + std::to_string(f) + " " + std::to_string(ms)); }
  // A null path is the request to stop the current wave.
  void PlayWave(const std::string* path, WaveMode) override { log->push_back("wave " + (path ? *path : "stop")); }
  int MediaCommand(std::string_view command) override {
    log->push_back("media " + std::string(command));
    return 0;
  }
  bool Audible() override { return true; }
  void StopAll() override { log->push_back("stop all"); }
};

// Stopping, and closing or playing an alias that was never opened, can be answered without a
// device. Once a sound has opened it, even such a close is passed on, which is why the log
// contains it.
TEST(LazySound, StoppingNeverOpensTheDeviceAndTheFirstSoundOpensItOnce) {
  int opened = 0;
  std::vector<std::string> log;
  std::unique_ptr<SoundDevice> sound = makeLazySound([&] {
    ++opened;
    return std::make_unique<FakeDevice>(&log);
  });
  sound->PlayWave(nullptr, WaveMode::Sync);
  EXPECT_EQ(sound->MediaCommand("close t_snd"), kMediaNotOpen);
  EXPECT_EQ(sound->MediaCommand("play t_snd wait"), kMediaNotOpen);
  sound->StopAll();
  EXPECT_EQ(opened, 0);

  sound->Tone(440, 10);
  std::string wave = "a.wav";
  sound->PlayWave(&wave, WaveMode::Async);
  sound->MediaCommand("close t_snd");
  sound->PlayWave(nullptr, WaveMode::Sync);
  sound->StopAll();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"tone 440 10", "wave a.wav", "media close t_snd", "wave stop", "stop all"}));
}

// The factory returns null, as when no audio device can be opened. The tone must still take its
// time, so that a script keeps its pace.
TEST(LazySound, WithoutADeviceTheSilentOneKeepsTime) {
  int opened = 0;
  std::unique_ptr<SoundDevice> sound = makeLazySound([&] {
    ++opened;
    return std::unique_ptr<SoundDevice>();
  });
  double start = monotonicSeconds();
  sound->Tone(440, 60);
  // The limit is 5 ms below the 60 ms asked for, to allow for timer granularity.
  EXPECT_GE(monotonicSeconds() - start, 0.055);
  EXPECT_FALSE(sound->Audible());
  sound->Tone(440, 1);
  EXPECT_EQ(opened, 1) << "a device that cannot open is not tried at every sound";
}

// A run cuts off background sound however it ends.
TEST(RunScript, EndsWithTheSoundsStopped) {
  // Recording the stop among the other console events lets the test check its position as well as
  // its number: it must come last and exactly once, whether the script runs off its end, meets
  // RETURN or meets END.
  struct StopRecordingConsole : RecordingConsole {
    void StopSounds() override { events.push_back("stop sounds"); }
  };
  for (const char* script : {"PLAYSOUND \"a.wav\", \"loop\"\nPRINT 1",
                             "PLAYSOUND \"a.wav\", \"loop\"\nRETURN\nPRINT 1",
                             "PLAYSOUND \"a.wav\", \"loop\"\nEND\nPRINT 1"}) {
    StopRecordingConsole console;
    runScript(script, console, true);
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // recorded.
    ASSERT_FALSE(console.events.empty());
    EXPECT_EQ(console.events.back(), "stop sounds") << script;
    EXPECT_EQ(std::count(console.events.begin(), console.events.end(), "stop sounds"), 1) << script;
  }
}

}  // namespace
}  // namespace tarvik
