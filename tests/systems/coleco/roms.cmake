# The Colecovision test BIOS and cartridge, assembled from our own Z80 sources
# with z80asm into a ROM directory laid out as the file layer searches it:
#   roms/coleco/coleco.rom  (the BIOS, under the name the ROM list asks for)
#   roms/coleco/test.rom    (the cartridge)
find_program(Z80ASM z80asm REQUIRED)
set(coleco_rom_dir "${CMAKE_BINARY_DIR}/tests/coleco_roms")
set(coleco_roms "")
foreach(pair "coleco_bios.asm:coleco.rom" "coleco_cart.asm:test.rom")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 src)
  list(GET pair 1 out)
  add_custom_command(
    OUTPUT "${coleco_rom_dir}/coleco/${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${coleco_rom_dir}/coleco"
    COMMAND ${Z80ASM} -o "${coleco_rom_dir}/coleco/${out}" "${CMAKE_CURRENT_LIST_DIR}/${src}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/${src}"
    COMMENT "Assembling ${src}")
  list(APPEND coleco_roms "${coleco_rom_dir}/coleco/${out}")
endforeach()
add_custom_target(coleco_test_roms DEPENDS ${coleco_roms})
list(APPEND ORVO_TEST_ROM_TARGETS coleco_test_roms)
