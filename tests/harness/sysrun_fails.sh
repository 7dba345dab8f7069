#!/bin/sh
# sysrun_fails.sh STATUS PATTERN COMMAND...: COMMAND must exit with STATUS and
# print (on either stream) a line matching the extended regular expression PATTERN.
want=$1
pattern=$2
shift 2
out=$("$@" 2>&1)
got=$?
printf '%s\n' "$out"
if [ "$got" -ne "$want" ]; then
  echo "exit status $got, expected $want"
  exit 1
fi
if ! printf '%s\n' "$out" | grep -Eq "$pattern"; then
  echo "no line matches: $pattern"
  exit 1
fi
