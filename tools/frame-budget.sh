#!/usr/bin/env bash
# The frame budget of every scene on a small machine: the desktop game at 1280x720 under a
# virtual X display with software OpenGL on 4 threads, pinned to 4 cores. For each scene it
# plays the scene for a while through a console script and prints the median and the 99th
# percentile of the busy time per frame (input, engine step, drawing, until the GL work is
# done; the swap's wait is not counted). The budget: median <= 8.3 ms, p99 <= 16.7 ms.
#
#   tools/frame-budget.sh [GAME...]        default: build/default/app/patrol-haul
#   CORES=4-7 FRAME_SECONDS=5 SCENES="menu 2:3" tools/frame-budget.sh old-game new-game
#   FRAME_OPTIONS="smooth_edges = on" tools/frame-budget.sh   the player's options file's lines
#
# The game runs with the default options (a fresh options file) unless FRAME_OPTIONS says
# otherwise.
# With several games each scene is measured with each in turn, so a machine shared with
# other work loads them alike. Exit code 1 when a figure is over the budget.
set -u
cd "$(dirname "$0")/.."
games=("$@")
[ ${#games[@]} -eq 0 ] && games=(build/default/app/patrol-haul)
cores=${CORES:-0-3}
seconds=${FRAME_SECONDS:-5}
scenes=${SCENES:-"consent menu modes levels reward 1:6 5:1 2:3"}
frames=$((seconds * 60))
dir=$(mktemp -d)
export XDG_CONFIG_HOME=$dir/config  # the player's own options stay out of it
mkdir -p "$XDG_CONFIG_HOME/patrol-haul"
[ -n "${FRAME_OPTIONS:-}" ] && printf '%s\n' "$FRAME_OPTIONS" >"$XDG_CONFIG_HOME/patrol-haul/options.conf"
trap 'rm -rf "$dir"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null' EXIT
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "frame-budget: needs Xvfb or a DISPLAY"; exit 77; }
  export DISPLAY=:$((90 + RANDOM % 100))
  Xvfb "$DISPLAY" -screen 0 1280x720x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
fi

# The console lines that bring the game to a scene and keep it busy there.
route() {
  local menu="wait 0.5
press OkButton
wait 3.5"
  case $1 in
    consent) echo "wait 0.5" ;;
    menu) echo "$menu" ;;
    modes) printf '%s\nload PoliceModeSelection\n' "$menu" ;;
    levels) printf '%s\nsettings set Mode 1\nload PoliceLevelSelection\n' "$menu" ;;
    reward) printf '%s\nload SpinWheel\n' "$menu" ;;
    *:*)
      local mode=${1%:*} level=${1#*:} key=CurrentLevel
      [ "$mode" != 1 ] && key=CurrentLevel$mode
      printf '%s\nsettings set Mode %s\nsettings set %s %s\nload PoliceGamePlay\n' \
        "$menu" "$mode" "$key" "$level"
      echo "call PoliceGamePlay.StartLevel"
      echo "key W down"
      ;;
  esac
}

# Median and 99th percentile of the busy times (first column) of the last $frames frames.
figures() {
  tail -n "$frames" "$1" | awk '{print $1}' | sort -g | awk '
    { v[NR] = $1 }
    END {
      if (NR == 0) { print "- -"; exit }
      m = v[int((NR + 1) / 2)]; p = v[int(NR * 0.99 + 0.999)]
      printf "%.2f %.2f\n", m, p
    }'
}

status=0
for i in "${!games[@]}"; do echo "game $((i + 1)): ${games[$i]}"; done
echo "cores $cores, LP_NUM_THREADS=4, $seconds s a scene${FRAME_OPTIONS:+, options: $FRAME_OPTIONS}; busy ms a frame, per game:"
for scene in $scenes; do
  { route "$scene"; echo "wait 1"; echo "frames $frames"; echo quit; } >"$dir/script.txt"
  printf '%-8s' "$scene"
  for g in "${games[@]}"; do
    rm -rf "$dir/data" "$dir/stats.txt"
    LP_NUM_THREADS=4 SDL_AUDIODRIVER=dummy taskset -c "$cores" timeout 300 \
      "$g" --data-dir "$dir/data" --frame-stats "$dir/stats.txt" --script "$dir/script.txt" \
      >/dev/null 2>&1
    read -r median p99 < <(figures "$dir/stats.txt")
    printf '   median %6s p99 %6s ms' "$median" "$p99"
    if [ "$median" = - ] || awk -v m="$median" -v p="$p99" 'BEGIN { exit !(m > 8.3 || p > 16.7) }'; then
      status=1
    fi
  done
  echo
done
exit $status
