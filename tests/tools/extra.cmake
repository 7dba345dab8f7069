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
