#!/usr/bin/env bash
# Writes docs/screenshots/: the contact sheet of every sprite and animation frame, and pictures of
# headless runs of the shipped game at fixed seeds and times, each from a fresh save so they come out
# the same every time. Run it again after changing the art or the scene.
# Usage: tools/gallery.sh [BUILD_DIR (default: build)] [NAME ...]
#        NAMEs (such as "barrier" or "contact-sheet") write only those pictures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[ $# -gt 0 ] && shift
only=" $* "
wanted() { [ "$only" = "  " ] || [[ "$only" == *" $1 "* ]]; }
[ -x "$build/runner" ] || "$root/tools/setup.sh" "$build"
out="$root/docs/screenshots"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

if wanted contact-sheet; then
  "$build/runner" --contact-sheet "$out/contact-sheet.png"
  echo "gallery: $out/contact-sheet.png"
fi

# Presses for the screens' pictures: pause at frame 200; resume a second later.
printf '200 press PauseButton\n' >"$data/pause.txt"
printf '200 press PauseButton\n260 press ResumeButton\n' >"$data/countdown.txt"

# name, seed, seconds of game time (or "fN": N frames), whether the autopilot steers, the world the run
# starts in, the screen's size, the safe area (or "-"), the input script (or "-"), and the shop items
# bought before the run with coins granted for them (comma-separated, or "-")
shots=(
  "run 2 7.5 no 0 1920x1080 - - -"                # mid-stride on the floor, walls ahead, one hanging
  "coins-and-warning 7 12 yes 0 1920x1080 - - -"  # thrust, coins behind, a turning wall, a dart and its warning
  "thrust 5 23 yes 0 1920x1080 - - -"             # in the air, a trail of coins behind
  "death 5 6.75 no 0 1920x1080 - - -"             # the burst of a death on a rocket
  "world-dusk 5 9 yes 1 1920x1080 - - -"          # the second world: autumn woods at dusk, saws about
  "world-cavern 5 9 yes 2 1920x1080 - - -"        # the third: the crystal cavern, two saws
  "floor-collapsed 17 30 yes 2 1920x1080 - - -"   # the cavern's floor gone into the dark, the character in the air
  "world-sandlands 5 9 yes 3 1920x1080 - - -"     # the fourth: dunes and mesas
  "pause 1 f240 no 0 2340x1080 132,0,132,40 pause.txt -"       # a tall phone with a notch: the pause menu
  "countdown 1 f315 no 0 1600x720 80,0,80,24 countdown.txt -"  # a small phone: the countdown back into the run
  "summary 5 13.5 no 0 1440x1080 - - -"           # a tablet: the summary of that run
  "powerups-ahead 2 37 yes 0 1920x1080 - - MagnetizerPowerup,BarrierPowerup"  # a magnet and a barrier on the course
  "barrier 2 38.5 yes 0 1920x1080 - - MagnetizerPowerup,BarrierPowerup"       # the barrier taken: its bubble and its ring
)
for shot in "${shots[@]}"; do
  read -r name seed when steer world size safe script buy <<<"$shot"
  wanted "$name" || continue
  args=(--headless --autostart --seed "$seed" --size "$size" --data-dir "$data/$name"
        --screenshot "$out/$name.png" --world "$world")
  if [[ "$when" == f* ]]; then args+=(--frames "${when#f}"); else args+=(--seconds "$when"); fi
  [ "$steer" = yes ] && args+=(--autoplay)
  [ "$safe" != - ] && args+=(--safe-area "$safe")
  [ "$script" != - ] && args+=(--input "$data/$script")
  if [ "$buy" != - ]; then
    args+=(--grant-coins 5000)
    IFS=, read -ra items <<<"$buy"
    for item in "${items[@]}"; do args+=(--buy "$item"); done
  fi
  "$build/runner" "${args[@]}" >/dev/null
  echo "gallery: $out/$name.png"
done
