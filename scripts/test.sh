#!/usr/bin/env bash
# Sets up, builds and runs every test: a short fuzzing run of the CDDB component's parsers, then
# every test once in a normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer,
# then every benchmark once (their times fail nothing; a benchmark that breaks does).
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

scripts/setup.sh build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
scripts/fuzz.sh 30
(cd build-test && ctest --output-on-failure -j "$jobs")

scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DSONGVAULT_SANITIZE=ON -DSONGVAULT_BENCH=OFF
(cd build-asan && ctest --output-on-failure -j "$jobs")

scripts/bench.sh build-test
