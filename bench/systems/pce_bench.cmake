# The machine benchmark runs the test HuCard the tests assemble, through the
# tests' system harness.
if(TARGET pce_test_card)
  target_compile_definitions(bench_pce_bench PRIVATE PCE_CARD_DIR="${PCE_CARD_DIR}")
  add_dependencies(bench_pce_bench pce_test_card)
else()
  target_compile_definitions(bench_pce_bench PRIVATE PCE_CARD_DIR="")
endif()
