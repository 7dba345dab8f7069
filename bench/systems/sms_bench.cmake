# The machine benchmark runs the test cartridges the tests assemble, through
# the tests' system harness.
if(TARGET sms_test_carts)
  target_compile_definitions(bench_sms_bench PRIVATE SMS_CART_DIR="${SMS_CART_DIR}")
  add_dependencies(bench_sms_bench sms_test_carts)
else()
  target_compile_definitions(bench_sms_bench PRIVATE SMS_CART_DIR="")
endif()
