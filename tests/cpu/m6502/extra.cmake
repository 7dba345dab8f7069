# The program runner for whole 6502-family test images, and the functional
# test image run with it.
add_executable(m6502_run_program ${CMAKE_CURRENT_LIST_DIR}/run_program.cpp)
target_link_libraries(m6502_run_program PRIVATE orvo_all)
target_include_directories(m6502_run_program PRIVATE "${CMAKE_SOURCE_DIR}/tests")

add_test(NAME m6502_functional_test
         COMMAND m6502_run_program "${ORVO_TESTDATA}/programs/klaus-6502/6502_functional_test.bin" 0x0400 0x3469)
set_tests_properties(m6502_functional_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
