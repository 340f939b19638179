# Shared by the sound tests: each test script sources this with the tarvik
# binary as its first argument. Nothing needs a sound card: SDL's disk driver
# writes what would be heard to render.raw (48 kHz, 16-bit stereo), and sox
# generates the audio files and measures what was rendered.
set -u
binary=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

finish() {
  [ "$failures" -eq 0 ] || exit 1
}

# tone FILE SECONDS HZ: a sine wave file in the format its name gives.
tone() {
  sox -n -r 44100 -c 1 "$1" synth "$2" sine "$3"
}

# play SCRIPT_TEXT [ENV...]: runs the text as script.tvk with the disk
# driver (or the given environment), stdout to out.txt; stderr holds nothing
# but the interpreter's own location lines (no library noise).
play() {
  local text=$1
  shift
  printf '%s\n' "$text" > script.tvk
  rm -f render.raw
  env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=render.raw "$@" \
    timeout 60 "$binary" --batch script.tvk > out.txt 2> err.txt
  local code=$?
  [ "$code" -eq 0 ] || fail "exit status $code for: $text"
  grep -v '^  at script.tvk line [0-9]*: ' err.txt > noise.txt
  [ -s noise.txt ] && fail "stderr for: $text: $(head -5 noise.txt)"
  return 0
}

# measure FIELD [SOX_EFFECT...]: a figure of sox's stat on the first channel
# of render.raw after the effects, e.g. measure "Rough   frequency" trim 0 0.5
measure() {
  local field=$1
  shift
  sox -t raw -r 48000 -e signed -b 16 -c 2 render.raw -n remix 1 "$@" stat 2>&1 |
    awk -F: -v f="$field" '$1 == f { gsub(/ /, "", $2); print $2 }'
}

# The rendered sound with the silence at both ends cut off.
sounding=(silence 1 1 0.5% reverse silence 1 1 0.5% reverse)

calc() {
  awk "BEGIN { print $1 }"
}

# within VALUE LOW HIGH WHAT
within() {
  awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v != "" && v >= lo && v <= hi) }' ||
    fail "$4: $1 is not within $2..$3"
}

# expect_output TEXT: out.txt must hold exactly these lines.
expect_output() {
  if [ -z "$1" ]; then
    [ -s out.txt ] && fail "output: $(cat out.txt)"
  else
    printf '%s\n' "$1" | diff -u - out.txt > /dev/null || fail "output: $(cat out.txt)"
  fi
  return 0
}
