#!/bin/bash
# Installs what the benchmark needs (as root on Debian), builds in Release,
# measures and writes docs/benchmarks.md. Options go to bench/run.py, e.g.
# --big for the collection of 20,000 books of 300 pages, --only rescan for the
# rescan figures alone, --baseline-cli PATH to set the book information
# figures beside an earlier build's shelvix-cli.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$bench")

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  mapfile -t packages < <(cat "$repo/scripts/debian-packages.txt" "$bench/debian-packages.txt")
  if ! dpkg -s "${packages[@]}" >/dev/null 2>&1; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${packages[@]}"
  fi
fi

cmake -S "$repo" -B "$repo/build-bench" -DCMAKE_BUILD_TYPE=Release -DSHELVIX_BUILD_TESTS=OFF \
  -DSHELVIX_BUILD_BENCH=ON >/dev/null
cmake --build "$repo/build-bench" -j4 --target shelvix-bench-tree shelvix-bench-scan \
  shelvix-bench-grid shelvix-bench-floor shelvix-bench-fuse shelvix-bench-durability shelvix-cli >/dev/null
exec python3 "$bench/run.py" --bin "$repo/build-bench/bin" --out "$repo/docs/benchmarks.md" "$@"
