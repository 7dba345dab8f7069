# The fixture program assembled by the chip tests.
if(TARGET chip_programs)
  add_dependencies(bench_via6522_bench chip_programs)
  target_compile_definitions(bench_via6522_bench PRIVATE CHIP_PROGRAMS_DIR="${CHIP_PROGRAMS_DIR}")
else()
  target_compile_definitions(bench_via6522_bench PRIVATE CHIP_PROGRAMS_DIR="")
endif()
