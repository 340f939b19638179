#pragma once
// SDL2 and SDL2_mixer, loaded with dlopen when the first sound is made
// rather than linked: linking them makes the dynamic linker load some sixty
// libraries at every start, which costs an empty script about ten times
// its whole start-up. A machine without SDL simply stays silent.
#include <SDL.h>
#include <SDL_mixer.h>

namespace tarvik {

// The functions the sound device uses, resolved once.
struct SdlLibrary {
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_Quit) Quit;
  decltype(&SDL_TLSCleanup) TLSCleanup;
  decltype(&SDL_SetHintWithPriority) SetHintWithPriority;
  decltype(&SDL_LogSetOutputFunction) LogSetOutputFunction;
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_Quit) MixQuit;
  decltype(&Mix_SetPostMix) SetPostMix;
  decltype(&Mix_LoadWAV) LoadWAV;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_FadeOutChannel) FadeOutChannel;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_LoadMUS) LoadMUS;
  decltype(&Mix_FreeMusic) FreeMusic;
  decltype(&Mix_PlayMusic) PlayMusic;
  decltype(&Mix_FadeOutMusic) FadeOutMusic;
  decltype(&Mix_HaltMusic) HaltMusic;
  decltype(&Mix_PlayingMusic) PlayingMusic;
  decltype(&Mix_MusicDuration) MusicDuration;
};

// The loaded library, or null when SDL2 or SDL2_mixer is not installed.
// Loads on the first call; the libraries stay loaded for the process.
const SdlLibrary* loadSdlLibrary();

// Sends the messages of the audio libraries nowhere: SDL's log and ALSA's
// error handler (a machine without a sound card makes ALSA print several
// lines when the default device is opened).
void silenceAudioLibraries(const SdlLibrary& sdl);

}  // namespace tarvik
