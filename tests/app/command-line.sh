#!/usr/bin/env bash
# The command line's own answers: what each case prints and the exit code it ends with.
set -u
game=$(realpath "$1")
version=$2
dir=$(mktemp -d)
export XDG_CONFIG_HOME=$dir/config  # the player's own options stay out of it
trap 'rm -rf "$dir"' EXIT
failed=0
# args | expected exit code | pattern the output must contain (none: any output)
cases=(
  "--version|0|^patrol-haul $version\$"
  "--help|0|--version"
  "--bogus|2|not expected: --bogus"
  "--headless --bogus-too|2|--bogus-too"
  "--seed abc|2|--seed"
  "--seed -1|2|--seed takes a whole number"
  "--seed 18446744073709551616|2|--seed takes a whole number"
  "--headless --seed 18446744073709551615 --script /dev/null|0|"
  "--headless --script /dev/zero|2|script line 1 is longer than 65536 bytes"
  "--headless --script $dir|2|--script $dir is a folder"
  "--headless --script $dir/none.txt|2|cannot read script"
  "--headless --scene Nowhere --script /dev/null|2|--scene Nowhere is not a scene"
  "--headless --scene 6 --script /dev/null|2|--scene 6 is not a scene"
  "--headless --scene PoliceMainMenu --script /dev/null|0|"
  "--headless --assets-dir $dir/none --script /dev/null|2|--assets-dir $dir/none is not a folder"
  "--headless --assets-dir $dir --script /dev/null|2|holds no game assets"
  "--screenshot $dir/none/shot.png|2|--screenshot $dir/none/shot.png: no folder"
  "--headless --autopilot 1:2x|2|--autopilot takes"
  "--headless --autopilot 0:1|2|--autopilot takes"
  "--fullscreen --windowed|2|excludes"
  "--help|0|--fullscreen"
)
for row in "${cases[@]}"; do
  IFS='|' read -r args code pattern <<<"$row"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  "$game" $args --data-dir "$dir/data" >"$dir/out.txt" 2>&1
  rc=$?
  if [ "$rc" -ne "$code" ] || { [ -n "$pattern" ] && ! grep -q -E -e "$pattern" "$dir/out.txt"; }; then
    echo "FAIL: patrol-haul $args: exit $rc (want $code), output:"; cat "$dir/out.txt"
    failed=1
  fi
done

# An empty folder name is not the default folder.
if "$game" --headless --data-dir '' --script /dev/null >"$dir/out.txt" 2>&1 ||
  ! grep -q -e "--data-dir needs a folder" "$dir/out.txt"; then
  echo "FAIL: --data-dir '' was accepted:"; cat "$dir/out.txt"; failed=1
fi

# One game per data folder: a second start on it exits 3 and says why; another folder still
# starts beside it; the folder is free again once the first game has gone.
{ sleep 3; echo quit; } | "$game" --headless --data-dir "$dir/shared" --script - >/dev/null 2>&1 &
first=$!
for _ in $(seq 50); do [ -e "$dir/shared/settings.db" ] && break; sleep 0.1; done
"$game" --headless --data-dir "$dir/shared" --script /dev/null >"$dir/out.txt" 2>&1
rc=$?
if [ "$rc" -ne 3 ] || ! grep -q "already running with the data folder $dir/shared" "$dir/out.txt"; then
  echo "FAIL: a second game on one data folder: exit $rc (want 3):"; cat "$dir/out.txt"; failed=1
fi
if ! "$game" --headless --data-dir "$dir/other" --script /dev/null >"$dir/out.txt" 2>&1; then
  echo "FAIL: a game on another data folder beside it did not start:"; cat "$dir/out.txt"; failed=1
fi
wait "$first"
if ! "$game" --headless --data-dir "$dir/shared" --script /dev/null >"$dir/out.txt" 2>&1; then
  echo "FAIL: the data folder stayed locked after the first game quit:"; cat "$dir/out.txt"; failed=1
fi

# A relative XDG_DATA_HOME is ignored: the game falls back to ~/.local/share.
(cd "$dir" && HOME="$dir/home" XDG_DATA_HOME=relative "$game" --headless --script /dev/null) >/dev/null 2>&1
if [ -e "$dir/relative" ] || [ ! -e "$dir/home/.local/share/patrol-haul/settings.db" ]; then
  echo "FAIL: a relative XDG_DATA_HOME was used"; failed=1
fi
exit $failed
