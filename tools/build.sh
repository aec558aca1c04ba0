#!/usr/bin/env bash
# Configures and builds one tree: x86_64 (default, everything) or i386 (the 32-bit build); further
# arguments name the targets to build (default: all). RK_JOBS sets the number of parallel jobs (default:
# one per core).
set -euo pipefail
arch=${1:-x86_64}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RK_BUILD_ROOT:-$root/build}/$arch
args=(-G Ninja -S "$root" -B "$build")
case "$arch" in
  x86_64) ;;
  i386) args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/i386-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=Debug) ;;
  *) echo "usage: $0 [x86_64|i386]" >&2; exit 2 ;;
esac
cmake "${args[@]}" >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$build" "${targets[@]}" -- -j"${RK_JOBS:-$(nproc)}"
