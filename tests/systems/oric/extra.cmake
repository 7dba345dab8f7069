# The stand-in ROM and test tapes come from roms.cmake beside this file.
add_dependencies(test_systems_oric oric_test_roms)
target_link_libraries(test_systems_oric PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_oric PRIVATE ORVO_ORIC_ROMS="${ORIC_ROM_DIR}")

# The Oric 1 in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME oric1_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_oric>
                 OricWindow.RunsInAWindowUnderXvfb)
set_tests_properties(oric1_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# sysrun on the stand-in ROM and test.tap, autoloaded at 4 s: the hi-res
# frame at 6 s; SPACE seen, and the GAME.tap block at 0x0700.
add_test(NAME sysrun_oric1
         COMMAND sysrun oric1 test.tap --rompath ${ORIC_ROM_DIR} --frames 360 --press 300:SPACE:3
                 --png ${CMAKE_BINARY_DIR}/tests/sysrun_oric1.png --peek 10:1 --peek 700:2)
set_tests_properties(sysrun_oric1 PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 360\nframe crc32 1F0A436B\npeek 0010: 01\npeek 0700: 47 4d\n$")
