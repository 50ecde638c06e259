#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

scripts/setup.sh build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build-test && ctest --output-on-failure -j "$jobs")

scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DSONGVAULT_SANITIZE=ON -DSONGVAULT_BENCH=OFF
(cd build-asan && ctest --output-on-failure -j "$jobs")

# A short run of the fuzzer over the CDDB component's parsers.
scripts/fuzz.sh 30
