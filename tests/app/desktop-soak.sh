#!/usr/bin/env bash
# The desktop game's memory over a long session: twenty missions started from the level
# selection in one window, measured as the most held over three runs of five starts (6-10,
# 11-15, 16-20). A leak grows in every run; the software GL driver instead adds a window-sized
# buffer (3600 KiB at 1280x720) once or twice as it settles, usually in the first starts but on
# a loaded machine as late as the eleventh. So the game fails when both later runs grew by more
# than 1.25 MiB (a leak of a tenth of that buffer per mission grows 1.8 MiB a run), or when the
# last run holds 6 MiB more than the first (more than such a settling). Also: a display without
# a usable OpenGL is told in the game's own words, not by Xlib's.
set -u
game=$1
starts=${2:-20}
dir=$(mktemp -d)
trap 'rm -rf "$dir"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
if ! command -v xvfb-run >/dev/null; then echo "no xvfb-run, skipping"; exit 77; fi
# One malloc arena: per-thread arenas of the GL driver make resident size jump by megabytes
# from one moment to the next without anything kept.
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 MALLOC_ARENA_MAX=1
failed=0

{
  echo "settings set Mode 1"
  for _ in $(seq "$starts"); do
    echo "load PoliceLevelSelection"
    echo "press Level1"
    # The loading panel takes a few seconds before the mission is up.
    echo "wait 5.5"
    echo "mission"
    echo "wait 0.5"
  done
  echo "quit"
} >"$dir/soak.txt"

mkfifo "$dir/out"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$dir/data" --script "$dir/soak.txt" \
  >"$dir/out" 2>"$dir/err.txt" &
pid=$!
started=0
samples=()  # KiB resident at each start
resident() {
  # The game runs under xvfb-run: find it among its children.
  local p
  p=$(pgrep -n -f -- "--script $dir/soak.txt" | head -1)
  [ -n "$p" ] && awk '/^VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null
}
while IFS= read -r line; do
  case $line in
    mission\ *)
      started=$((started + 1))
      kb=$(resident)
      echo "start $started: ${kb:-?} KiB resident"
      samples+=("${kb:-0}")
      ;;
    error*) echo "game: $line" ;;
  esac
done <"$dir/out"
wait "$pid"
pid=
if [ "$started" -ne "$starts" ]; then
  echo "FAIL: $started of $starts missions started"; cat "$dir/err.txt"; failed=1
elif [ "$starts" -ge 15 ]; then
  # The most held over a run of five, not one sample: one sample moves by megabytes as the
  # allocator hands memory back, a plateau does not.
  peak() { printf '%s\n' "${samples[@]:$1:5}" | sort -n | tail -1; }
  first=$(peak $((starts - 15)))
  second=$(peak $((starts - 10)))
  last=$(peak $((starts - 5)))
  echo "most held over the last three runs of five starts: $first $second $last KiB"
  if [ $((second - first)) -gt 1280 ] && [ $((last - second)) -gt 1280 ]; then
    echo "FAIL: resident memory grew in both later runs of five starts (by $((second - first)) and $((last - second)) KiB)"
    failed=1
  elif [ $((last - first)) -gt 6144 ]; then
    echo "FAIL: resident memory grew $((last - first)) KiB over the last fifteen starts"
    failed=1
  fi
fi

# A display that refuses OpenGL (indirect GLX cannot give a 3.3 core context).
LIBGL_ALWAYS_INDIRECT=1 xvfb-run -a -s "-screen 0 640x480x24" "$game" --data-dir "$dir/gl" \
  --quit-after 1 >"$dir/gl.txt" 2>&1
rc=$?
if [ "$rc" -ne 1 ] || ! grep -q "patrol-haul: cannot open an OpenGL 3.3 window" "$dir/gl.txt" ||
  grep -q "X Error of failed request" "$dir/gl.txt"; then
  echo "FAIL: without a usable OpenGL: exit $rc, output:"; cat "$dir/gl.txt"; failed=1
fi
exit $failed
