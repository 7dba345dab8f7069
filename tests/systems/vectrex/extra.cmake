# The Vectrex test ROMs (vectrex_roms.h: our own 6809 programs kept as bytes)
# are written by vectrex_test_roms into a ROM directory for sysrun and the
# benchmark; the tests themselves write them into each run's directory.
add_executable(vectrex_test_roms "${CMAKE_CURRENT_LIST_DIR}/write_roms.cpp")
target_link_libraries(test_systems_vectrex PRIVATE orvo_test_harness)
# A frame that differs from the golden one is kept there as vectrex_run.png.
target_compile_definitions(test_systems_vectrex PRIVATE ORVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/tests")

set(vectrex_rom_dir "${CMAKE_BINARY_DIR}/tests/vectrex_roms")
add_test(NAME sysrun_vectrex_roms COMMAND vectrex_test_roms "${vectrex_rom_dir}")
set_tests_properties(sysrun_vectrex_roms PROPERTIES FIXTURES_SETUP vectrex_roms)

# sysrun: `orvo vectrex test.bin` headless on the stand-in BIOS; the frame of
# the square and the dot, and the buttons byte (nothing pressed).
add_test(NAME sysrun_vectrex
         COMMAND sysrun vectrex test.bin --rompath "${vectrex_rom_dir}" --frames 80 --peek c880:1)
set_tests_properties(sysrun_vectrex PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED vectrex_roms
                     PASS_REGULAR_EXPRESSION "^frames 80\nframe crc32 152E9882\npeek c880: ff\n$")

# The Vectrex in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME vectrex_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_vectrex>
                 VectrexWindow.RunsInAWindowUnderXvfb)
set_tests_properties(vectrex_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
