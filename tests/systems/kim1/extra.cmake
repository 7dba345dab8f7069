# The stand-in ROMs and test program come from roms.cmake beside this file.
add_dependencies(test_systems_kim1 kim1_test_roms)
target_link_libraries(test_systems_kim1 PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_kim1 PRIVATE ORVO_KIM1_ROMS="${KIM1_ROM_DIR}")

# The KIM-1 in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME kim1_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_kim1>
                 Kim1Window.RunsInAWindowUnderXvfb)
set_tests_properties(kim1_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# sysrun on the stand-in monitor and the test program: key 3 pressed at frame
# 20 shows "3" on every digit; the last key, and the cassette bit toggling.
add_test(NAME sysrun_kim1
         COMMAND sysrun kim1 test.kim --rompath ${KIM1_ROM_DIR} --frames 60 --press 20:3:5
                 --png ${CMAKE_BINARY_DIR}/tests/sysrun_kim1.png --peek 10:1)
set_tests_properties(sysrun_kim1 PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 60\nframe crc32 6F67250A\npeek 0010: 03\n$")
