#!/usr/bin/env bash
# Counts the heap allocations the game's main thread makes from a frame on to the end of a headless run
# (the autopilot's, or an input script's), from outside the program (tools/alloc-count/alloc_count_preload.cpp, preloaded), and
# shows where each one comes from.
#
# Usage: tools/alloc-count.sh [options] SEED SECONDS [more runner args...]
#   --build DIR        the build folder with runner and liballoc_count.so (default: build)
#   --from-frame N     the first frame counted, from 0 (default 600)
#   --traces N         at most N backtraces are shown (default 100)
#   --expect-death     fail unless the run died inside the window
#   --expect-save      fail unless a save reached the disk from the window's start to the exit
#   --input FILE       plays the input script FILE instead of the autopilot (pauses, screens, presses)
#   --keep DIR         keep the run's output, data folder and raw report in DIR
# Exit: 0 no allocation counted; 1 some counted (each one's backtrace is printed); 2 the count could not be
# made or trusted (the run failed, or its frames do not match those the preloaded library saw).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
from=600
traces=100
expect_death=0
expect_save=0
keep=""
drive=(--autoplay)
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --from-frame) from="$2"; shift 2 ;;
    --traces) traces="$2"; shift 2 ;;
    --expect-death) expect_death=1; shift ;;
    --expect-save) expect_save=1; shift ;;
    --keep) keep="$2"; shift 2 ;;
    --input) drive=(--input "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"); shift 2 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --*) echo "alloc-count: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ]; then
  echo "usage: tools/alloc-count.sh [options] SEED SECONDS [more runner args...]" >&2
  exit 2
fi
seed="$1" seconds="$2"; shift 2
runner="$build/runner"
lib="$build/liballoc_count.so"
for f in "$runner" "$lib"; do
  [ -e "$f" ] || { echo "alloc-count: $f is missing (build it first)" >&2; exit 2; }
done

if [ -n "$keep" ]; then
  work="$keep"
  rm -rf "$work" && mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi

set +e
ALLOC_COUNT_OUT="$work/report" ALLOC_COUNT_FROM_FRAME="$from" ALLOC_COUNT_TRACES="$traces" \
  ALLOC_COUNT_RENAME=save_data.bin LD_PRELOAD="$lib" \
  "$runner" --headless "${drive[@]}" --seed "$seed" --seconds "$seconds" --json --data-dir "$work/data" "$@" \
  >"$work/stdout" 2>"$work/stderr"
code=$?
set -e
if [ "$code" -ne 0 ]; then
  echo "alloc-count: the runner ended with exit $code:" >&2
  cat "$work/stderr" >&2
  exit 2
fi

# A headless run replays exactly, so the same run cut off at the window's start tells how many of its
# deaths came before it.
deaths_before=-1
if [ "$expect_death" = 1 ]; then
  if ! "$runner" --headless "${drive[@]}" --seed "$seed" --seconds "$seconds" --frames "$from" --json \
      --data-dir "$work/data-before" "$@" >"$work/stdout-before" 2>"$work/stderr-before"; then
    echo "alloc-count: the run cut off at frame $from failed:" >&2
    cat "$work/stderr-before" >&2
    exit 2
  fi
  deaths_before="$(tail -n 1 "$work/stdout-before" | python3 -c 'import json, sys; print(json.load(sys.stdin)["deaths"])')"
fi

python3 - "$work/report" "$work/stdout" "$runner" "$seed" "$seconds" "$deaths_before" "$expect_save" <<'PY'
import collections, json, re, subprocess, sys

report, stdout, runner, seed, seconds = sys.argv[1:6]
deaths_before, expect_save = int(sys.argv[6]), sys.argv[7] == "1"

def fail(why):
    print(f"alloc-count: {why}", file=sys.stderr)
    sys.exit(2)

try:
    text = open(report, errors="replace").read()
except OSError as e:
    fail(f"no report from the preloaded library ({e.strerror})")
summary = next((l for l in text.splitlines() if l.startswith("alloc-count: ")), None)
if summary is None or "frames=" not in summary:
    fail(summary[len("alloc-count: "):] if summary else "the preloaded library wrote no summary")
fields = dict(kv.split("=", 1) for kv in summary[len("alloc-count: "):].split())
fields = {k: int(v) for k, v in fields.items()}
lines = open(stdout).read().strip().splitlines()
try:
    run = json.loads(lines[-1])
except (IndexError, ValueError):
    fail("the runner printed no summary")

if fields["hooked_main_thread_allocations"] == 0:
    fail("the preloaded library saw no allocation at all: it is not in the runner's way")
if fields["frames"] != run["frames"]:
    fail(f"the preloaded library saw {fields['frames']} frames, the run reports {run['frames']}: "
         "the frame loop no longer reads the thread's CPU clock once at each end of a frame")
if fields["frames"] <= fields["from_frame"]:
    fail(f"the run played {fields['frames']} frames, none from frame {fields['from_frame']} on")
if deaths_before >= 0 and run["deaths"] <= deaths_before:
    fail(f"no death inside the window ({run['deaths']} deaths, {deaths_before} of them before it)")
# A headless run can outpace the disk, so a save asked for inside the window may land after its last
# frame; the exit waits for it.
if expect_save and fields["renames_by_exit"] < 1:
    fail("no save reached the disk from the window's start to the exit")

# The traces, each a header line and the frames backtrace_symbols_fd wrote.
blocks = [b for b in text.split("\n\n") if b.startswith("allocation ")]
count = fields["main_thread_allocations"]
blocks = blocks[:count]  # those after the last frame's end are the shutdown's

# The runner's own frames are offsets into the executable; addr2line names them.
frame_re = re.compile(r"^(?P<obj>[^(\[]*)\((?P<sym>[^)+]*)\+(?P<off>0x[0-9a-f]+)\)\s*\[(?P<addr>0x[0-9a-f]+)\]")
offsets = set()
for b in blocks:
    for l in b.splitlines()[1:]:
        m = frame_re.match(l)
        if m and m["sym"] == "" and m["obj"].endswith("/runner"):
            offsets.add(int(m["off"], 16) - 1)
names = {}
if offsets:
    order = sorted(offsets)
    out = subprocess.run(["addr2line", "-C", "-f", "-e", runner] + [hex(o) for o in order],
                         capture_output=True, text=True).stdout.splitlines()
    for i, o in enumerate(order):
        fn = out[2 * i] if 2 * i < len(out) else "??"
        where = out[2 * i + 1] if 2 * i + 1 < len(out) else "??"
        names[o] = fn if where.startswith("??") else f"{fn} ({where})"

def demangle(sym):
    if not sym.startswith("_Z"):
        return sym
    return subprocess.run(["c++filt", sym], capture_output=True, text=True).stdout.strip()

library = ("libc.so", "libstdc++", "liballoc_count", "ld-linux")
def describe(l):
    m = frame_re.match(l)
    if not m:
        return l.strip(), False
    obj = m["obj"].rsplit("/", 1)[-1]
    if m["sym"] == "" and m["obj"].endswith("/runner"):
        name = names.get(int(m["off"], 16) - 1, m["off"])
    else:
        name = demangle(m["sym"]) if m["sym"] else m["off"]
    return f"{obj}: {name}", not any(obj.startswith(p) for p in library)

sources = collections.Counter()
shown = []
for b in blocks:
    head, *frames = b.splitlines()
    described = [describe(l) for l in frames]
    source = next((d for d, ours in described if ours), described[0][0] if described else "?")
    sources[source] += 1
    shown.append(head + "\n" + "\n".join("    " + d for d, _ in described))

kinds = ", ".join(f"{k} {fields[k]}" for k in ("malloc", "calloc", "realloc", "reallocarray", "memalign",
                  "aligned_alloc", "posix_memalign", "valloc", "pvalloc", "operator_new") if fields[k])
print(f"alloc-count: seed {seed}, {seconds} s: {fields['frames']} frames, {run['deaths']} deaths; "
      f"from frame {fields['from_frame']} to the end: {count} allocations on the main thread"
      + (f" ({kinds})" if kinds else "")
      + f"; {fields['other_thread_allocations']} on other threads; {fields['renames']} saves written"
      + (f" ({fields['renames_by_exit']} by the exit)" if fields["renames_by_exit"] != fields["renames"] else ""))
if count:
    print("by source (the first frame outside the C and C++ libraries):")
    for s, n in sources.most_common():
        print(f"  {n:5d}  {s}")
    if len(blocks) < count:
        print(f"(backtraces of the first {len(blocks)} only)")
    print()
    print("\n\n".join(shown))
    sys.exit(1)
PY
