# The fixture machines' own programs, assembled at build time: the 6502 VIA
# timer program with xa65, the Z80 daisy-chain program with z80asm, into
# <build>/tests/chip_programs (CHIP_PROGRAMS_DIR).
find_program(XA65 xa REQUIRED)
set(chip_programs_src "${CMAKE_CURRENT_LIST_DIR}/programs")
set(CHIP_PROGRAMS_DIR "${CMAKE_BINARY_DIR}/tests/chip_programs" CACHE INTERNAL "Assembled chip fixture programs")
set(chip_programs "")
foreach(program "via_timer.s;ASSEMBLER;${XA65}" "daisy.asm")
  list(POP_FRONT program source)
  get_filename_component(name "${source}" NAME_WE)
  set(binary "${CHIP_PROGRAMS_DIR}/${name}.bin")
  orvo_assemble(OUTPUT "${binary}" SOURCE "${chip_programs_src}/${source}" ${program}
                COMMENT "Assembling the chip fixture program ${source}")
  list(APPEND chip_programs "${binary}")
endforeach()
add_custom_target(chip_programs DEPENDS ${chip_programs})
add_dependencies(test_chips chip_programs)
target_compile_definitions(test_chips PRIVATE CHIP_PROGRAMS_DIR="${CHIP_PROGRAMS_DIR}")
# The WD179x disk machine's Z80 program, assembled from our own source.
set(wd179x_z80_bin "${CMAKE_BINARY_DIR}/tests/wd179x_z80.bin")
orvo_assemble(OUTPUT "${wd179x_z80_bin}" SOURCE "${CMAKE_CURRENT_LIST_DIR}/wd179x_z80.asm"
              COMMENT "Assembling wd179x_z80.asm")
add_custom_target(wd179x_z80_program DEPENDS "${wd179x_z80_bin}")
add_dependencies(test_chips wd179x_z80_program)
target_compile_definitions(test_chips PRIVATE ORVO_WD179X_Z80_PROGRAM="${wd179x_z80_bin}")
target_link_libraries(test_chips PRIVATE ZLIB::ZLIB)
