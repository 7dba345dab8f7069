// The bare Atari video machine (atari_video_machine.h) as a test fixture,
// with console keys and triggers held by the test's script.
#pragma once
#include <gtest/gtest.h>

#include "atari_video_machine.h"
#include "harness/held_keys.h"

namespace atari_video_test {

class AtariVideo : public ::testing::Test, public AtariVideoMachine {
 protected:
  void SetUp() override { ASSERT_TRUE(start(&keys_)); }
  void TearDown() override { stop(); }
  void hold(int std_key) { keys_.hold(std_key); }

  HeldKeys keys_;
};

}  // namespace atari_video_test
