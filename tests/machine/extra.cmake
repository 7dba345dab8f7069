# The image check runs whole systems under the harness.
target_link_libraries(test_machine PRIVATE orvo_test_harness)
