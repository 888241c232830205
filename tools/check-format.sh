#!/usr/bin/env bash
# Checks that every C++ file in the tree is as clang-format 14 and the checked-in .clang-format write it.
# Other versions break lines differently, so only clang-format-14 is used (installed if missing).
#   tools/check-format.sh        lists the files that differ and exits 1 if there are any
#   tools/check-format.sh --fix  rewrites them in place
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
fix=0
[ "${1:-}" = "--fix" ] && fix=1

if ! command -v clang-format-14 >/dev/null 2>&1; then
  RUNNER_EXTRA_PACKAGES=clang-format-14 "$root/tools/setup.sh" --packages-only
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
else
  mapfile -t files < <(find app engine game tests bench fuzz tools -name '*.cpp' -o -name '*.h' | sort)
fi

if [ "$fix" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P 2 clang-format-14 -i
  exit 0
fi

# One process per batch of files, two at a time: a few seconds for the whole tree.
status=0
out="$(printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P 2 clang-format-14 --dry-run -Werror 2>&1)" || status=$?
differ="$(printf '%s\n' "$out" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)"
if [ -n "$differ" ]; then
  echo "format: these files differ from clang-format-14's output (tools/check-format.sh --fix rewrites them):"
  printf '%s\n' "$differ" | sed 's/^/  /'
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "format: clang-format-14 failed:" >&2
  head -n 20 <<<"$out" >&2
  exit 1
fi
echo "format: ${#files[@]} files as clang-format-14 writes them"
