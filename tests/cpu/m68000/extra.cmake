# The 68000 program of the whole-program test and the benchmark, assembled
# with GNU as for the 68000 (Debian's binutils-m68k-linux-gnu) and linked at
# address 0 into a flat binary; without the tools the test skips.
find_program(ORVO_M68K_AS m68k-linux-gnu-as)
find_program(ORVO_M68K_LD m68k-linux-gnu-ld)
find_program(ORVO_M68K_OBJCOPY m68k-linux-gnu-objcopy)
set(ORVO_M68000_PROGRAM "")
if(ORVO_M68K_AS AND ORVO_M68K_LD AND ORVO_M68K_OBJCOPY)
  set(ORVO_M68000_PROGRAM "${CMAKE_CURRENT_BINARY_DIR}/m68000_program.bin")
  add_custom_command(OUTPUT "${ORVO_M68000_PROGRAM}"
                     COMMAND "${ORVO_M68K_AS}" -m68000 -o m68000_program.o "${CMAKE_CURRENT_LIST_DIR}/m68000_program.s"
                     COMMAND "${ORVO_M68K_LD}" -Ttext=0 -e 0 -o m68000_program.elf m68000_program.o
                     COMMAND "${ORVO_M68K_OBJCOPY}" -O binary m68000_program.elf "${ORVO_M68000_PROGRAM}"
                     DEPENDS "${CMAKE_CURRENT_LIST_DIR}/m68000_program.s"
                     WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
                     COMMENT "GNU as: the 68000 test program")
  add_custom_target(m68000_program DEPENDS "${ORVO_M68000_PROGRAM}")
  add_dependencies(test_cpu_m68000 m68000_program)
endif()
target_compile_definitions(test_cpu_m68000 PRIVATE ORVO_M68000_PROGRAM="${ORVO_M68000_PROGRAM}")
# The benchmark's directory is configured later; it reads the same variable.
set(ORVO_M68000_PROGRAM "${ORVO_M68000_PROGRAM}" CACHE INTERNAL "the assembled 68000 test program")
