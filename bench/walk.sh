#!/bin/bash
# generate against the parallel reference walker (bench/walk.py). Builds in
# Release in build-bench, prints the figures and writes them as the section
# "The walk against a parallel reference" of docs/benchmarks.md. Options go
# to bench/walk.py, e.g. --work /dev/shm/shelvix-bench to keep the trees
# (about 700,000 files) on tmpfs, --repeats N, --why FILE.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$bench")

cmake -S "$repo" -B "$repo/build-bench" -DCMAKE_BUILD_TYPE=Release -DSHELVIX_BUILD_TESTS=OFF \
  -DSHELVIX_BUILD_BENCH=ON >/dev/null
cmake --build "$repo/build-bench" -j4 --target shelvix-bench-tree shelvix-bench-parallel-walk \
  shelvix-cli >/dev/null
exec python3 "$bench/walk.py" --bin "$repo/build-bench/bin" --out "$repo/docs/benchmarks.md" "$@"
