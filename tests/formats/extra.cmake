# The robustness tests also play input logs back through the input fixture.
target_sources(test_formats PRIVATE "${CMAKE_SOURCE_DIR}/tests/input/input_fixture.cpp")
