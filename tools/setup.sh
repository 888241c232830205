#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones), then configures and builds.
# Usage: tools/setup.sh BUILD_DIR [extra cmake args...]
#        tools/setup.sh --packages-only   (installs, builds nothing)
# Environment:
#   RUNNER_EXTRA_PACKAGES   more Debian packages to make sure of (e.g. "clang libclang-rt-dev")
#   RUNNER_BUILD_TARGET     build only this target (default: everything)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 1 ]; then
  echo "usage: tools/setup.sh BUILD_DIR [cmake args...]   or   tools/setup.sh --packages-only" >&2
  exit 2
fi
build="$1"; shift

packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core fonts-league-spartan
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin libstb-dev)
# shellcheck disable=SC2206
packages+=(${RUNNER_EXTRA_PACKAGES:-})

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup: these packages are missing and installing them needs root (no sudo here): ${missing[*]}" >&2
      exit 1
    fi
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq || echo "setup: apt-get update failed; trying with the package lists at hand" >&2
  if ! "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "setup: could not install: ${missing[*]}" >&2
    exit 1
  fi
fi

[ "$build" = "--packages-only" ] && exit 0

jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
if [ -n "${RUNNER_BUILD_TARGET:-}" ]; then
  cmake --build "$build" -j "$jobs" --target "$RUNNER_BUILD_TARGET"
else
  cmake --build "$build" -j "$jobs"
fi
