# The boot sectors, font, filler ROM and disk images come from roms.cmake beside this file.
target_link_libraries(test_systems_pc PRIVATE orvo_test_harness)
add_dependencies(test_systems_pc pc_test_images)
target_compile_definitions(test_systems_pc PRIVATE PC_ROM_DIR="${PC_ROM_DIR}")

# The GLaBIOS runs only where the shared test material is present.
if(EXISTS "${PC_GLABIOS}")
  # sysrun without a disk: GLaBIOS's POST passes and it gives up booting, on
  # the colour adapter's screen at 0xB8000 and the monochrome one's at 0xB0000.
  set(pc_boot_fail "44 07 69 07 73 07 6b 07 20 07 42 07 6f 07 6f 07 74 07 20 07 46 07 61 07 69 07 6c 07")
  add_test(NAME sysrun_pccga COMMAND sysrun pccga --rompath ${PC_ROM_DIR} --frames 800 --peek b8000:4000)
  set_tests_properties(sysrun_pccga PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                       "^frames 800\nframe crc32 AD82C1AB\npeek b8000: [0-9a-f ]*${pc_boot_fail}")
  add_test(NAME sysrun_pcmda COMMAND sysrun pcmda --rompath ${PC_ROM_DIR} --frames 800 --peek b0000:4000)
  set_tests_properties(sysrun_pcmda PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                       "^frames 800\nframe crc32 E11B5A3B\npeek b0000: [0-9a-f ]*${pc_boot_fail}")
  # The boot floppy and the hard disk (fresh copies each run): the key's scan
  # code, the INT 13h status, the controller's completion byte and the done
  # mark; the second sector; the hard disk's first block.
  add_test(NAME sysrun_pccga_images
           COMMAND sh -c "cp '${PC_ROM_DIR}/boot.dsk' '${PC_ROM_DIR}/run.dsk' && cp '${PC_ROM_DIR}/hd.img' '${PC_ROM_DIR}/run.img'")
  set_tests_properties(sysrun_pccga_images PROPERTIES FIXTURES_SETUP pccga_images)
  add_test(NAME sysrun_pccga_boot
           COMMAND sysrun pccga run.dsk run.img --rompath ${PC_ROM_DIR} --frames 900 --press 800:A:5
                   --peek 0500:4 --peek 0600:8 --peek 0800:3)
  set_tests_properties(sysrun_pccga_boot PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED pccga_images PASS_REGULAR_EXPRESSION
                       "^frames 900\nframe crc32 4102E24C\npeek 0500: 1e 00 00 5a\npeek 0600: 20 21 22 23 24 25 26 27\npeek 0800: 48 44 00\n$")
  # The scripted mouse through COM1: the "M", then 300 right and 5 up in
  # three packets (127, 127, 46), the first button's packet and the second's;
  # then, the mouse off, the game port measured as the frame's blank begins:
  # a push left at the last frame reads 0 at once (f2) and, the stick
  # springing back, counts a little short of the centred 0x13E.
  add_test(NAME sysrun_pccga_mouse
           COMMAND sysrun pccga mouse.dsk --rompath ${PC_ROM_DIR} --frames 900 --mouse 850:300:-5 --mouse 853:0:0:1
                   --mouse 856:0:0:2 --mouse 858:0:0:0 --mouse 899:-1024:0 --peek 0500:16 --peek 0510:5)
  set_tests_properties(sysrun_pccga_mouse PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                       "peek 0500: 5a 4d 3f 3b 41 3f 00 40 2e 00 50 00 00 60 00 00\npeek 0510: 5a f2 3c 01 3e\n$")

  # Each colour mode of the mode floppy (the byte after its boot sector) as
  # the PcCga tests draw it: 40 and 80 columns, 320 and 640 x 200.
  foreach(mode_crc 1:2BAAE09A 3:EFC62277 4:437A7F01 6:38E9C6AA)
    string(REPLACE ":" ";" mode_crc "${mode_crc}")
    list(GET mode_crc 0 mode)
    list(GET mode_crc 1 crc)
    add_test(NAME sysrun_pccga_mode${mode}
             COMMAND sysrun pccga modes${mode}.dsk --rompath ${PC_ROM_DIR} --frames 760 --peek 0503:1)
    set_tests_properties(sysrun_pccga_mode${mode} PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                         "^frames 760\nframe crc32 ${crc}\npeek 0503: 5a\n$")
  endforeach()

  # pccga in a real X11 window under Xvfb (skipped when there is none).
  add_test(NAME pccga_window_xvfb
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_pc>
                   PcWindow.X11WindowUnderXvfb)
  set_tests_properties(pccga_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  add_test(NAME pcmda_window_xvfb
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_pc>
                   PcWindow.MonochromeUnderXvfb)
  set_tests_properties(pcmda_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  add_test(NAME pccga_graphics_window_xvfb
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_pc>
                   PcWindow.CgaGraphicsUnderXvfb)
  set_tests_properties(pccga_graphics_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

# The Tandy's stand-in ROM in each mode: its 40 x 25 text through the bank
# register's page at 0x9C000, then modes 1-6 from their own ROM folders
# (320 x 200 in 16 colours, 640 x 200 in four, two banks of 16 colours,
# 80 x 25 text, the CGA's 320 x 200 and 640 x 200).
add_test(NAME sysrun_tandy1t COMMAND sysrun tandy1t --rompath ${PC_ROM_DIR} --frames 60 --peek 0503:1 --peek 9c000:8)
set_tests_properties(sysrun_tandy1t PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 60\nframe crc32 F0FB5DE4\npeek 0503: 5a\npeek 9c000: 00 00 01 01 02 02 03 03\n$")
foreach(mode_crc 1:EB9CFB73 2:C4CCBE58 3:7B415CE7 4:9142B479 5:EEEDB191 6:8F93CCCF)
  string(REPLACE ":" ";" mode_crc "${mode_crc}")
  list(GET mode_crc 0 mode)
  list(GET mode_crc 1 crc)
  add_test(NAME sysrun_tandy1t_mode${mode}
           COMMAND sysrun tandy1t --rompath ${PC_ROM_DIR}/tandy_mode${mode} --rompath ${PC_ROM_DIR} --frames 60
                   --peek 0503:1)
  set_tests_properties(sysrun_tandy1t_mode${mode} PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                       "^frames 60\nframe crc32 ${crc}\npeek 0503: 5a\n$")
endforeach()
add_test(NAME tandy1t_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_pc> PcWindow.TandyUnderXvfb)
set_tests_properties(tandy1t_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
