# The machine benchmark runs the stand-in ROMs, test cartridge, program and disk the tests
# assemble, through the tests' system harness.
if(TARGET c16_test_roms)
  target_compile_definitions(bench_c16_bench PRIVATE ORVO_C16_ROMS="${C16_ROM_DIR}")
  add_dependencies(bench_c16_bench c16_test_roms)
else()
  target_compile_definitions(bench_c16_bench PRIVATE ORVO_C16_ROMS="")
endif()
