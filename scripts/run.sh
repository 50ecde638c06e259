#!/usr/bin/env bash
# Sets up, builds and starts Songvault from the build folder (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONGVAULT_TESTS=OFF -DSONGVAULT_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/Songvault
fi
exec build/bin/Songvault
