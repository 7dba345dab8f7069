# The C16 / Plus/4 test ROMs come from roms.cmake beside this file.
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
