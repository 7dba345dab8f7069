# The Astrocade test BIOS and cartridge, assembled from our own Z80 sources
# with z80asm into a ROM directory laid out as the file layer searches it:
#   roms/astrocde/astro.bin  (the BIOS, under the name the ROM list asks for)
#   roms/astrocde/test.bin   (the cartridge)
find_program(Z80ASM z80asm REQUIRED)
set(astrocde_rom_dir "${CMAKE_BINARY_DIR}/tests/astrocde_roms")
set(astrocde_roms "")
foreach(pair "astro_bios.asm:astro.bin" "astro_cart.asm:test.bin")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 src)
  list(GET pair 1 out)
  add_custom_command(
    OUTPUT "${astrocde_rom_dir}/astrocde/${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${astrocde_rom_dir}/astrocde"
    COMMAND ${Z80ASM} -o "${astrocde_rom_dir}/astrocde/${out}" "${CMAKE_CURRENT_LIST_DIR}/${src}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/${src}"
    COMMENT "Assembling ${src}")
  list(APPEND astrocde_roms "${astrocde_rom_dir}/astrocde/${out}")
endforeach()
add_custom_target(astrocde_test_roms DEPENDS ${astrocde_roms})
list(APPEND ORVO_TEST_ROM_TARGETS astrocde_test_roms)
