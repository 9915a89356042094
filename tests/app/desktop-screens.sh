#!/usr/bin/env bash
# Plays the desktop game under a virtual X display through a console script: the consent page,
# the main menu, the options and controls pages, a mission in progress, the level-complete
# panel, the reward scene and a car's shadow. Each is saved and checked: known UI elements at
# their rectangles, a shaded 3D view (many tones), the shadow where the sun casts it.
# Skips (77) where the machine has no OpenGL.
set -u
game=$1
check=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME=$dir/config  # the player's own options stay out of it
run=(env SDL_VIDEODRIVER=offscreen)
if command -v xvfb-run >/dev/null; then run=(xvfb-run -a -s "-screen 0 1280x720x24"); fi
cat >"$dir/tour.txt" <<SCRIPT
wait 0.5
screenshot $dir/consent.png
press OkButton
wait 3.5
scene
screenshot $dir/menu.png
press Options
press TabKEYBOARD
wait 0.2
screenshot $dir/options.png
press OptionsClose
press HowToPlay
wait 0.2
screenshot $dir/controls.png
press ControlsClose
settings set Mode 2
settings set CurrentLevel2 3
load PoliceGamePlay
call PoliceGamePlay.StartLevel
key W down
wait 2
mission
screenshot $dir/mission.png
key W up
call PoliceGamePlay.LevelComplete
# the interstitial the panel asks for stays 2 s
wait 3
active LevelCompletePanel
screenshot $dir/complete.png
load SpinWheel
wait 0.5
screenshot $dir/reward.png
settings set Mode 1
settings set CurrentLevel 1
load PoliceGamePlay
call PoliceGamePlay.StartLevel
wait 0.5
screenshot $dir/shadow.png
SCRIPT
if ! timeout 120 "${run[@]}" "$game" --data-dir "$dir/data" --script "$dir/tour.txt" \
    >"$dir/out.txt" 2>"$dir/err.txt"; then
  if grep -q -E "cannot (start the display|open an OpenGL)" "$dir/err.txt"; then
    echo "no OpenGL here, skipping"; cat "$dir/err.txt"; exit 77
  fi
  echo "the scripted desktop run failed:"; cat "$dir/out.txt" "$dir/err.txt"; exit 1
fi
fail=0
expect() {  # what, then the screen-check arguments
  local what=$1; shift
  if ! out=$("$check" "$@"); then echo "FAIL $what: $out ($*)"; fail=1; else echo "ok $what: $out"; fi
}
grep -q "^scene PoliceMainMenu" "$dir/out.txt" || { echo "FAIL the consent page did not lead to the main menu"; fail=1; }
grep -q "^mission 2:3 playing" "$dir/out.txt" || { echo "FAIL the mission is not playing"; fail=1; }
grep -q "^active LevelCompletePanel true" "$dir/out.txt" || { echo "FAIL no level-complete panel"; fail=1; }
# Rectangles in window pixels from the top-left of the 1280x720 window.
expect "consent OK button is green" "$dir/consent.png" mean 1010 630 1150 670 30 160 60 60
expect "consent policy box is light" "$dir/consent.png" mean 160 230 1100 450 225 228 235 40
expect "menu is drawn" "$dir/menu.png" tones 0 0 1280 720 40
expect "menu backdrop is a picture of the game, not a flat colour" "$dir/menu.png" tones 820 440 1060 610 200
expect "options page covers the menu's banner" "$dir/options.png" mean 60 60 300 200 35 50 87 30
expect "options CHANGE button is blue" "$dir/options.png" mean 470 188 610 212 90 130 200 40
expect "controls page lists the controls" "$dir/controls.png" tones 60 200 400 560 6
expect "mission world is shaded" "$dir/mission.png" tones 300 200 980 520 200
expect "mission respawn button is blue" "$dir/mission.png" mean 1100 35 1260 85 40 80 190 70
expect "level-complete panel covers the world" "$dir/complete.png" mean 300 240 980 420 22 38 72 40
expect "reward scene is drawn" "$dir/reward.png" tones 0 0 1280 720 8
# The police car at its start: the sun's shadow falls on the road to its left, not its right.
expect "the car's shadow darkens the road" "$dir/shadow.png" mean 525 420 548 520 36 38 46 15
expect "the road beside it is lit" "$dir/shadow.png" mean 752 420 775 520 69 72 82 15
if [ $fail -ne 0 ]; then cat "$dir/out.txt"; exit 1; fi
