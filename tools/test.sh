#!/usr/bin/env bash
# Installs what is missing, builds both word sizes and runs every test of both; then builds the tests
# listed in cmake/sanitizers.cmake under ThreadSanitizer and under AddressSanitizer+UndefinedBehaviorSanitizer
# (x86-64 only) and runs just those. The tests of one tree run while the next tree builds. At the end it
# prints how long each step took. RK_JOBS sets the number of parallel jobs (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${RK_BUILD_ROOT:-$root/build}
jobs=${RK_JOBS:-$(nproc)}
logs=$(mktemp -d)
times=()
status=0
testing=""  # the tree whose tests run in the background, and their process
tests_pid=""
trap '[ -n "$tests_pid" ] && kill "$tests_pid" 2>/dev/null; rm -rf "$logs"' EXIT

# timed <step name> <command...>: runs the command and records its wall time.
timed() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  times+=("$(printf '%-14s %5d s' "$name" $((SECONDS - start)))")
}

run_tests() {  # <tree> [ctest options]: the output goes to a log, the time to a file beside it
  local tree=$1 start=$SECONDS result=0
  shift
  ctest --test-dir "$build_root/$tree" --output-on-failure -j"$jobs" --timeout 300 "$@" >"$logs/$tree" 2>&1 || result=1
  echo $((SECONDS - start)) >"$logs/$tree.time"
  return $result
}

start_tests() {  # <tree> [ctest options]
  echo "== $1: test (runs while the next step builds)"
  run_tests "$@" &
  tests_pid=$!
  testing=$1
}

finish_tests() {  # waits for the background tests and shows their output
  [ -n "$testing" ] || return 0
  wait "$tests_pid" || status=1
  tests_pid=""
  echo "== $testing: test output"
  cat "$logs/$testing"
  times+=("$(printf '%-14s %5d s' "$testing tests" "$(cat "$logs/$testing.time")")")
  testing=""
}

total_start=$SECONDS
timed setup "$root/tools/setup.sh"

for arch in x86_64 i386; do
  echo "== $arch: build"
  timed "$arch build" "$root/tools/build.sh" "$arch"
  finish_tests
  start_tests "$arch"
done

for sanitizer in "tsan thread" "asan address"; do
  read -r tree kind <<<"$sanitizer"
  echo "== $tree: build"
  timed "$tree build" bash -c "cmake -G Ninja -S '$root' -B '$build_root/$tree' -DRK_SANITIZE=$kind >/dev/null &&
                                cmake --build '$build_root/$tree' --target rk_sanitized_tests -- -j$jobs"
  finish_tests
  start_tests "$tree" -L "^$tree\$"
done
finish_tests

echo "== time of each step (tests overlap the next build)"
printf '%s\n' "${times[@]}"
printf '%-14s %5d s\n' "total" $((SECONDS - total_start))
exit $status
