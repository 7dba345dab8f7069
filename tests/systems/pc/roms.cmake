# The PC tests' boot sectors, assembled with nasm; a small program then writes
# the font, the hard-disk BIOS filler, the boot and mouse floppies and the
# hard disk into build/tests/pc_roms. GLaBIOS is the BIOS, read in place as
# "pcxt.rom" through a link.
find_program(NASM nasm REQUIRED)
set(PC_ROM_DIR "${CMAKE_BINARY_DIR}/tests/pc_roms" CACHE INTERNAL "PC test ROMs and images")
set(PC_GLABIOS "${ORVO_TESTDATA}/roms/pcxt-glabios/GLABIOS.ROM")
file(MAKE_DIRECTORY "${PC_ROM_DIR}/pc")
file(CREATE_LINK "${PC_GLABIOS}" "${PC_ROM_DIR}/pc/pcxt.rom" SYMBOLIC)
set(pc_boot "${PC_ROM_DIR}/pc_boot.bin")
set(pc_sectors "")
foreach(name boot speaker modes tandy mouse)
  set(out "${PC_ROM_DIR}/pc_${name}.bin")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${NASM} -f bin -i "${CMAKE_CURRENT_LIST_DIR}/" -o "${out}" "${CMAKE_CURRENT_LIST_DIR}/pc_${name}.asm"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/pc_${name}.asm" "${CMAKE_CURRENT_LIST_DIR}/pc_start.inc"
    COMMENT "Assembling pc_${name}.asm")
  list(APPEND pc_sectors "${out}")
endforeach()
add_executable(pc_make_images "${CMAKE_CURRENT_LIST_DIR}/pc_make_images.cpp")
set(pc_made "${PC_ROM_DIR}/boot.dsk")
add_custom_command(
  OUTPUT "${pc_made}"
  COMMAND pc_make_images "${PC_ROM_DIR}" "${pc_boot}" "mouse.dsk=${PC_ROM_DIR}/pc_mouse.bin"
          "modes1.dsk=${PC_ROM_DIR}/pc_modes.bin@1" "modes3.dsk=${PC_ROM_DIR}/pc_modes.bin@3"
          "modes4.dsk=${PC_ROM_DIR}/pc_modes.bin@4" "modes6.dsk=${PC_ROM_DIR}/pc_modes.bin@6"
  DEPENDS pc_make_images ${pc_sectors} "${CMAKE_CURRENT_LIST_DIR}/pc_images.h"
  COMMENT "Writing the PC test font, filler ROM and disk images")
# The Tandy's stand-in ROM in its text mode (the byte at 0x8000 is 0).
set(pc_tandy_rom "${PC_ROM_DIR}/tandy1t/tandy1t.rom")
add_custom_command(
  OUTPUT "${pc_tandy_rom}"
  COMMAND ${CMAKE_COMMAND} -E copy "${PC_ROM_DIR}/pc_tandy.bin" "${pc_tandy_rom}"
  DEPENDS "${PC_ROM_DIR}/pc_tandy.bin"
  COMMENT "Placing the Tandy stand-in ROM")
# The stand-in ROM set to each of its other modes, one ROM folder a mode.
set(pc_tandy_modes "")
foreach(mode 1 2 3 4 5 6)
  set(out "${PC_ROM_DIR}/tandy_mode${mode}/tandy1t/tandy1t.rom")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PC_ROM_DIR}/tandy_mode${mode}/tandy1t"
    COMMAND ${NASM} -f bin -DMODE=${mode} -o "${out}" "${CMAKE_CURRENT_LIST_DIR}/pc_tandy.asm"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/pc_tandy.asm"
    COMMENT "Assembling pc_tandy.asm in mode ${mode}")
  list(APPEND pc_tandy_modes "${out}")
endforeach()
add_custom_target(pc_test_images DEPENDS "${pc_made}" "${pc_tandy_rom}" ${pc_tandy_modes})
list(APPEND ORVO_TEST_ROM_TARGETS pc_test_images)
