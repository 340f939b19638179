#!/usr/bin/env bash
# PLAYSOUND with a wave file: sync waits for its end, async returns at once and
# plays on while the script runs, and the end of the run cuts it off.
. "$(dirname "$0")/lib.sh"
tone half.wav 0.5 660
tone long.wav 4 880

play 'SOUND 440, 1
t = TIMER
PLAYSOUND "half.wav"
d = TIMER - t
PRINT IIF(d >= 0.45 AND d < 1.5, "sync waits for the end", "sync took " + STR$(d))
t = TIMER
PLAYSOUND "long.wav", "ASYNC"
d = TIMER - t
PRINT IIF(d < 0.3, "async returns at once", "async took " + STR$(d))
SOUND 20, 600'
expect_output "sync waits for the end
async returns at once"
# The async sound played on under the silent SOUND and stopped with the run.
within "$(measure "Rough   frequency" reverse trim 0.1 0.4)" 850 910 "pitch of the async sound"
within "$(measure "Length (seconds)")" 0 2.5 "length of the whole run"
finish
