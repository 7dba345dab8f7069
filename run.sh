#!/usr/bin/env bash
# Installs what is missing, builds ORVO and starts it with the given arguments:
#   ./run.sh coleco game.rom
# With no arguments it starts the Master System test cartridge of our own,
# assembled from this tree at build time (build/carts/test.sms, no ROMs
# needed), without sound, so that no sound-device question waits in the
# terminal:
#   ./run.sh
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ $# -eq 0 ]; then
  cmake --build build -j"$(nproc)" --target orvo sms_test_carts
  exec build/platform/orvo sms build/carts/test.sms -soundcard 0
fi
cmake --build build -j"$(nproc)" --target orvo
exec build/platform/orvo "$@"
