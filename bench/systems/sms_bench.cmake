# The machine benchmark runs the test cartridges the tests assemble, through
# the tests' headless runner.
if(TARGET sms_test_carts)
  target_sources(bench_sms_bench PRIVATE "${CMAKE_SOURCE_DIR}/tests/systems/sega/sms_run_fixture.cpp")
  target_include_directories(bench_sms_bench PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(bench_sms_bench PRIVATE SMS_CART_DIR="${SMS_CART_DIR}")
  add_dependencies(bench_sms_bench sms_test_carts)
else()
  target_compile_definitions(bench_sms_bench PRIVATE SMS_CART_DIR="")
endif()
