# The CP/M harness: build/tests/cpm_run FILE.COM prints what the program prints.
add_executable(cpm_run ${CMAKE_CURRENT_LIST_DIR}/cpm_run.cpp)
target_link_libraries(cpm_run PRIVATE orvo_all)
target_include_directories(cpm_run PRIVATE "${CMAKE_SOURCE_DIR}/tests")
set_target_properties(cpm_run PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")

# ZEXDOC, the whole instruction exerciser (about 4.7e10 T-states): every group
# must print OK.
add_test(NAME z80_zexdoc COMMAND cpm_run "${ORVO_TESTDATA}/programs/zexdoc/zexdoc.com")
set_tests_properties(z80_zexdoc PROPERTIES LABELS slow TIMEOUT 1800
                     PASS_REGULAR_EXPRESSION "Tests complete" FAIL_REGULAR_EXPRESSION "ERROR")
