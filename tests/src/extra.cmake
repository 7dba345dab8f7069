# The core's tests answer the sound reset, the UI's text drawing and the frame
# output with doubles (test_core_fixture.cpp). The real modules are linked in
# as well, so the core's calls are wrapped over to the doubles.
foreach(sym _Z16snd_system_resetv _Z14ui_draw_stringPKcii _Z18machine_draw_framev)
  target_link_options(test_src PRIVATE "LINKER:--wrap=${sym}")
endforeach()
