#!/usr/bin/env bash
# BEEP and SOUND play a clean tone of their pitch and length.
. "$(dirname "$0")/lib.sh"

while IFS='|' read -r statement hz seconds; do
  play "$statement"
  within "$(measure "Rough   frequency" "${sounding[@]}")" "$(calc "$hz * 0.97")" "$(calc "$hz * 1.03")" "pitch of $statement"
  within "$(measure "Length (seconds)" "${sounding[@]}")" "$(calc "$seconds - 0.02")" "$(calc "$seconds + 0.01")" "length of $statement"
  within "$(measure "Maximum amplitude")" 0.3 0.4 "loudness of $statement"
done <<'CASES'
SOUND 440, 200|440|0.2
BEEP|1000|0.25
SOUND 2500.9, 120.9|2500|0.12
CASES

# A silent SOUND or none at all keeps its time but never opens the device.
play 't = TIMER: SOUND 20, 300: SOUND 440, 0: PLAYSOUND "": PRINT IIF(TIMER - t >= 0.29, "kept time", TIMER - t)'
expect_output "kept time"
[ -e render.raw ] && fail "the audio device was opened by a script that makes no sound"
finish
