# The TRS-80 benchmark runs the test ROM and images the tests write.
if(TARGET trs80_test_images)
  add_dependencies(bench_trs80_bench trs80_test_images)
  target_compile_definitions(bench_trs80_bench PRIVATE TRS80_ROM_DIR="${TRS80_ROM_DIR}")
else()
  target_compile_definitions(bench_trs80_bench PRIVATE TRS80_ROM_DIR="")
endif()
