# The Dragon and Color Computer tests build their stub ROM, cartridge,
# cassette and disk at run time; the end-to-end tests run through the harness.
target_link_libraries(test_systems_dragon PRIVATE orvo_test_harness)
