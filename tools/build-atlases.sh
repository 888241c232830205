#!/usr/bin/env bash
# Builds the atlases of an art folder (each subfolder one atlas, each SVG in it one region) into OUT,
# for `runner --assets DIR --atlases OUT`. The shipped art needs none of this: the build makes its
# atlases beside the runner.
# Usage: tools/build-atlases.sh ART_DIR OUT_DIR [BUILD_DIR (default: build)]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
  echo "usage: tools/build-atlases.sh ART_DIR OUT_DIR [BUILD_DIR]" >&2
  exit 2
fi
art="$1" out="$2" build="${3:-$root/build}"
[ -d "$art" ] || { echo "build-atlases: no folder $art" >&2; exit 1; }
if [ ! -x "$build/atlas_build" ]; then
  RUNNER_BUILD_TARGET=atlas_build "$root/tools/setup.sh" "$build"
fi
rsvg="$(command -v rsvg-convert)" || { echo "build-atlases: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }
mkdir -p "$out"
for folder in "$art"/*/; do
  svgs=("$folder"*.svg)
  [ -e "${svgs[0]}" ] || continue
  "$build/atlas_build" --name "$(basename "$folder")" --out "$out" --rsvg "$rsvg" "${svgs[@]}"
done
