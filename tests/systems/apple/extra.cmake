# The stand-in ROMs and test disks come from roms.cmake beside this file.
add_dependencies(test_systems_apple apple2_test_roms)
target_compile_definitions(test_systems_apple PRIVATE ORVO_APPLE2_ROMS="${APPLE2_ROM_DIR}"
                           ORVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/tests")
target_link_libraries(test_systems_apple PRIVATE orvo_test_harness)

# The IIc in a real X11 window under Xvfb (skipped when there is none); the
# window's screenshot stays as build/tests/apple2_window.ppm.
add_test(NAME apple2_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_apple>
                 Apple2Window.X11WindowUnderXvfb)
set_tests_properties(apple2_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# sysrun on the stand-in ROM and the test disk: at frame 200 the mixed frame
# with "KEY: a" stands; the peeks: the stage and the reader's result, the
# first bytes of track 0 sector 0 as read through $C0EC, the echoed key.
add_test(NAME sysrun_apple2c
         COMMAND sysrun apple2c test.dsk --rompath ${APPLE2_ROM_DIR} --frames 200 --press 150:A:3
                 --png ${CMAKE_BINARY_DIR}/tests/sysrun_apple2c.png --peek 0300:2 --peek 1000:8 --peek 0310:2)
string(CONCAT apple2c_output "^frames 200\nframe crc32 79E67082\n"
              "peek 0300: 04 00\npeek 1000: cf d2 d6 cf a0 c1 d0 d0\npeek 0310: e1 00\n$")
set_tests_properties(sysrun_apple2c PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "${apple2c_output}")
