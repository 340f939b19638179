#!/usr/bin/env bash
# PLAYSOUND with compressed files goes through the media commands: each format
# plays for its length; a missing or broken file is reported and the run goes on.
. "$(dirname "$0")/lib.sh"
for file in tone.mp3 tone.ogg tone.flac; do tone "$file" 0.5 660; done
printf 'This is not MP3 data.\n%.0s' {1..200} > broken.mp3

play 'SOUND 440, 1
FOR i = 1 TO 3
  READ f$
  t = TIMER
  PLAYSOUND f$
  d = TIMER - t
  PRINT f$; IIF(d >= 0.45 AND d < 1.5, " played", " took " + STR$(d))
NEXT
DATA "tone.mp3", "tone.ogg", "tone.flac"
PLAYSOUND "missing.mp3"
PLAYSOUND "  broken.mp3  ", "loop"
PLAYSOUND "missing.wav"
PRINT "the run goes on"'
expect_output "tone.mp3 played
tone.ogg played
tone.flac played
Error playing audio file: missing.mp3
Error playing audio file: broken.mp3
the run goes on"
within "$(measure "Rough   frequency" "${sounding[@]}")" 640 680 "pitch of the media files"
finish
