# The KIM-1 stand-in ROMs and test program, assembled from our own 6502
# sources with ca65 and ld65 into a ROM directory laid out as the file layer
# searches it:
#   kim1_roms/kim1/6530-002.bin   (the monitor: reset to 0x0200, RAM vectors)
#   kim1_roms/kim1/6530-003.bin   (NOPs)
#   kim1_roms/kim1/test.kim       (the keypad, LED and tone program)
include("${CMAKE_SOURCE_DIR}/cmake/ca65_roms.cmake")
set(KIM1_ROM_DIR "${CMAKE_BINARY_DIR}/tests/kim1_roms" CACHE INTERNAL "Assembled KIM-1 ROMs and program")
orvo_ca65_roms(kim1_roms "${KIM1_ROM_DIR}/kim1" "${CMAKE_CURRENT_LIST_DIR}"
               "6530-002.bin:kim1_monitor.s:kim1_monitor.cfg" "6530-003.bin:kim1_io.s:kim1_io.cfg"
               "test.kim:kim1_program.s:kim1_program.cfg")
add_custom_target(kim1_test_roms DEPENDS ${kim1_roms})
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
