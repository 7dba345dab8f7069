# The CPC benchmark runs the ROM files and snapshots the tests write.
if(TARGET cpc_test_images)
  add_dependencies(bench_cpc_bench cpc_test_images)
  target_compile_definitions(bench_cpc_bench PRIVATE CPC_ROM_DIR="${CPC_ROM_DIR}")
else()
  target_compile_definitions(bench_cpc_bench PRIVATE CPC_ROM_DIR="")
endif()
