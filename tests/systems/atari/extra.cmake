# The 7800 and Atari 8-bit stand-in ROMs come from roms.cmake beside this file.
add_dependencies(test_systems_atari a7800_test_roms)
target_compile_definitions(test_systems_atari PRIVATE ORVO_A7800_ROMS="${A7800_ROM_DIR}"
                           ORVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/tests")

# The end-to-end tests run through the system harness.
target_link_libraries(test_systems_atari PRIVATE orvo_test_harness)

# The 7800 in a real X11 window under Xvfb (skipped when there is none); the
# window's screenshot stays as build/tests/a7800_window.ppm.
add_test(NAME a7800_xvfb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_atari>
                                   A7800Window.X11WindowUnderXvfb)
set_tests_properties(a7800_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# sysrun on the stand-in BIOS and the test cartridge: the golden frame and
# the cartridge's variables: 119 frames of its own, two interrupts each,
# nothing held, the interrupt index and the object's position.
add_test(NAME sysrun_a7800
         COMMAND sysrun a7800 test.a78 --rompath ${A7800_ROM_DIR} --frames 120
                 --png ${CMAKE_BINARY_DIR}/tests/sysrun_a7800.png --peek 1800:6)
set_tests_properties(sysrun_a7800 PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 120\nframe crc32 CD821B25\npeek 1800: 77 ee ff 00 01 64\n$")

# The Atari 8-bit video's golden frames, kept as PNGs beside its tests.
target_compile_definitions(test_systems_atari PRIVATE ORVO_ATARI_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")

add_dependencies(test_systems_atari atari_test_roms)
target_compile_definitions(test_systems_atari PRIVATE ORVO_ATARI_ROMS="${ATARI_ROM_DIR}"
                           ORVO_ALTIRRA_ROMS="${ORVO_TESTDATA}/roms/altirra-roms")

# The Atari 800 in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME a800_xvfb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_atari>
                                  A800Window.X11WindowUnderXvfb)
set_tests_properties(a800_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# sysrun on the stand-in OS and the test cartridge: the golden frame and the
# variables (frames, KBCODE, SKSTAT, cartridge marker, PORTB, cartridge
# found, last key: A held from frame 30).
add_test(NAME sysrun_a800
         COMMAND sysrun a800 cart.rom --rompath ${ATARI_ROM_DIR} --frames 60 --press 30:A:5
                 --png ${CMAKE_BINARY_DIR}/tests/sysrun_a800.png --peek 80:7)
set_tests_properties(sysrun_a800 PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 60\nframe crc32 2CAB24D2\npeek 0080: 3c 09 ff c7 fd 01 3f\n$")
add_test(NAME sysrun_a800xl
         COMMAND sysrun a800xl cart.rom --rompath ${ATARI_ROM_DIR} --frames 60 --peek 80:7)
set_tests_properties(sysrun_a800xl PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 60\nframe crc32 2CAB24D2\npeek 0080: 3c 09 ff c7 fd 01 00\n$")
# The XL without basic.rom and without a cartridge: the stand-in OS finds
# none (cartridge found 0, TRIG3 0), shows its screen and reads the keys.
add_test(NAME sysrun_a800xl_without_basic
         COMMAND sysrun a800xl --rompath ${ATARI_ROM_DIR} --frames 60 --press 30:A:5 --peek 80:7 --peek d013:1)
set_tests_properties(sysrun_a800xl_without_basic PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 60\nframe crc32 29066DCA\npeek 0080: 3c 09 ff 00 fd 00 3f\npeek d013: 00\n$")
# The same with AltirraOS XL of the shared test data (linked in place when
# it is there): the OS builds its display list at 3014h.
if(EXISTS "${ORVO_TESTDATA}/roms/altirra-roms/altirraos-xl.rom")
  set(altirra_xl_dir "${CMAKE_BINARY_DIR}/tests/altirra_xl_roms")
  file(MAKE_DIRECTORY "${altirra_xl_dir}/a800xl")
  file(CREATE_LINK "${ORVO_TESTDATA}/roms/altirra-roms/altirraos-xl.rom" "${altirra_xl_dir}/a800xl/atarixl.rom"
       SYMBOLIC)
  add_test(NAME sysrun_a800xl_altirra_without_basic
           COMMAND sysrun a800xl --rompath ${altirra_xl_dir} --frames 300 --peek 230:2 --peek d013:1)
  set_tests_properties(sysrun_a800xl_altirra_without_basic PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                       "\npeek 0230: 14 30\npeek d013: 00\n$")
else()
  message(STATUS "No AltirraOS XL in ${ORVO_TESTDATA}/roms/altirra-roms: sysrun_a800xl_altirra_without_basic skipped")
endif()
add_test(NAME sysrun_a5200
         COMMAND sysrun a5200 cart.bin --rompath ${ATARI_ROM_DIR} --frames 60 --press "30:1 PAD:5" --peek 80:7)
set_tests_properties(sysrun_a5200 PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 60\nframe crc32 F9BAFBC5\npeek 0080: 3c 00 ff c5 00 00 3f\n$")
