#!/usr/bin/env bash
# Plays `what` (all, journey) with the autopilot from a fresh data directory, twice: every
# mission must be won through the controls, and the same seed must give the same lines. After
# `all`, a few missions are played alone: each must read as it did among the others, so nothing
# an earlier mission left behind changes a later one's result.
set -u
game=$1
what=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in 1 2; do
  timeout 600 "$game" --headless --seed 7 --data-dir "$dir/data$run" --autopilot "$what" \
    >"$dir/out$run.txt" 2>"$dir/err$run.txt"
  code=$?
  cat "$dir/out$run.txt"
  if [ "$code" -ne 0 ]; then
    echo "run $run of --autopilot $what exited with $code"; cat "$dir/err$run.txt"; exit 1
  fi
done
missions=$(grep -c '^mission [1-5]:[0-9]* won ' "$dir/out1.txt")
if [ "$missions" -ne 50 ] || [ "$(tail -n 1 "$dir/out1.txt")" != "50 passed, 0 failed" ]; then
  echo "expected fifty won missions and '50 passed, 0 failed'"; exit 1
fi
if [ "$what" = journey ] && [ "$(grep -o 'LevelLock[0-9]*=10 ' "$dir/out1.txt" | wc -l)" -ne 5 ]; then
  echo "the journey left a mode's lock short of 10"; exit 1
fi
if ! diff "$dir/out1.txt" "$dir/out2.txt"; then
  echo "the same seed played differently"; exit 1
fi
if [ "$what" = all ]; then
  for mission in 1:1 1:6 3:3 4:6 5:10; do
    alone=$(timeout 120 "$game" --headless --seed 7 --data-dir "$dir/alone$mission" --autopilot "$mission" | head -n 1)
    among=$(grep "^mission $mission " "$dir/out1.txt")
    if [ "$alone" != "$among" ]; then
      echo "mission $mission alone: '$alone', among the others: '$among'"; exit 1
    fi
  done
fi
