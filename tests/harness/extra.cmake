# sysrun: a system run from the command line through the harness, in
# <build>/tests. Each system's directory adds its own sysrun tests.
add_executable(sysrun "${CMAKE_CURRENT_LIST_DIR}/sysrun.cpp")
target_link_libraries(sysrun PRIVATE orvo_test_harness)
set_target_properties(sysrun PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")

# Runs that must fail: a ROM directory without the system's ROMs, an image
# that does not exist, an option sysrun does not know, a mouse movement that
# is not one. The script checks the exit status and what was printed.
set(sysrun_check "${CMAKE_CURRENT_LIST_DIR}/sysrun_fails.sh")
add_test(NAME sysrun_missing_rom
         COMMAND sh ${sysrun_check} 1 "required files are missing"
                 $<TARGET_FILE:sysrun> coleco --rompath ${CMAKE_CURRENT_BINARY_DIR}/no_such_roms)
add_test(NAME sysrun_missing_image
         COMMAND sh ${sysrun_check} 1 "Image load failed"
                 $<TARGET_FILE:sysrun> sms ${CMAKE_CURRENT_BINARY_DIR}/no_such_image.sms --frames 5)
add_test(NAME sysrun_unknown_option COMMAND sh ${sysrun_check} 2 "usage: sysrun" $<TARGET_FILE:sysrun> sms --fast)
add_test(NAME sysrun_bad_mouse COMMAND sh ${sysrun_check} 2 "usage: sysrun" $<TARGET_FILE:sysrun> sms --mouse 5:x:1)
add_test(NAME sysrun_bad_reset COMMAND sh ${sysrun_check} 2 "usage: sysrun" $<TARGET_FILE:sysrun> sms --reset 0)
set_tests_properties(sysrun_missing_rom sysrun_missing_image sysrun_unknown_option sysrun_bad_mouse sysrun_bad_reset
                     PROPERTIES TIMEOUT 60)

# --reset on the Master System test cartridge: Right held for frames 5-9 moves
# its sprite from 120 (78h) to 125; the reset after frame 12 starts the
# cartridge again, which puts the sprite back at 120.
add_test(NAME sysrun_reset
         COMMAND sysrun sms ${SMS_CART_DIR}/test.sms --frames 24 --press 4:RIGHT:5 --reset 12
                 --peek c005:1)
set_tests_properties(sysrun_reset PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "\npeek c005: 78\n$")

# The harness's own tests run the Master System test cartridge.
target_link_libraries(test_harness PRIVATE orvo_test_harness)
target_compile_definitions(test_harness PRIVATE SMS_CART_DIR="${SMS_CART_DIR}")
add_dependencies(test_harness sms_test_carts)
