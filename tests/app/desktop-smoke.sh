#!/usr/bin/env bash
# Starts the desktop game without a screen (SDL's offscreen video driver), lets it run a second
# and checks that it drew a real picture. Skips (77) where the machine has no OpenGL at all.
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
echo "screenshot of $size bytes"
