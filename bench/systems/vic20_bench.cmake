# The machine benchmark runs the stand-in ROMs and test cartridge the tests
# assemble, through the tests' system harness.
if(TARGET vic20_test_roms)
  target_compile_definitions(bench_vic20_bench PRIVATE ORVO_VIC20_ROMS="${VIC20_ROM_DIR}")
  add_dependencies(bench_vic20_bench vic20_test_roms)
else()
  target_compile_definitions(bench_vic20_bench PRIVATE ORVO_VIC20_ROMS="")
endif()
