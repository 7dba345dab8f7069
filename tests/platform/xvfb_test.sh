#!/bin/sh
# Runs the SDL window test (or the tests of filter $2) in a real X11 window on
# a virtual X server.
# Skipped (exit 77) when xvfb-run is missing or no X server can be started.
test_program="$1"
test_filter="${2:-SdlWindowTest.X11WindowUnderXvfb}"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: X11 window test skipped"
  exit 77
fi
if ! xvfb-run -a true >/dev/null 2>&1; then
  echo "Xvfb cannot start here: X11 window test skipped"
  exit 77
fi
# The X libraries keep allocations until exit; they are not ours to free.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ORVO_X11_TEST=1 \
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$test_program" --gtest_filter="$test_filter"
