# The KIM-1 benchmark runs the stand-in monitor and test program the tests
# assemble, through the tests' system harness.
if(TARGET kim1_test_roms)
  target_compile_definitions(bench_kim1_bench PRIVATE ORVO_KIM1_ROMS="${KIM1_ROM_DIR}")
  add_dependencies(bench_kim1_bench kim1_test_roms)
else()
  target_compile_definitions(bench_kim1_bench PRIVATE ORVO_KIM1_ROMS="")
endif()
