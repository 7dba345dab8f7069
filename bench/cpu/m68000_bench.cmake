# The GNU as program the 68000 tests assemble (tests/cpu/m68000/extra.cmake).
if(TARGET m68000_program)
  add_dependencies(bench_m68000_bench m68000_program)
endif()
target_compile_definitions(bench_m68000_bench PRIVATE ORVO_M68000_PROGRAM="${ORVO_M68000_PROGRAM}")
