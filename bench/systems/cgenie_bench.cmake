# The Colour Genie benchmark runs the test ROM and images the tests write.
if(TARGET cgenie_test_images)
  add_dependencies(bench_cgenie_bench cgenie_test_images)
  target_compile_definitions(bench_cgenie_bench PRIVATE CGENIE_ROM_DIR="${CGENIE_ROM_DIR}")
else()
  target_compile_definitions(bench_cgenie_bench PRIVATE CGENIE_ROM_DIR="")
endif()
