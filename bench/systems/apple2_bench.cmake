# The machine benchmark runs the stand-in ROMs and test disk the tests build,
# through the tests' system harness.
if(TARGET apple2_test_roms)
  target_compile_definitions(bench_apple2_bench PRIVATE ORVO_APPLE2_ROMS="${APPLE2_ROM_DIR}")
  add_dependencies(bench_apple2_bench apple2_test_roms)
else()
  target_compile_definitions(bench_apple2_bench PRIVATE ORVO_APPLE2_ROMS="")
endif()
