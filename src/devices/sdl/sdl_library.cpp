/*
 * Resolves the SDL2 and SDL2_mixer functions by name at run time into one table of function
 * pointers. The first loadSdlLibrary call fills the table, and callers get it only when every name
 * was found. silenceAudioLibraries calls through that table, so it has to come after a successful
 * load.
 */
#include "devices/sdl/sdl_library.h"

#include <dlfcn.h>

namespace tarvik {
namespace {

// Function is deduced from the destination, so the cast gives the pointer type the caller will
// call through. A name the library lacks leaves null there and returns false.
template <typename Function>
bool bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

bool loadInto(SdlLibrary& s) {
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  // The mixer is tried only once SDL itself has opened, so the single null check below covers both
  // failures.
  void* mixer = sdl ? dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (!mixer) return false;
  // The chain stops at the first missing name and leaves the later fields null, so the table is
  // usable only after true.
  return bind(sdl, "SDL_InitSubSystem", s.InitSubSystem) &&
         bind(sdl, "SDL_QuitSubSystem", s.QuitSubSystem) &&
         bind(sdl, "SDL_Quit", s.Quit) &&
         bind(sdl, "SDL_TLSCleanup", s.TLSCleanup) &&
         bind(sdl, "SDL_SetHintWithPriority", s.SetHintWithPriority) &&
         bind(sdl, "SDL_LogSetOutputFunction", s.LogSetOutputFunction) &&
         bind(mixer, "Mix_OpenAudioDevice", s.OpenAudioDevice) &&
         bind(mixer, "Mix_CloseAudio", s.CloseAudio) &&
         bind(mixer, "Mix_Quit", s.MixQuit) &&
         bind(mixer, "Mix_SetPostMix", s.SetPostMix) &&
         bind(mixer, "Mix_LoadWAV", s.LoadWAV) &&
         bind(mixer, "Mix_FreeChunk", s.FreeChunk) &&
         bind(mixer, "Mix_PlayChannel", s.PlayChannel) &&
         bind(mixer, "Mix_FadeOutChannel", s.FadeOutChannel) &&
         bind(mixer, "Mix_HaltChannel", s.HaltChannel) &&
         bind(mixer, "Mix_Playing", s.Playing) &&
         bind(mixer, "Mix_LoadMUS", s.LoadMUS) &&
         bind(mixer, "Mix_FreeMusic", s.FreeMusic) &&
         bind(mixer, "Mix_PlayMusic", s.PlayMusic) &&
         bind(mixer, "Mix_FadeOutMusic", s.FadeOutMusic) &&
         bind(mixer, "Mix_HaltMusic", s.HaltMusic) &&
         bind(mixer, "Mix_PlayingMusic", s.PlayingMusic) &&
         bind(mixer, "Mix_MusicDuration", s.MusicDuration);
}

void ignoreSdlLog(void*, int, SDL_LogPriority, const char*) {}

// ALSA's error handler type, declared here so that no ALSA headers are needed.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

const SdlLibrary* loadSdlLibrary() {
  static SdlLibrary library{};
  // A static initializer runs once even when threads arrive together, so a failed load is
  // remembered and not tried again.
  static const bool loaded = loadInto(library);
  return loaded ? &library : nullptr;
}

void silenceAudioLibraries(const SdlLibrary& sdl) {
  sdl.LogSetOutputFunction(ignoreSdlLog, nullptr);
  // SDL uses the same libasound, so the handler set here is the one it meets.
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    using SetHandler = int (*)(AlsaErrorHandler);
    SetHandler setHandler = nullptr;
    // An ALSA library without this symbol simply keeps its own handler.
    if (bind(alsa, "snd_lib_error_set_handler", setHandler)) setHandler(ignoreAlsaError);
  }
}

}  // namespace tarvik
