# The test HuCard comes from roms.cmake beside this file.
add_dependencies(test_systems_pce pce_test_card)
target_link_libraries(test_systems_pce PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_pce PRIVATE PCE_CARD_DIR="${PCE_CARD_DIR}"
                           PCE_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")

# sysrun on the HuCard: its frame and its variables (frames, raster
# interrupts, pad, the two status reads, sprite-table copies, scroll, sprite
# position, run count, the VRAM word read twice).
add_test(NAME sysrun_pce
         COMMAND sysrun pce ${PCE_CARD_DIR}/test.pce --frames 60 --png ${CMAKE_BINARY_DIR}/tests/sysrun_pce.png
                 --peek 1f0000:13)
set_tests_properties(sysrun_pce PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 60\nframe crc32 E98A37EE\npeek 1f0000: 3c 3c ff 04 00 3c 3c 64 01 f0 0f f0 0f\n$")

# The PC-Engine in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME pce_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_pce>
                 PceWindow.RunsInAWindowUnderXvfb)
set_tests_properties(pce_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
