#!/usr/bin/env bash
# The end of ./test.sh: the test data the build reads (ORVO_TESTDATA and the
# per-CPU vector variables) and the skipped tests, by suite, from a ctest log.
#   tools/test_summary.sh CTEST_LOG BUILD_DIR
set -uo pipefail
log=$1
build=$2
testdata=$(sed -n 's/^ORVO_TESTDATA:PATH=//p' "$build/CMakeCache.txt" 2>/dev/null)
echo
echo "== Test summary"
if [ -n "$testdata" ] && [ -d "$testdata" ]; then
  echo "Test data (ORVO_TESTDATA): $testdata"
else
  echo "Test data (ORVO_TESTDATA): ${testdata:-unset} - NOT FOUND: the tests against public data were skipped"
  echo "  (configure with -DORVO_TESTDATA=DIR, e.g. CMAKE_ARGS=-DORVO_TESTDATA=DIR ./test.sh; see README.md, Tests)"
fi
for v in ORVO_Z80_VECTORS ORVO_6502_VECTORS; do
  [ -n "${!v:-}" ] && echo "$v: ${!v}"
done
# "  457 - Suite.Name (Skipped)" lines of ctest's "did not run" list.
skipped=$(sed -n '/^The following tests did not run:/,/^$/p' "$log" | sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p')
if [ -z "$skipped" ]; then
  echo "Skipped: none"
  exit 0
fi
echo "Skipped: $(printf '%s\n' "$skipped" | wc -l) tests in these suites:"
printf '%s\n' "$skipped" | sed 's/\..*//' | sort | uniq -c | while read -r count suite; do
  printf '  %-40s %s\n' "$suite" "$count skipped"
done
echo "(the reason of each: ctest --test-dir $build -R NAME --output-on-failure -V)"
