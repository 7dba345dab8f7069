# The test registry itself: every discovered name is readable.
add_test(NAME test_names_are_readable
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/test_names_check.sh ${CMAKE_BINARY_DIR}/tests)
set_tests_properties(test_names_are_readable PROPERTIES TIMEOUT 60)

# The summary of ./test.sh on a recorded run (summary/): it lists each test
# that did not run with its reason, and leaves out the GoogleTest window cases
# that a *_xvfb test runs (also through a filter pattern), while a skipped
# *_xvfb test is listed with its own reason.
add_test(NAME test_summary_lists_what_did_not_run
         COMMAND sh -c "env -u ORVO_Z80_VECTORS -u ORVO_6502_VECTORS python3 \"$1\" \"$2/ctest.log\" \"$2/build\" | diff -u \"$2/expected.txt\" -"
                 sh ${CMAKE_SOURCE_DIR}/tools/test_summary.py ${CMAKE_CURRENT_LIST_DIR}/summary)
set_tests_properties(test_summary_lists_what_did_not_run PROPERTIES TIMEOUT 60)

# ./run.sh with no arguments in a checkout of its own (its apt and configure
# steps left out): the own cartridge runs with no question on the terminal,
# SIGTERM ends it with status 0 and git status stays clean; headless, and in a
# window under Xvfb when there is one. Both build the real build tree first,
# so they take turns.
set(run_sh_test ${CMAKE_CURRENT_LIST_DIR}/run_sh_test.py ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
add_test(NAME run_sh_own_cartridge COMMAND python3 ${run_sh_test})
add_test(NAME run_sh_own_cartridge_xvfb
         COMMAND sh -c "command -v xvfb-run >/dev/null && xvfb-run -a true >/dev/null 2>&1 || { echo 'no xvfb-run or no X server: skipped'; exit 77; }; exec xvfb-run -a -s '-screen 0 1024x768x24' \"$@\""
                 sh python3 ${run_sh_test} --window)
set_tests_properties(run_sh_own_cartridge run_sh_own_cartridge_xvfb PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
                     RESOURCE_LOCK build_tree)
