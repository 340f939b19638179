#!/usr/bin/env bash
# Runs one script fixture: NAME.tvk with NAME.out (expected stdout) and the
# optional NAME.in (stdin), NAME.err (expected stderr), NAME.code (exit
# status, default 0) and NAME.args (arguments instead of --batch; the word
# SCRIPT stands for the script path).
set -u
binary=$1
script=$2
dir=$(dirname "$script")
name=$(basename "$script" .tvk)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$dir"/. "$scratch"/
cd "$scratch"

args=(--batch "$name.tvk")
if [ -f "$name.args" ]; then
  read -r -a args < "$name.args"
  for i in "${!args[@]}"; do [ "${args[$i]}" = SCRIPT ] && args[$i]="$name.tvk"; done
fi
input=/dev/null
[ -f "$name.in" ] && input="$name.in"
expected_code=0
[ -f "$name.code" ] && expected_code=$(tr -d ' \n' < "$name.code")

timeout 60 "$binary" "${args[@]}" < "$input" > actual.out 2> actual.err
code=$?
status=0
if ! cmp -s actual.out "$name.out"; then
  echo "stdout differs from $name.out:"
  diff -u "$name.out" actual.out | head -60
  status=1
fi
if [ "$code" != "$expected_code" ]; then
  echo "exit status $code, expected $expected_code"
  status=1
fi
if [ -f "$name.err" ]; then
  if ! cmp -s actual.err "$name.err"; then
    echo "stderr differs from $name.err:"
    diff -u "$name.err" actual.err | head -60
    status=1
  fi
elif [ -s actual.err ]; then
  echo "stderr:"; head -20 actual.err
fi
exit $status
