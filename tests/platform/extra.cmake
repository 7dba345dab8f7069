# The window test in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME sdl_window_xvfb COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/xvfb_test.sh $<TARGET_FILE:test_platform>
                                     "SdlWindowTest.X11*:WindowFrameTest.X11*")
set_tests_properties(sdl_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# docs/orvo.txt, read in place by its test.
target_compile_definitions(test_platform PRIVATE ORVO_USAGE_DOC="${CMAKE_SOURCE_DIR}/docs/orvo.txt")
