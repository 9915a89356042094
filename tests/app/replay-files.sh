#!/usr/bin/env bash
# Replay files from outside: one changed byte, a cut file and a file of something else each get
# one line on standard error and exit code 2; a kill while the best run is being kept leaves a
# best run that plays, never half a file.
set -u
game=$1
fixtures=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*"; exit 1; }

size=$(stat -c %s "$fixtures/park.replay")
for at in 0 9 $((size / 2)) $((size - 1)); do
  cp "$fixtures/park.replay" "$dir/bad.replay"
  byte=$(od -An -tu1 -j "$at" -N1 "$dir/bad.replay" | tr -d ' ')
  printf "$(printf '\\%03o' $(( (byte + 1) % 256 )))" |
    dd of="$dir/bad.replay" bs=1 seek="$at" conv=notrunc status=none
  "$game" --headless --replay "$dir/bad.replay" >"$dir/out" 2>"$dir/err"
  code=$?
  [ "$code" -eq 2 ] || fail "byte $at changed: exit $code, not 2"
  [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "byte $at changed: not one line: $(cat "$dir/err")"
  [ -s "$dir/out" ] && fail "byte $at changed: printed $(cat "$dir/out")"
done
head -c $((size / 3)) "$fixtures/park.replay" >"$dir/cut.replay"
"$game" --headless --replay "$dir/cut.replay" 2>"$dir/err"
[ $? -eq 2 ] && grep -q 'damaged' "$dir/err" || fail "a cut file: $(cat "$dir/err")"
"$game" --headless --replay "$0" 2>"$dir/err"
[ $? -eq 2 ] && grep -q 'not a replay file' "$dir/err" || fail "a script: $(cat "$dir/err")"

# kill -9 at a spread of moments around a win that beats the kept best.
for delay in 0.05 0.1 0.15 0.2 0.3 0.5; do
  data="$dir/data-$delay"
  "$game" --headless --data-dir "$data" --autopilot 1:2 >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  best="$data/runs/best-1-2.replay"
  if [ -e "$best" ]; then
    "$game" --headless --replay "$best" >/dev/null || fail "killed after $delay s: the best run does not play"
  fi
  leftovers=$(find "$data" -name '.*.replay.*' 2>/dev/null | wc -l)
  [ "$leftovers" -le 1 ] || fail "killed after $delay s: $leftovers temporary files"
  # The next start clears what a killed write left.
  "$game" --headless --data-dir "$data" --autopilot 5:1 >/dev/null 2>&1
  [ -z "$(find "$data" -name '.*.replay.*')" ] || fail "killed after $delay s: temporary files stay"
done
# Every mission of a whole journey (menus, loading bars, "Next") is kept as a best run, and
# each kind of mission of every mode plays the same from a fresh start: nothing a mission's
# result depends on is left out of a recording.
"$game" --headless --data-dir "$dir/journey" --autopilot journey >/dev/null 2>&1 ||
  fail "the journey was not won"
kept=$(find "$dir/journey/runs" -name 'best-*.replay' | wc -l)
[ "$kept" -eq 50 ] || fail "the journey kept $kept best runs, not 50"
for mode in 1 2 3 4 5; do
  for level in 1 3 6 9; do
    best="$dir/journey/runs/best-$mode-$level.replay"
    "$game" --headless --replay "$best" >/dev/null 2>"$dir/err" ||
      fail "$(basename "$best") from the journey plays otherwise: $(cat "$dir/err")"
  done
done
echo "replay files ok"
