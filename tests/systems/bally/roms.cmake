# The Astrocade test BIOS and cartridge, assembled from our own Z80 sources
# with z80asm into a ROM directory laid out as the file layer searches it:
#   roms/astrocde/astro.bin  (the BIOS, under the name the ROM list asks for)
#   roms/astrocde/test.bin   (the cartridge)
set(astrocde_rom_dir "${CMAKE_BINARY_DIR}/tests/astrocde_roms")
orvo_assemble(OUTPUT "${astrocde_rom_dir}/astrocde/astro.bin" SOURCE "${CMAKE_CURRENT_LIST_DIR}/astro_bios.asm"
              COMMENT "Assembling astro_bios.asm")
orvo_assemble(OUTPUT "${astrocde_rom_dir}/astrocde/test.bin" SOURCE "${CMAKE_CURRENT_LIST_DIR}/astro_cart.asm"
              COMMENT "Assembling astro_cart.asm")
add_custom_target(astrocde_test_roms DEPENDS "${astrocde_rom_dir}/astrocde/astro.bin" "${astrocde_rom_dir}/astrocde/test.bin")
list(APPEND ORVO_TEST_ROM_TARGETS astrocde_test_roms)
