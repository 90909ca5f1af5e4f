#!/usr/bin/env bash
# Cross-builds Shelvix for 64-bit Windows and runs its tests under Wine.
#   scripts/windows-test.sh [BUILD_DIR]      (default: build-win64)
# Needs the packages of scripts/debian-packages-windows.txt and the locale
# zh_CN.UTF-8 (without it Wine mangles Chinese file names). JOBS sets the
# parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win64}
jobs=${JOBS:-$(nproc)}

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHELVIX_BUILD_WINDOW=OFF
cmake --build "$build" -j"$jobs"

# A prefix of its own for each run, so no state of an earlier one counts.
scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer dialogs
stop_wine() { wineserver -k 2>/dev/null || true; rm -rf "$scratch"; }
trap stop_wine EXIT
# One server for the whole run, started before the prefix is made and
# warmed once, so that each test does not pay Wine's start-up.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
wine cmd /c exit >/dev/null 2>&1

ctest --test-dir "$build" -j"$jobs" --output-on-failure --output-junit "$scratch/junit.xml" || true
ctest --test-dir "$build" --show-only=json-v1 >"$scratch/tests.json"

# Every test program must have run tests: a program Wine cannot start (a
# 32-bit one under a 64-bit-only Wine) prints nothing and exits 0.
python3 - "$build" "$scratch/tests.json" "$scratch/junit.xml" <<'PY'
import json, os, sys, xml.etree.ElementTree as ET
build, listing, junit = sys.argv[1:4]
programs = {}
for test in json.load(open(listing))["tests"]:
    exe = next((a for a in test.get("command", []) if a.endswith(".exe")), None)
    if exe:
        programs.setdefault(os.path.basename(exe), set()).add(test["name"])
binaries = sorted(f for f in os.listdir(os.path.join(build, "bin")) if f.endswith("_test.exe"))
results = {}
for case in ET.parse(junit).getroot().iter("testcase"):
    results[case.get("name")] = case.get("status", "run")
failed = False
total = 0
for exe in binaries:
    names = programs.get(exe, set())
    passed = sum(results.get(n) == "run" for n in names)
    skipped = sum(results.get(n) in ("disabled", "notrun") and n in results for n in names)
    bad = [n for n in names if results.get(n) == "fail" or n not in results]
    total += passed
    print(f"{exe}: {len(names)} tests, {passed} passed, {skipped} skipped, {len(bad)} failed")
    for n in bad:
        print(f"  FAILED {n}")
    if passed == 0 or bad:
        failed = True
print(f"Windows: {total} tests passed in {len(binaries)} programs")
sys.exit(1 if failed or total == 0 else 0)
PY
