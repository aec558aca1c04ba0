#!/usr/bin/env bash
# Installs what is missing, builds both word sizes and runs every test of both; then builds the programs
# listed in tests/sanitizers.cmake under ThreadSanitizer and under AddressSanitizer+UndefinedBehaviorSanitizer
# (x86-64 only) and runs just those. RK_JOBS sets the number of parallel jobs (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${RK_BUILD_ROOT:-$root/build}
jobs=${RK_JOBS:-$(nproc)}
"$root/tools/setup.sh"
status=0

for arch in x86_64 i386; do
  echo "== $arch: build"
  "$root/tools/build.sh" "$arch"
  echo "== $arch: test"
  ctest --test-dir "$build_root/$arch" --output-on-failure -j"$jobs" --timeout 300 || status=1
done

# tree name, RK_SANITIZE value, ctest label
for sanitizer in "tsan thread" "asan address"; do
  read -r label kind <<<"$sanitizer"
  tree=$build_root/$label
  echo "== $label: build"
  cmake -G Ninja -S "$root" -B "$tree" -DRK_SANITIZE="$kind" >/dev/null
  cmake --build "$tree" --target rk_sanitized_tests -- -j"$jobs"
  echo "== $label: test"
  ctest --test-dir "$tree" -L "^$label\$" --output-on-failure -j"$jobs" --timeout 300 || status=1
done
exit $status
