#!/usr/bin/env bash
# Checks that the layers point one way, builds ORVO and runs every test (slow
# tests too when ORVO_SLOW=1), then says where the public test data was looked
# for and which tests did not run, each with its reason:
#   ./test.sh
#   CMAKE_ARGS=-DORVO_TESTDATA=/path/to/testdata ./test.sh
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
python3 tools/layer_check.py
BUILD=${BUILD:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
label=(-LE slow)
[ "${ORVO_SLOW:-0}" = 1 ] && label=()
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "${label[@]}" 2>&1 | tee "$log" || status=$?
python3 tools/test_summary.py "$log" "$BUILD"
exit "$status"
