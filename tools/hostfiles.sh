#!/usr/bin/env bash
# What a host needs, without the tests: installs what is missing, then builds the platform layer, the
# proxy, the wrapper library and the sample application (rksample) in the x86-64 tree. The host's guide
# (docs/host-guide.md) compiles its smallest host against them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" x86_64 host_files
