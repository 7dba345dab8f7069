# The core's own test programs and the benchmark's loop, assembled with ca65
# (Debian cc65) into 8 KB images of bank 0 (logical E000-FFFF after reset).
find_program(CA65 ca65 REQUIRED)
find_program(LD65 ld65 REQUIRED)
set(H6280_PROGRAM_DIR "${CMAKE_BINARY_DIR}/tests/h6280_programs" CACHE INTERNAL "")
set(h6280_programs "")
foreach(name banks irqs bench_loop)
  set(src "${CMAKE_CURRENT_LIST_DIR}/programs/${name}.s")
  set(cfg "${CMAKE_CURRENT_LIST_DIR}/programs/h6280.cfg")
  set(out "${H6280_PROGRAM_DIR}/${name}.bin")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${H6280_PROGRAM_DIR}"
    COMMAND ${CA65} --cpu huc6280 -o "${H6280_PROGRAM_DIR}/${name}.o" "${src}"
    COMMAND ${LD65} -C "${cfg}" -o "${out}" "${H6280_PROGRAM_DIR}/${name}.o"
    DEPENDS "${src}" "${cfg}"
    COMMENT "Assembling ${name}.s")
  list(APPEND h6280_programs "${out}")
endforeach()
add_custom_target(h6280_programs DEPENDS ${h6280_programs})
add_dependencies(test_cpu_h6280 h6280_programs)
target_compile_definitions(test_cpu_h6280 PRIVATE ORVO_H6280_PROGRAMS="${H6280_PROGRAM_DIR}")
