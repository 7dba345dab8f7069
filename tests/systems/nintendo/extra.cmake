# The test cartridges come from roms.cmake beside this file.
add_dependencies(test_systems_nintendo nes_test_carts)
target_link_libraries(test_systems_nintendo PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_nintendo PRIVATE NES_CART_DIR="${NES_CART_DIR}"
                           NESTEST_DIR="${ORVO_TESTDATA}/systems/nes-nestest")

# sysrun on the mapper-0 cartridge: its frame, its variables and the frame
# count it keeps in cartridge RAM at 0x6000.
add_test(NAME sysrun_nes
         COMMAND sysrun nes ${NES_CART_DIR}/test.nes --frames 60 --png ${CMAKE_BINARY_DIR}/tests/sysrun_nes.png
                 --peek 10:8 --peek 6000:1)
set_tests_properties(sysrun_nes PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 60\nframe crc32 9F7D1281\npeek 0010: 00 38 c0 80 00 ff 00 01\npeek 6000: 38\n$")
# sysrun on the 256 KB MMC1 cartridge: the signature each of its 16 banks
# wrote from its own code, the banks seen at 0xC000, the mode changes, and
# 0x5A at 0x6000 once it all ran.
add_test(NAME sysrun_nes_mmc1_256k
         COMMAND sysrun nes ${NES_CART_DIR}/mmc1_256k.nes --frames 10 --peek 6000:24)
set_tests_properties(sysrun_nes_mmc1_256k PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "\npeek 6000: 5a a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 aa ab ac ad ae af d0 00 07 00 03 03 0f\n$")
# sysrun on the cartridge whose line IRQ and vertical-blank NMI overlap both
# ways: 16 of each, 8 NMIs inside an IRQ handler, 8 IRQs held across an NMI.
add_test(NAME sysrun_nes_irq_nmi
         COMMAND sysrun nes ${NES_CART_DIR}/irq_nmi.nes --frames 30 --peek 6000:5)
set_tests_properties(sysrun_nes_irq_nmi PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "\npeek 6000: aa 10 10 08 08\n$")
add_test(NAME sysrun_nes_no_prg
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/harness/sysrun_fails.sh 1 "declares no PRG banks"
                 $<TARGET_FILE:sysrun> nes ${nes_cart_src}/no_prg_header.bin)
set_tests_properties(sysrun_nes_no_prg PROPERTIES TIMEOUT 60)

# The NES in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME nes_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_nintendo>
                 NesWindow.RunsInAWindowUnderXvfb)
set_tests_properties(nes_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
