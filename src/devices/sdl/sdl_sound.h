#pragma once
// The sound device that plays through SDL2_mixer.
#include <memory>

#include "devices/sound.h"

namespace tarvik {

// Loads SDL and opens the audio device. Without a sound card SDL's dummy
// driver stands in (sounds keep their time, nothing is heard); gives null
// when SDL is missing or no driver opens at all.
std::unique_ptr<SoundDevice> openSdlSound();

}  // namespace tarvik
