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
add_dependencies(test_systems_bally astrocde_test_roms)
target_compile_definitions(test_systems_bally PRIVATE ORVO_ASTROCDE_ROMS="${astrocde_rom_dir}"
                                                      ORVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/tests")
target_link_libraries(test_systems_bally PRIVATE orvo_test_harness)

# The Astrocade run in a real X11 window under Xvfb (skipped when there is
# none); the window's screenshot stays as build/tests/astrocde_window.ppm.
add_test(NAME astrocde_xvfb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_bally>
                                      AstrocdeWindow.X11WindowUnderXvfb)
set_tests_properties(astrocde_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# sysrun on the test BIOS and cartridge: the golden frame, the line interrupts
# taken, the line counter read in the handler and the XOR write's flags.
add_test(NAME sysrun_astrocde
         COMMAND sysrun astrocde test.bin --rompath ${astrocde_rom_dir} --frames 120 --peek 0x4ff0:3)
set_tests_properties(sysrun_astrocde PROPERTIES TIMEOUT 60
                     PASS_REGULAR_EXPRESSION "^frames 120\nframe crc32 3D5E918E\npeek 4ff0: 76 64 11\n$")
