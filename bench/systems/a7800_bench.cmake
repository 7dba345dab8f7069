# The machine benchmark runs the stand-in BIOS and test cartridge the tests
# assemble, through the tests' system harness.
if(TARGET a7800_test_roms)
  target_compile_definitions(bench_a7800_bench PRIVATE ORVO_A7800_ROMS="${A7800_ROM_DIR}")
  add_dependencies(bench_a7800_bench a7800_test_roms)
else()
  target_compile_definitions(bench_a7800_bench PRIVATE ORVO_A7800_ROMS="")
endif()
