#!/usr/bin/env bash
# Runs every benchmark once: each prints its ratio to the bare work beside it. A benchmark fails
# the run only by failing itself (a crash, a catalogue it could not build), never by its times.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
dir=${1:-build-test}
for bench in "$dir"/bin/*_bench; do
    echo "== $(basename "$bench")"
    "$bench"
done
