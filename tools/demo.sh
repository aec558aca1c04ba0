#!/usr/bin/env bash
# The demo: installs what is missing, builds the demo in the x86-64 tree and runs the sample application with the
# proxy loaded through the test host, which prints the widget tree. Headless unless a display is
# available (then the window stays open until it is closed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" x86_64 rkdemo
build=${RK_BUILD_ROOT:-$root/build}/x86_64
RK_TEST_BUILD_DIR="$build" exec "$build/examples/rkdemo" "$@"
