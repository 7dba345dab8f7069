# The cc65-compiled program of the 6502 benchmark, built when cc65 is
# installed (Debian's cc65); sim65 from the same package is the speed peer.
find_program(ORVO_CL65 cl65)
find_program(ORVO_SIM65 sim65)
set(cc65_program "")
if(ORVO_CL65)
  set(cc65_program "${CMAKE_CURRENT_BINARY_DIR}/m6502_cc65_program.prg")
  # Compiled and linked apart: cl65 would leave the object beside the source.
  add_custom_command(OUTPUT "${cc65_program}"
                     COMMAND "${ORVO_CL65}" -t sim6502 -O -DROUNDS=40 -c -o m6502_cc65_program.o
                             "${CMAKE_CURRENT_LIST_DIR}/m6502_cc65_program.c"
                     COMMAND "${ORVO_CL65}" -t sim6502 -o "${cc65_program}" m6502_cc65_program.o
                     DEPENDS "${CMAKE_CURRENT_LIST_DIR}/m6502_cc65_program.c"
                     WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
                     COMMENT "cc65: the 6502 benchmark program")
  add_custom_target(m6502_cc65_program DEPENDS "${cc65_program}")
  add_dependencies(bench_m6502_bench m6502_cc65_program)
endif()
set(sim65_path "")
if(ORVO_SIM65)
  set(sim65_path "${ORVO_SIM65}")
endif()
target_compile_definitions(bench_m6502_bench PRIVATE ORVO_CC65_PROGRAM="${cc65_program}" ORVO_SIM65="${sim65_path}")
