#!/usr/bin/env bash
# Where no audio device opens, sounds still take their time, files are still
# checked, nothing reaches stderr, and BEEP rings the bell on a terminal.
. "$(dirname "$0")/lib.sh"
tone half.wav 0.5 660
printf 'This is not MP3 data.\n%.0s' {1..200} > broken.mp3
# ALSA asked for a device that does not exist fails as it does on a machine
# without a sound card, and complains on stderr unless silenced.
no_device="SDL_AUDIODRIVER=alsa AUDIODEV=no-such-device"

play 't = TIMER
SOUND 440, 300
PRINT IIF(TIMER - t >= 0.29, "tone kept time", TIMER - t)
t = TIMER
PLAYSOUND "half.wav"
PRINT IIF(TIMER - t >= 0.45, "wave kept time", TIMER - t)
PLAYSOUND "broken.mp3"' $no_device
expect_output "tone kept time
wave kept time
Error playing audio file: broken.mp3"

# On a terminal: the bell only when the sound cannot be heard.
printf 'BEEP\n' > beep.tvk
for driver in alsa disk; do
  SDL_AUDIODRIVER=$driver AUDIODEV=no-such-device SDL_DISKAUDIOFILE=render.raw python3 - "$binary" > bell.txt <<'PY'
import os, pty, sys
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "--batch", "beep.tvk"])
out = b""
while True:
    try:
        chunk = os.read(fd, 1024)
    except OSError:
        break
    if not chunk:
        break
    out += chunk
os.waitpid(pid, 0)
print("bell" if b"\a" in out else "no bell")
PY
  expected=$([ $driver = disk ] && echo "no bell" || echo "bell")
  [ "$(cat bell.txt)" = "$expected" ] || fail "BEEP on a terminal with $driver: $(cat bell.txt)"
done
finish
