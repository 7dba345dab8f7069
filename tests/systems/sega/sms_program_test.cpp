// `orvo sms test.sms` and `orvo gamegear test.gg` through the program's own
// entry: the command line, the machine lifecycle, the display opening, video
// and sound start, the main loop and the draw hook. The display is an
// in-memory bitmap; the run quits in the vertical blank of frame 30, where the
// picture must equal the headless runner's golden frame and the tone 440 Hz.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/program_run.h"
#include "sound/sn76496.h"
#include "systems/sega/sms_run.h"

namespace {

struct ProgramCase {
  const char* system;
  const char* cart;
  uint64_t golden;  // the same frame as the headless runner's
};

constexpr int FRAMES = 30;

// "orvo <words> -rompath <dir> -ignorecfg -frameskip 0" without sound output:
// the exit status, with what the program printed in `out`.
int run_program(ProgramRun& run, std::vector<std::string> words, const std::string& rom_dir, int frames,
                std::string& out) {
  words.insert(words.end(), {"-rompath", rom_dir, "-ignorecfg", "-frameskip", "0"});
  program_run.sound_output = false;
  testing::internal::CaptureStdout();
  const int status = run.run(words, frames);
  out = testing::internal::GetCapturedStdout();
  return status;
}

class SmsProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(SmsProgram, BootsTheCartridgeFromTheCommandLine) {
  const ProgramCase c = GetParam();
  ProgramRun run;
  std::vector<uint8_t> picture;
  double tone_hz = 0;
  program_run.at_last_frame = [&] {
    picture = screen_picture();
    const int rate = Machine->audio_rate;
    std::vector<int16_t> samples(static_cast<size_t>(rate));
    sn76496_render16(0, samples.data(), rate);
    tone_hz = tone_frequency(samples, rate);
  };
  std::string out;
  const int status = run_program(run, {c.system, c.cart}, SMS_CART_DIR, FRAMES, out);

  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(program_run.frames, FRAMES) << out;
  EXPECT_EQ(fnv1a(picture), c.golden) << out;
  EXPECT_NEAR(tone_hz, 4194304.0 / 32 / 298, 1.0);
}

// A bad image (a header alone, or no such file) is refused with the core's
// message and a failing status; the machine never runs.
TEST(SmsProgramImages, BadImageFailsTheRun) {
  ProgramRun run;
  run.dir().write("images/header.sms", std::vector<uint8_t>(512, 0xee));
  for (const char* image : {"header.sms", "absent.sms"}) {
    SCOPED_TRACE(image);
    std::string out;
    EXPECT_NE(run_program(run, {"sms", image}, run.dir() / "images", 1, out), 0);
    EXPECT_NE(out.find("Image load failed."), std::string::npos) << out;
    EXPECT_EQ(program_run.frames, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, SmsProgram,
                         ::testing::Values(ProgramCase{"sms", "test.sms", 0x44b301a9d2a7caa5},
                                           ProgramCase{"gamegear", "test.gg", 0xcc9795a6d37a4815}),
                         [](const auto& info) { return std::string(info.param.system); });

}  // namespace
