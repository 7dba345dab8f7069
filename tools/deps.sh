#!/usr/bin/env bash
# Installs the Debian packages ORVO needs that are missing (as root), or prints
# the apt-get line to run (as any other user).
set -euo pipefail
PKGS=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
      libsdl2-dev liballegro4-dev zlib1g-dev libpng-dev libzip-dev z80asm cc65 xa65 nasm
      libx86emu-dev binutils-m68k-linux-gnu xvfb xauth clang libclang-rt-14-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "ORVO needs these Debian packages; install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
