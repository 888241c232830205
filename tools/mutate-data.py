#!/usr/bin/env python3
"""Plays the game on mutated copies of its data: every run must end in exit 0 (played) or 3 (refused).

  tools/mutate-data.py --runner build/runner [--count 300] [--seed 1] [--seconds 3] [--keep DIR]

Each copy of assets/ gets a few mutations of its JSON values (a number swapped for an extreme one, a
value of the wrong kind, a key dropped, a list element repeated) or of its bytes. A copy that ends any
other way (a crash, an abort, exit 4, a hang) is kept under --keep with what was done to it.
"""
import argparse
import copy
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

EXTREME_NUMBERS = [1e300, -1e300, 1e39, -1e39, 3.5e38, 1e7, -1e7, 1000001, -1000001, 1e6, -1e6,
                   0, -0.0, -1, 1e-30, 1e-45, 2147483647, 2147483648, -2147483649, 4294967296,
                   9223372036854775807, 18446744073709551615, 0.5, 100000]
ODD_VALUES = [None, True, False, "", "x", "@Nothing", "/Nowhere", "#Nothing", [], {}, [0], [1e300, 1e300]]


def walk(node, path=()):
    """Every (container, key) pair in the document, with its path."""
    if isinstance(node, dict):
        for k in list(node):
            yield node, k, path + (k,)
            yield from walk(node[k], path + (k,))
    elif isinstance(node, list):
        for i in range(len(node)):
            yield node, i, path + (i,)
            yield from walk(node[i], path + (i,))


def mutate_value(doc, rng):
    places = list(walk(doc))
    if not places:
        return "nothing to mutate"
    numbers = [p for p in places if isinstance(p[0][p[1]], (int, float)) and not isinstance(p[0][p[1]], bool)]
    kind = rng.random()
    if numbers and kind < 0.6:
        parent, key, path = rng.choice(numbers)
        parent[key] = rng.choice(EXTREME_NUMBERS)
        return f"number at {'/'.join(map(str, path))} = {parent[key]!r}"
    parent, key, path = rng.choice(places)
    where = '/'.join(map(str, path))
    if kind < 0.8:
        parent[key] = copy.deepcopy(rng.choice(ODD_VALUES))
        return f"value at {where} = {parent[key]!r}"
    if kind < 0.9:
        if isinstance(parent, dict):
            del parent[key]
        else:
            parent.pop(key)
        return f"removed {where}"
    if isinstance(parent, list):
        for _ in range(rng.randint(1, 50)):
            parent.insert(key, copy.deepcopy(parent[key]))
        return f"repeated {where}"
    parent[key] = [copy.deepcopy(parent[key])]
    return f"wrapped {where} in a list"


def mutate_bytes(text, rng):
    data = bytearray(text.encode())
    if not data:
        return text, "empty file"
    i = rng.randrange(len(data))
    data[i] ^= 1 << rng.randrange(8)
    return data.decode(errors="replace"), f"bit flip at byte {i}"


def mutate_copy(root, rng):
    files = sorted(os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs if f.endswith(".json"))
    done = []
    for _ in range(rng.randint(1, 3)):
        path = rng.choice(files)
        rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if rng.random() < 0.1:
            text, what = mutate_bytes(text, rng)
        else:
            try:
                doc = json.loads(text)
            except ValueError:
                continue  # an earlier mutation broke it already
            what = mutate_value(doc, rng)
            text = json.dumps(doc)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        done.append(f"{rel}: {what}")
    return done


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runner", required=True)
    ap.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    ap.add_argument("--count", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--seconds", type=float, default=3)
    ap.add_argument("--timeout", type=float, default=60, help="wall-clock seconds before a run counts as hung")
    ap.add_argument("--keep", default="mutated-failures")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    codes = {}
    failures = 0
    with tempfile.TemporaryDirectory(prefix="mutate-data-") as scratch:
        for n in range(args.count):
            work = os.path.join(scratch, "assets")
            data = os.path.join(scratch, "data")
            shutil.rmtree(work, ignore_errors=True)
            shutil.rmtree(data, ignore_errors=True)
            shutil.copytree(args.assets, work)
            os.makedirs(data)
            done = mutate_copy(work, rng)
            cmd = [args.runner, "--headless", "--autoplay", "--seconds", str(args.seconds),
                   "--assets", work, "--data-dir", data]
            try:
                r = subprocess.run(cmd, capture_output=True, timeout=args.timeout)
                code, err = r.returncode, r.stderr.decode(errors="replace")
            except subprocess.TimeoutExpired:
                code, err = "hang", ""
            codes[code] = codes.get(code, 0) + 1
            if code in (0, 3):
                continue
            failures += 1
            keep = os.path.join(args.keep, f"case-{n}")
            shutil.rmtree(keep, ignore_errors=True)
            shutil.copytree(work, os.path.join(keep, "assets"))
            with open(os.path.join(keep, "what.txt"), "w", encoding="utf-8") as f:
                f.write(f"exit {code}\n" + "\n".join(done) + "\n--- stderr\n" + err[-4000:])
            print(f"case {n}: exit {code}: {'; '.join(done)}", file=sys.stderr)
            print("  " + (err.strip().splitlines() or [""])[-1][:300], file=sys.stderr)
    print("exit codes:", ", ".join(f"{k}: {v}" for k, v in sorted(codes.items(), key=str)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
