#!/usr/bin/env bash
# Starts the desktop game without a screen (SDL's offscreen video driver), lets it run a second
# and checks that it drew a real picture and that the terminal showed only what a player needs. Skips (77) where the machine has no OpenGL at all.
set -u
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME=$dir/config  # the player's own options stay out of it
if ! timeout 120 "$game" --data-dir "$dir/data" --quit-after 1 --screenshot "$dir/shot.png" \
    >"$dir/out.txt" 2>&1; then
  if grep -q -E "cannot (start the display|open an OpenGL)" "$dir/out.txt"; then
    echo "no OpenGL here, skipping"; cat "$dir/out.txt"; exit 77
  fi
  echo "the desktop game failed:"; cat "$dir/out.txt"; exit 1
fi
size=$(stat -c %s "$dir/shot.png" 2>/dev/null || echo 0)
# A blank window compresses to a few hundred bytes; the consent page is tens of kilobytes.
if [ "$size" -lt 20000 ]; then
  echo "the screenshot is missing or blank ($size bytes)"; exit 1
fi
# The terminal shows what a player needs; the log file keeps every line at its level.
if grep -q -E "Push messaging is ready|Received Registration Token|^info " "$dir/out.txt"; then
  echo "normal events on the terminal:"; cat "$dir/out.txt"; exit 1
fi
grep -q "^error Push messaging is ready$" "$dir/data/patrol-haul.log" ||
  { echo "the log file lost the service's line:"; cat "$dir/data/patrol-haul.log"; exit 1; }
echo "screenshot of $size bytes"
