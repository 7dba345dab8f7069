# The Colecovision test BIOS and cartridge, assembled from our own Z80 sources
# with z80asm into a ROM directory laid out as the file layer searches it:
#   roms/coleco/coleco.rom  (the BIOS, under the name the ROM list asks for)
#   roms/coleco/test.rom    (the cartridge)
set(coleco_rom_dir "${CMAKE_BINARY_DIR}/tests/coleco_roms")
orvo_assemble(OUTPUT "${coleco_rom_dir}/coleco/coleco.rom" SOURCE "${CMAKE_CURRENT_LIST_DIR}/coleco_bios.asm"
              COMMENT "Assembling coleco_bios.asm")
orvo_assemble(OUTPUT "${coleco_rom_dir}/coleco/test.rom" SOURCE "${CMAKE_CURRENT_LIST_DIR}/coleco_cart.asm"
              COMMENT "Assembling coleco_cart.asm")
add_custom_target(coleco_test_roms DEPENDS "${coleco_rom_dir}/coleco/coleco.rom" "${coleco_rom_dir}/coleco/test.rom")
list(APPEND ORVO_TEST_ROM_TARGETS coleco_test_roms)
