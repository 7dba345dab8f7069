# The machine benchmark runs the test cartridge the tests assemble, through
# the tests' system harness.
if(TARGET nes_test_carts)
  target_compile_definitions(bench_nes_bench PRIVATE NES_CART_DIR="${NES_CART_DIR}")
  add_dependencies(bench_nes_bench nes_test_carts)
else()
  target_compile_definitions(bench_nes_bench PRIVATE NES_CART_DIR="")
endif()
