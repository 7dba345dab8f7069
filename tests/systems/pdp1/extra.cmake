# The PDP-1's test programs are octal words in pdp1_fixture.h (Debian has no
# PDP-1 assembler); the tests write them as "spacewar.bin" at run time.
target_link_libraries(test_systems_pdp1 PRIVATE orvo_test_harness)

# sysrun on the own program, written as spacewar.bin into a program
# directory by the test program itself.
set(pdp1_program_dir "${CMAKE_BINARY_DIR}/tests/pdp1")
add_test(NAME sysrun_pdp1_program COMMAND test_systems_pdp1 --gtest_filter=Pdp1Files.WriteTheOwnProgram)
set_tests_properties(sysrun_pdp1_program PROPERTIES FIXTURES_SETUP pdp1_program
                     ENVIRONMENT "PDP1_PROGRAM_DIR=${pdp1_program_dir}")
# The figure in the second frame (the first has no display size yet), the
# sense switches stored by the program (switch 5 on from the start).
add_test(NAME sysrun_pdp1 COMMAND sysrun pdp1 --rompath "${pdp1_program_dir}" --frames 2 --peek 100:16
                                  --png "${CMAKE_BINARY_DIR}/tests/sysrun_pdp1.png")
set_tests_properties(sysrun_pdp1 PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED pdp1_program PASS_REGULAR_EXPRESSION
                     "^frames 2\nframe crc32 A429F4D2\npeek 0100: 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00\n$")
# Sense switch 6 on at frame 3's end: frame 4 erases the figure and shows
# only its first point.
add_test(NAME sysrun_pdp1_erase COMMAND sysrun pdp1 --rompath "${pdp1_program_dir}" --frames 4 --press 2:6)
set_tests_properties(sysrun_pdp1_erase PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED pdp1_program PASS_REGULAR_EXPRESSION
                     "^frames 4\nframe crc32 EC0506BF\n$")
# Scripted keys: switches 1-3 flipped on and 5 off, F, Right and S held at
# the end: the control-box words 09 and 08, the switches, the typewriter's
# last code (022, "s") and its count (1-3, 5 and two frames of S).
add_test(NAME sysrun_pdp1_keys
         COMMAND sysrun pdp1 --rompath "${pdp1_program_dir}" --frames 20 --peek 100:10
                 --press 2:1 --press 4:2 --press 6:3 --press 8:5 --press 17:F:3 --press 17:RIGHT:3 --press 17:S:3)
set_tests_properties(sysrun_pdp1_keys PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED pdp1_program PASS_REGULAR_EXPRESSION
                     "\npeek 0100: 09 08 01 01 01 00 00 00 12 06\n$")
# A missing spacewar.bin: the loader's message and a failed run.
add_test(NAME sysrun_pdp1_missing
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/harness/sysrun_fails.sh 1 "PDP1: can't find SPACEWAR.BIN"
                 $<TARGET_FILE:sysrun> pdp1 --rompath "${CMAKE_CURRENT_LIST_DIR}")
set_tests_properties(sysrun_pdp1_missing PROPERTIES TIMEOUT 60)

# The own program in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME pdp1_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_pdp1>
                 Pdp1Window.RunsInAWindowUnderXvfb)
set_tests_properties(pdp1_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
