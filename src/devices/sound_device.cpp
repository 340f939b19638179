// Chooses the sound device of this build. A build with SDL plays through
// SDL2_mixer, loaded and opened on the first sound; a build without it (the
// browser build, say) keeps the silent device.
#include "devices/sound.h"

#if TARVIK_SDL_SOUND
#include "devices/sdl/sdl_sound.h"
#endif

namespace tarvik {

std::unique_ptr<SoundDevice> makeSoundDevice() {
#if TARVIK_SDL_SOUND
  return makeLazySound(openSdlSound);
#else
  return makeSilentSound();
#endif
}

}  // namespace tarvik
