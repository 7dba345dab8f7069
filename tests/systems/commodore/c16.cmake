# The C16 / Plus/4 stand-in ROMs, the test cartridge and program, assembled
# from our own 6502 sources with ca65 and ld65, and the test disk, in a ROM
# directory laid out as the file layer searches it:
#   c16_roms/c16/basic.80, kernel2.c0           (under the names the ROM list asks for)
#   c16_roms/plus4/kernelv4.nts, 3plus1lo.rom, 3plus1hi.rom
#   c16_roms/c16/test.prg, test.bin, test.d64   (program, cartridge, disk)
#   c16_roms/c16/big.prg                        (passes 0xFFFF: refused)
include("${CMAKE_SOURCE_DIR}/cmake/ca65_roms.cmake")
set(C16_ROM_DIR "${CMAKE_BINARY_DIR}/tests/c16_roms" CACHE INTERNAL "Assembled C16 ROMs, program and disk")
orvo_ca65_roms(c16_roms "${C16_ROM_DIR}" "${CMAKE_CURRENT_LIST_DIR}"
               "c16/kernel2.c0:c16_kernal.s:c16_kernal.cfg" "plus4/kernelv4.nts:c16_kernal.s:c16_kernal.cfg"
               "c16/basic.80:c16_rom16.s:c16_rom16.cfg:-DMARK=66"
               "plus4/3plus1lo.rom:c16_rom16.s:c16_rom16.cfg:-DMARK=76"
               "plus4/3plus1hi.rom:c16_rom16.s:c16_rom16.cfg:-DMARK=72"
               "c16/test.bin:c16_cart.s:c16_cart.cfg" "c16/test.prg:c16_test.s:c16_prg.cfg")
add_executable(c16_make_d64 "${CMAKE_CURRENT_LIST_DIR}/c16_make_d64.cpp")
target_include_directories(c16_make_d64 PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_custom_command(OUTPUT "${C16_ROM_DIR}/c16/test.d64" "${C16_ROM_DIR}/c16/big.prg"
                   COMMAND ${CMAKE_COMMAND} -E make_directory "${C16_ROM_DIR}/c16"
                   COMMAND c16_make_d64 "${C16_ROM_DIR}/c16"
                   DEPENDS c16_make_d64 COMMENT "Writing the C16 test disk")
add_custom_target(c16_test_roms DEPENDS ${c16_roms} "${C16_ROM_DIR}/c16/test.d64" "${C16_ROM_DIR}/c16/big.prg")
add_dependencies(test_systems_commodore c16_test_roms)
target_compile_definitions(test_systems_commodore PRIVATE ORVO_C16_ROMS="${C16_ROM_DIR}")

# The C16 in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME c16_xvfb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh
                               $<TARGET_FILE:test_systems_commodore> C16Window.X11WindowUnderXvfb)
set_tests_properties(c16_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# sysrun on the stand-in ROMs with the cartridge, the program and the disk,
# PAL and NTSC: the text frame (30 frames) and the bitmap frame (60), the
# cartridge's mark, the keyboard result on row 6 ("F FF": no key) and the
# start of drive 8's "$" listing.
foreach(run "c16;7A6EE09D;B15597B0" "plus4;7A6EE09D;B15597B0")
  list(GET run 0 system)
  list(GET run 1 text)
  list(GET run 2 bitmap)
  set(images ${C16_ROM_DIR}/c16/test.bin ${C16_ROM_DIR}/c16/test.prg ${C16_ROM_DIR}/c16/test.d64)
  add_test(NAME sysrun_${system}
           COMMAND sysrun ${system} ${images} --rompath ${C16_ROM_DIR} --frames 30
                   --png ${CMAKE_BINARY_DIR}/tests/sysrun_${system}.png --peek 0400:4 --peek 0CF0:4
                   --peek 1800:12)
  set_tests_properties(sysrun_${system} PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                       "^frames 30\nframe crc32 ${text}\npeek 0400: 43 41 52 54\npeek 0cf0: 06 20 06 06\npeek 1800: 00 00 1b 00 00 00 22 4f 52 56 4f 20\n$")
  add_test(NAME sysrun_${system}_bitmap
           COMMAND sysrun ${system} ${images} --rompath ${C16_ROM_DIR} --frames 60
                   --png ${CMAKE_BINARY_DIR}/tests/sysrun_${system}_bitmap.png)
  set_tests_properties(sysrun_${system}_bitmap PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                       "^frames 60\nframe crc32 ${bitmap}\n$")
endforeach()
# A program that passes 0xFFFF is refused with the loader's reason.
add_test(NAME sysrun_c16_oversized
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/harness/sysrun_fails.sh 1 "big.prg: 0x1001 bytes at 0xF000 pass the end"
                 $<TARGET_FILE:sysrun> c16 big.prg --rompath ${C16_ROM_DIR} --frames 5)
set_tests_properties(sysrun_c16_oversized PROPERTIES TIMEOUT 60)
