# The VIC-20 test ROMs come from roms.cmake beside this file.
add_dependencies(test_systems_commodore vic20_test_roms)
target_compile_definitions(test_systems_commodore PRIVATE ORVO_VIC20_ROMS="${VIC20_ROM_DIR}"
                           ORVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/tests")
target_link_libraries(test_systems_commodore PRIVATE orvo_test_harness)

# The VIC-20 in a real X11 window under Xvfb (skipped when there is none); the
# window's screenshot stays as build/tests/vic20_window.ppm.
add_test(NAME vic20_xvfb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh
                                 $<TARGET_FILE:test_systems_commodore> Vic20Window.X11WindowUnderXvfb)
set_tests_properties(vic20_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# sysrun on the stand-in ROMs and the test cartridge, NTSC and PAL: the golden
# frame, the keyboard result on row 6 ("F FF": no key) and the cartridge's
# start word.
foreach(run "vic20;44457DE4" "vc20;74465EDA")
  list(GET run 0 system)
  list(GET run 1 golden)
  add_test(NAME sysrun_${system}
           COMMAND sysrun ${system} ${VIC20_ROM_DIR}/vic20/test.a0 --rompath ${VIC20_ROM_DIR} --frames 60
                   --png ${CMAKE_BINARY_DIR}/tests/sysrun_${system}.png --peek 1E84:4 --peek A000:2)
  set_tests_properties(sysrun_${system} PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                       "^frames 60\nframe crc32 ${golden}\npeek 1e84: 06 20 06 06\npeek a000: 09 a0\n$")
endforeach()
# A cartridge too long for its place is refused with the loader's reason.
add_test(NAME sysrun_vic20_oversized
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/harness/sysrun_fails.sh 1 "big.a0: 0x6001 bytes at 0xA000 pass the end"
                 $<TARGET_FILE:sysrun> vic20 big.a0 --rompath ${VIC20_ROM_DIR} --frames 5)
set_tests_properties(sysrun_vic20_oversized PROPERTIES TIMEOUT 60)
