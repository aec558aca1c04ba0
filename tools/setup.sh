#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need, for x86-64 and i386.
# Skips the network entirely when everything is already installed.
set -euo pipefail

amd64_pkgs=(build-essential cmake ninja-build pkg-config python3 qtbase5-dev qtbase5-private-dev
            libffi-dev libgtest-dev libgmock-dev libbenchmark-dev qemu-user xvfb xauth)
i386_pkgs=(g++-multilib qtbase5-dev:i386 qtbase5-private-dev:i386 libffi-dev:i386)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing=()
for p in "${amd64_pkgs[@]}" "${i386_pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
