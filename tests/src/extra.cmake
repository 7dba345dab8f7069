# The core tests double some neighbouring services (the sound reset, the frame
# output) in test_core_fixture.cpp. Once a system driver links the real module
# (the options' system list reaches every driver), the double and the real
# definition meet: the double, linked first, is the one these tests want.
target_link_options(test_src PRIVATE "-Wl,--allow-multiple-definition")
