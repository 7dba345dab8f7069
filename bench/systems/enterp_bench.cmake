# The Enterprise benchmark runs the test ROMs and drive the tests write.
if(TARGET enterp_test_images)
  add_dependencies(bench_enterp_bench enterp_test_images)
  target_compile_definitions(bench_enterp_bench PRIVATE ENTERP_ROM_DIR="${ENTERP_ROM_DIR}")
else()
  target_compile_definitions(bench_enterp_bench PRIVATE ENTERP_ROM_DIR="")
endif()
