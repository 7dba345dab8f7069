# The benchmark runs the loop that the tests assemble with ca65.
if(TARGET h6280_programs)
  add_dependencies(bench_h6280_bench h6280_programs)
  target_compile_definitions(bench_h6280_bench PRIVATE ORVO_H6280_PROGRAMS="${H6280_PROGRAM_DIR}")
else()
  target_compile_definitions(bench_h6280_bench PRIVATE ORVO_H6280_PROGRAMS="")
endif()
