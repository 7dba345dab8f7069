// `orvo sms test.sms` and `orvo gamegear test.gg` through the program's own
// entry: the command line, the machine lifecycle, the display opening, video
// and sound start, the main loop and the draw hook. The display is an
// in-memory bitmap; the run quits in the vertical blank of frame 30, where the
// picture must equal the headless runner's golden frame and the tone 440 Hz.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "sms_run.h"
#include "sound/sn76496.h"
#include "src/bitmap.h"
#include "src/machine.h"
#include "temp_dir.h"

namespace {

struct ProgramCase {
  const char* system;
  const char* cart;
  uint64_t golden;  // the same frame as the headless runner's
};

constexpr int FRAMES = 30;
int frames = 0;
std::vector<uint8_t> picture;
double tone_hz = 0;

int frame_update() {
  if (++frames < FRAMES) return 0;
  picture = screen_picture();
  const int rate = Machine->audio_rate;
  std::vector<int16_t> samples(static_cast<size_t>(rate));
  sn76496_render16(0, samples.data(), rate);
  tone_hz = tone_frequency(samples, rate);
  return 1;
}

class SmsProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(SmsProgram, BootsTheCartridgeFromTheCommandLine) {
  const ProgramCase c = GetParam();
  TempDir dir;
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  frames = 0;
  picture.clear();
  tone_hz = 0;
  MachineServices& m = machine_services;
  m.open_devices = [] { return 0; };
  m.close_devices = [] {};
  m.open_display = [](int w, int h, int depth, int) { return osd_make_bitmap(w, h, depth); };
  m.release_display = [] { osd_discard_bitmap(Machine->screen); };
  m.present_frame = [] {};
  m.show_disclaimer = [] { return 0; };
  m.show_warnings = [] { return 0; };
  m.ui_frame_update = frame_update;

  std::vector<std::string> words = {"orvo", c.system, c.cart, "-rompath", SMS_CART_DIR, "-ignorecfg", "-frameskip", "0"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  const int status = frontend_main(int(words.size()), argv.data());
  const std::string out = testing::internal::GetCapturedStdout();
  machine_services_reset();
  std::filesystem::current_path(cwd);

  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(frames, FRAMES) << out;
  EXPECT_EQ(fnv1a(picture), c.golden) << out;
  EXPECT_NEAR(tone_hz, 4194304.0 / 32 / 298, 1.0);
}

// A bad image (a header alone, or no such file) is refused with the core's
// message and a failing status; the machine never runs.
TEST(SmsProgramImages, BadImageFailsTheRun) {
  TempDir dir;
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  dir.write("images/header.sms", std::vector<uint8_t>(512, 0xee));
  MachineServices& m = machine_services;
  m.open_devices = [] { return 0; };
  m.close_devices = [] {};
  frames = 0;
  m.ui_frame_update = [] { return ++frames > 0 ? 1 : 0; };
  for (const char* image : {"header.sms", "absent.sms"}) {
    SCOPED_TRACE(image);
    std::vector<std::string> words = {"orvo", "sms", image, "-rompath", dir / "images", "-ignorecfg"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    const int status = frontend_main(int(words.size()), argv.data());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("Image load failed."), std::string::npos) << out;
  }
  EXPECT_EQ(frames, 0);
  machine_services_reset();
  std::filesystem::current_path(cwd);
}

INSTANTIATE_TEST_SUITE_P(Systems, SmsProgram,
                         ::testing::Values(ProgramCase{"sms", "test.sms", 0x44b301a9d2a7caa5},
                                           ProgramCase{"gamegear", "test.gg", 0xcc9795a6d37a4815}),
                         [](const auto& info) { return std::string(info.param.system); });

}  // namespace
