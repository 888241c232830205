#!/usr/bin/env bash
# Writes docs/screenshots/: the contact sheet of every sprite and animation frame, and pictures of
# headless runs of the shipped game at fixed seeds and times, each from a fresh save so they come out
# the same every time. Run it again after changing the art or the scene.
# Usage: tools/gallery.sh [BUILD_DIR (default: build)]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[ -x "$build/runner" ] || "$root/tools/setup.sh" "$build"
out="$root/docs/screenshots"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

"$build/runner" --contact-sheet "$out/contact-sheet.png"

# name, seed, seconds of game time, whether the autopilot steers, and the world the run starts in
shots=(
  "run 5 7.5 no 0"             # mid-stride on the floor, a formation of coins, a wall ahead
  "coins-and-warning 5 10 yes 0"  # thrust with its flame, a row of coins, a spike block, a dart's warning
  "thrust 5 22 yes 0"          # climbing between spiked bars
  "death 5 8.6 no 0"           # the burst where the wall was hit
  "world-dusk 5 9 yes 1"       # the second world: autumn woods at dusk, a wall ahead
  "world-cavern 5 9 yes 2"     # the third: the crystal cavern, a spiked mine
  "floor-collapsed 2 19 yes 2" # the cavern's floor gone into the dark, the character in the air
  "world-sandlands 5 9 yes 3"  # the fourth: dunes and mesas
)
for shot in "${shots[@]}"; do
  read -r name seed seconds steer world <<<"$shot"
  args=(--headless --autostart --seed "$seed" --seconds "$seconds" --data-dir "$data/$name"
        --screenshot "$out/$name.png" --world "$world")
  [ "$steer" = yes ] && args+=(--autoplay)
  "$build/runner" "${args[@]}" >/dev/null
  echo "gallery: $out/$name.png"
done
