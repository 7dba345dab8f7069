# The Dragon and Color Computer tests build their stub ROM, cartridge,
# cassette and disk at run time; the end-to-end tests run through the harness.
target_link_libraries(test_systems_dragon PRIVATE orvo_test_harness)

# The same as files (roms.cmake beside this file) for sysrun and the benchmark.
add_dependencies(test_systems_dragon dragon_test_images)
target_compile_definitions(test_systems_dragon PRIVATE ORVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/tests"
                           DRAGON_ROM_DIR="${DRAGON_ROM_DIR}")

# sysrun on the Color Computer: the test cartridge and the disk (a fresh copy
# each run, so that the written sector is checked against the same start).
# At frame 150 the four-colour frame stands; the peeks: the sector statuses,
# the keyboard row with A held, the comparator at DAC 0x80 and 0x88, and the
# first bytes read from track 1 sector 2.
add_test(NAME sysrun_coco_disk
         COMMAND ${CMAKE_COMMAND} -E copy "${DRAGON_ROM_DIR}/disk.dsk" "${DRAGON_ROM_DIR}/run.dsk")
set_tests_properties(sysrun_coco_disk PROPERTIES FIXTURES_SETUP coco_disk)
add_test(NAME sysrun_coco
         COMMAND sysrun coco test.pak run.dsk --rompath ${DRAGON_ROM_DIR} --frames 150 --press 5:A:10
                 --png ${CMAKE_BINARY_DIR}/tests/sysrun_coco.png --peek 0115:2 --peek 0120:3 --peek 2000:4)
string(CONCAT coco_output "^frames 150\nframe crc32 30F08E99\n"
              "peek 0115: 00 00\npeek 0120: 7e 80 00\npeek 2000: 14 15 16 17\n$")
set_tests_properties(sysrun_coco PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED coco_disk FIXTURES_SETUP coco_disk_written
                     PASS_REGULAR_EXPRESSION "${coco_output}")
# The written sector: track 1 sector 3 holds the complement of sector 2.
add_test(NAME sysrun_coco_written
         COMMAND ${CMAKE_COMMAND} -DIMAGE=${DRAGON_ROM_DIR}/run.dsk
                 -DSHA256=f2297ca718d3434e7881b4e4ee28a92f5c1280b4edb0bf0546918ec1c8d87db3
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_hash.cmake)
set_tests_properties(sysrun_coco_written PROPERTIES FIXTURES_REQUIRED coco_disk_written)
# The Dragon 32: the same pictures, its own keyboard row.
add_test(NAME sysrun_dragon32
         COMMAND sysrun dragon32 dragon.pak --rompath ${DRAGON_ROM_DIR} --frames 80 --press 5:A:10 --peek 0120:3)
set_tests_properties(sysrun_dragon32 PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 80\nframe crc32 6F59F677\npeek 0120: 7b 80 00\n$")
# The stub ROM decodes the cassette into the text screen.
add_test(NAME sysrun_coco_cassette
         COMMAND sysrun coco test.cas --rompath ${DRAGON_ROM_DIR} --frames 30 --peek 0400:16)
set_tests_properties(sysrun_coco_cassette PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 30\nframe crc32 [0-9A-F]+\npeek 0400: 03 01 13 13 05 14 14 05 20 0c 0f 01 04 05 04 2e\n$")

# The Color Computer in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME coco_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_dragon>
                 CocoWindow.X11WindowUnderXvfb)
set_tests_properties(coco_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
