# The PDP-1's test programs are octal words in pdp1_fixture.h; the tests
# write them as "spacewar.bin" into each run's directory.
target_link_libraries(test_systems_pdp1 PRIVATE orvo_test_harness)
