# The program runner for whole 6809 test images, and sbc09's test09 run with
# it: every one of its nine groups must print its PASSED line.
add_executable(m6809_run_program ${CMAKE_CURRENT_LIST_DIR}/run_program.cpp)
target_link_libraries(m6809_run_program PRIVATE orvo_all)
target_include_directories(m6809_run_program PRIVATE "${CMAKE_SOURCE_DIR}/tests")

add_test(NAME m6809_test09
         COMMAND m6809_run_program "${ORVO_TESTDATA}/programs/6809-sbc09-test09/test09.bin" 0x0400 0x0400 0x08F2)
set_tests_properties(m6809_test09 PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60
  PASS_REGULAR_EXPRESSION "PASSED 00\nPASSED 01\nPASSED 02\nPASSED 03\nPASSED 04\nPASSED 05\nPASSED 06\nPASSED 07\nPASSED 08\nSWI at 08F2 after [0-9]+ cycles: PASSED")
