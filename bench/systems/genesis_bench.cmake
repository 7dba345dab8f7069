# The machine benchmark runs the test cartridge the tests assemble, through
# the tests' system harness.
if(TARGET genesis_test_cart)
  target_compile_definitions(bench_genesis_bench PRIVATE GENESIS_CART_DIR="${GENESIS_CART_DIR}")
  add_dependencies(bench_genesis_bench genesis_test_cart)
else()
  target_compile_definitions(bench_genesis_bench PRIVATE GENESIS_CART_DIR="")
endif()
