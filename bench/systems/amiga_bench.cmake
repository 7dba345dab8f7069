# The Amiga benchmark runs the test Kickstart and disk the tests build.
if(TARGET amiga_test_roms)
  add_dependencies(bench_amiga_bench amiga_test_roms)
endif()
target_compile_definitions(bench_amiga_bench PRIVATE AMIGA_ROM_DIR="${CMAKE_BINARY_DIR}/tests/amiga_roms")
