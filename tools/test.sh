#!/usr/bin/env bash
# Installs what is missing, builds both word sizes and runs every test of both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
status=0
for arch in x86_64 i386; do
  echo "== $arch: build"
  "$root/tools/build.sh" "$arch"
  echo "== $arch: test"
  ctest --test-dir "${RK_BUILD_ROOT:-$root/build}/$arch" --output-on-failure -j"$(nproc)" --timeout 300 || status=1
done
exit $status
