#!/usr/bin/env bash
# Records the replay fixtures of the suite again: one autopilot run of each mission kind. Run
# it (`make replays`) after a deliberate change to the physics or the rules, check the lines it
# prints, and commit tests/replays/.
set -eu
game=${1:-build/default/app/patrol-haul}
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/tests/replays"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
# kind, mission
while read -r kind mission; do
  "$game" --headless --data-dir "$data/$kind" --autopilot "$mission" \
    --record "$out/$kind.replay" | sed -n 1p
done <<'LIST'
park 1:2
truck-run 2:3
flight 1:6
animal 5:2
LIST
