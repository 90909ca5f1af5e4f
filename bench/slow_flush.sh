#!/bin/bash
# Builds what the slow-flush benchmark needs in Release (the power-cut layer
# needs libfuse3-dev and fuse3) and runs bench/slow_flush.py, which writes
# its section of docs/benchmarks.md. Options go to slow_flush.py.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$bench")
build=$repo/build-slow-flush
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target shelvix-powercut-fs shelvix_sync_forwarder shelvix-cli >/dev/null
exec python3 "$bench/slow_flush.py" --bin "$build/bin" \
  --forwarder "$build/lib/libshelvix_sync_forwarder.so" --out "$repo/docs/benchmarks.md" "$@"
