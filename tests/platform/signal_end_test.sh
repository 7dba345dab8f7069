#!/bin/sh
# A run ended by SIGINT, SIGTERM or SIGHUP ends as the cancel key ends it: the
# program exits 0 having saved the system's settings and orvo.cfg, and the
# -record file holds every frame recorded (more than its header), not just
# the whole buffers that a killed program leaves.
#   signal_end_test.sh ORVO COLECO_ROM_DIR
set -u
orvo=$(realpath "$1")
roms=$(realpath "$2")
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
fail=0
for sig in INT TERM HUP; do
  dir="$top/$sig"
  mkdir -p "$dir"
  (cd "$dir" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$orvo" coleco test.rom -rompath "$roms" \
     -record rec -soundcard 0 </dev/null >out.txt 2>&1) &
  pid=$!
  sleep 1
  kill -"$sig" "$pid"
  wait "$pid"
  status=$?
  size=$(stat -c %s "$dir/INP/rec.inp" 2>/dev/null || echo 0)
  if [ "$status" -ne 0 ]; then echo "SIG$sig: exit status $status"; fail=1; fi
  if [ ! -s "$dir/CFG/coleco.cfg" ]; then echo "SIG$sig: the settings were not saved"; fail=1; fi
  if [ ! -s "$dir/orvo.cfg" ]; then echo "SIG$sig: orvo.cfg was not written"; fail=1; fi
  if [ "$size" -le 32 ]; then echo "SIG$sig: the recording holds $size bytes"; fail=1; fi
  [ "$fail" -eq 0 ] && echo "SIG$sig: ended as by the cancel key (recording of $size bytes)"
done
exit $fail
