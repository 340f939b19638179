#pragma once
// What the page's worker provides to the interpreter (browser_library.js).
// The functions that wait give the browser its turn while they do, so the
// worker keeps receiving keys and the page stays responsive.
#include <cstddef>

extern "C" {

// Output bytes for the page's terminal; they are sent on in batches.
void tarvik_write(const char* data, size_t size);
// One input byte, waiting at most timeoutMs (negative: as long as it takes);
// kNoByte when none came, kEndOfInput when no more will come.
int tarvik_read_byte(int timeoutMs);
void tarvik_sleep(int ms);
// Sounds a tone on the page and returns when it has ended.
void tarvik_tone(int frequency, int durationMs);
// Plays a file of the session on one of two channels (wave files and media
// files, each with one sound at a time); mode 0 returns when it has ended,
// 1 at once, 2 repeats until stopped. A file the page cannot decode is silent.
void tarvik_play_sound(int channel, const char* path, int mode);
void tarvik_stop_sound(int channel);
}
