#!/usr/bin/env bash
# Installs what is missing, builds ORVO and starts it with the given arguments:
#   ./run.sh coleco game.rom
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target orvo
exec build/platform/orvo "$@"
