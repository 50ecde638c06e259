#!/usr/bin/env bash
# Builds the libFuzzer target of the CDDB component's parsers (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it on the seed corpus for a while.
# Usage: scripts/fuzz.sh [SECONDS]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
out=build-fuzz
mkdir -p "$out/corpus"

sources=(platform/cddb/cddberror.cpp platform/cddb/toc.cpp platform/cddb/xmcdentry.cpp
         platform/cddb/serveranswer.cpp platform/cddb/genres.cpp platform/cddb/discinfo.cpp
         platform/cddb/discmapping.cpp tests/fuzz/cddb_parsers.cpp tests/fuzz/cddb_parsers_fuzz.cpp)
binary="$out/cddb_parsers_fuzz"
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" platform/cddb/*.h platform/cdaudio/cdaudio.h tests/fuzz/*.h -newer "$binary")" ]; then
  # shellcheck disable=SC2046
  clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I. $(pkg-config --cflags Qt6Core) "${sources[@]}" $(pkg-config --libs Qt6Core) -o "$binary"
fi

# New finds go to build-fuzz/corpus; the seeds in tests/cddb/corpus are read only. A crash leaves
# its input in build-fuzz/ (crash-*): copy it into tests/cddb/corpus once fixed, so every test
# run replays it.
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$binary" -max_total_time="$seconds" -max_len=8192 -timeout=10 -artifact_prefix="$out/" \
  "$out/corpus" tests/cddb/corpus 2>&1 | tail -n 5
