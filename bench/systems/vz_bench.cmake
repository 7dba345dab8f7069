# The VZ benchmark runs the test program the tests assemble.
if(TARGET vz_test_program)
  add_dependencies(bench_vz_bench vz_test_program)
  target_compile_definitions(bench_vz_bench PRIVATE VZ_PROGRAM="${CMAKE_BINARY_DIR}/tests/vz/vz_program.bin")
else()
  target_compile_definitions(bench_vz_bench PRIVATE VZ_PROGRAM="")
endif()
