# The machine benchmark runs the stand-in ROMs, cartridge and disk that the
# tests write, through the tests' system harness.
if(TARGET ti99_test_roms)
  target_compile_definitions(bench_ti99_bench PRIVATE ORVO_TI99_ROMS="${TI99_ROM_DIR}")
  add_dependencies(bench_ti99_bench ti99_test_roms)
else()
  target_compile_definitions(bench_ti99_bench PRIVATE ORVO_TI99_ROMS="")
endif()
