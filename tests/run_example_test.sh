#!/usr/bin/env bash
# Runs one teaching program from examples/ and fails when it prints one of the
# interpreter's messages or ends with a failure status. It runs once with
# --batch and, when NAME.in lies beside it, once more with --plain and
# NAME.in as the keyboard. Both runs happen in a scratch copy of the folder,
# so files a program writes are thrown away.
set -u
binary=$1
example=$2
dir=$(dirname "$example")
name=$(basename "$example" .tvk)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$dir"/. "$scratch"/
cd "$scratch"

# The opening words of the interpreter's own messages (errors, warnings and
# library complaints). Example programs never print these themselves.
messages='Runtime error|Syntax error|Execution aborted|Break \(STOP\)|Type mismatch|'
messages+='Subscript|Wrong number|not dimensioned|not defined|not found|Out of DATA|'
messages+='Unknown |Undefined |Unexpected |Unterminated |Unclosed |Expected |Invalid |'
messages+='Illegal |Cannot |Could not|Import error|Division by zero|Domain error|'
messages+='Dimension mismatch|Singular|Zero pivot|Linearly dependent|Matrix must|'
messages+='requires |only supports|Initializer list|Too many|Bad file|File channel|'
messages+='Error playing|Base out of range|out of range|exceeds active loop|'
messages+='without |does not match|\?Redo from start'

status=0
run() {  # label, stdin, arguments...
  local label=$1 input=$2
  shift 2
  timeout 60 "$binary" "$@" < "$input" > out.txt 2> err.txt
  local code=$? failed=0
  if [ "$code" != 0 ]; then
    echo "$label: exit status $code"
    failed=1
  fi
  if grep -En "$messages" out.txt > found.txt; then
    echo "$label: the interpreter complained:"
    head -20 found.txt
    failed=1
  fi
  if [ "$failed" != 0 ]; then
    status=1
    echo "--- last lines of output:"; tail -15 out.txt
    [ -s err.txt ] && { echo "--- stderr:"; head -20 err.txt; }
  fi
}

run "--batch" /dev/null --batch "$name.tvk"
[ -f "$name.in" ] && run "--plain with $name.in typed in" "$name.in" --plain "$name.tvk"
exit $status
