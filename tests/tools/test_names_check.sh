#!/bin/sh
# Every test discovered from a GoogleTest program (the *_tests.cmake files in
# DIR) is named by its suite and case: no printed parameter ("GetParam() =",
# "N-byte object <...>", raw bytes that change from build to build) and no bare
# case number, which a parameterised suite without a name generator gets.
#   test_names_check.sh BUILD/tests
dir=$1
names=$(sed -n 's/^add_test( *\[=*\[\([^]]*\)\]=*\].*/\1/p' "$dir"/*_tests.cmake)
[ -n "$names" ] || { echo "no discovered tests under $dir"; exit 1; }
bad=$(printf '%s\n' "$names" | grep -E 'GetParam\(\)|-byte object|/[0-9]+$')
if [ -n "$bad" ]; then
  echo "test names holding a printed parameter or a bare case number:"
  printf '%s\n' "$bad"
  exit 1
fi
echo "$(printf '%s\n' "$names" | wc -l) test names, each readable"
