#!/usr/bin/env bash
# Plays `what` (all, journey) with the autopilot from a fresh data directory, twice: every
# mission must be won through the controls, and the same seed must give the same lines.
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
