# The Oric benchmark runs the stand-in ROM and test tape the tests
# assemble, through the tests' system harness.
if(TARGET oric_test_roms)
  target_compile_definitions(bench_oric_bench PRIVATE ORVO_ORIC_ROMS="${ORIC_ROM_DIR}")
  add_dependencies(bench_oric_bench oric_test_roms)
else()
  target_compile_definitions(bench_oric_bench PRIVATE ORVO_ORIC_ROMS="")
endif()
