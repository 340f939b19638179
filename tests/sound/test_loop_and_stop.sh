#!/usr/bin/env bash
# A looping sound repeats until PLAYSOUND "" stops it, for wave and media files.
. "$(dirname "$0")/lib.sh"
for file in short.wav short.ogg; do
  tone "$file" 0.2 660
  play "PLAYSOUND \"$file\", \"loop\"
SOUND 20, 700
PLAYSOUND \"\"
SOUND 20, 500"
  expect_output ""
  within "$(measure "Maximum amplitude" trim 0.4 0.2)" 0.1 1 "$file still sounding after its own length"
  within "$(measure "Maximum amplitude" reverse trim 0 0.35)" 0 0.001 "$file after PLAYSOUND \"\""
done
finish
