// Joystick calibration through the setup menu, on the platform's input layer
// with a fake joystick driver: the prompts and steps, the data kept in the
// [joystick] section of orvo.cfg and read back at the next start, and the
// error-log lines of opening.
#include <fstream>
#include <memory>
#include <sstream>

#include "log_capture.h"
#include "platform/config_file.h"
#include "platform/input_devices.h"
#include "temp_dir.h"
#include "ui/ui_fixture.h"

namespace {

// A joystick whose axes and buttons the test sets; its devices read the
// state the test holds, so positions change under an installed driver.
struct FakeState {
  std::string name, id;
  bool controller = false;
  std::vector<int> axes;
  int hats = 0, buttons = 2;
};

class FakeJoystick final : public JoystickDevice {
 public:
  explicit FakeJoystick(std::shared_ptr<FakeState> s) : s_(std::move(s)) {}
  std::string name() const override { return s_->name; }
  std::string id() const override { return s_->id; }
  bool controller() const override { return s_->controller; }
  int axes() const override { return int(s_->axes.size()); }
  int hats() const override { return s_->hats; }
  int buttons() const override { return s_->buttons; }
  int axis(int i) const override { return s_->axes[size_t(i)]; }
  int hat(int) const override { return 0; }
  bool button(int) const override { return false; }

 private:
  std::shared_ptr<FakeState> s_;
};

class FakeDriver final : public JoystickDriver {
 public:
  std::vector<std::shared_ptr<FakeState>> plugged;
  int installs = 0, removals = 0;
  const char* name() const override { return "Fake"; }
  const char* description() const override { return "test joysticks"; }
  std::vector<std::unique_ptr<JoystickDevice>> install() override {
    installs++;
    std::vector<std::unique_ptr<JoystickDevice>> v;
    for (auto& s : plugged) v.push_back(std::make_unique<FakeJoystick>(s));
    return v;
  }
  void remove() override { removals++; }
};

constexpr int CALIBRATE_ROW = 5;  // no analog controls: after the DIP switches

class JoystickCalibration : public UiFixture {
 protected:
  TempDir dir;
  FakeDriver fake;
  std::optional<LogCapture> log;
  PlatformOptions saved = platform_options;
  std::shared_ptr<FakeState> stick = std::make_shared<FakeState>(FakeState{"Fake Stick", "0300aa", false, {0, 0}});

  void SetUp() override {
    UiFixture::SetUp();
    platform_options.joystick = -1;
    input_use_joystick_driver(&fake);
    fake.plugged = {stick};
  }
  void TearDown() override {
    input_close_devices();
    input_use_joystick_driver(nullptr);
    config_file_release();
    platform_options = saved;
    UiFixture::TearDown();
  }
  // One start of the program: orvo.cfg selected, the devices opened, the UI
  // built; returns the error log of opening.
  std::string start(int joystick_type = -1) {
    input_close_devices();
    config_file_release();
    config_file_select((dir / "orvo.cfg").c_str());
    platform_options.joystick = joystick_type;
    log.emplace();
    input_open_devices();
    ui_init();
    return log->take();
  }
  std::string cfg() const {
    config_file_flush();
    std::ifstream f(dir / "orvo.cfg");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void open_calibration() {
    tap(KEY_TAB);
    for (int i = 0; i < CALIBRATE_ROW; i++) tap(KEY_DOWN);
    ASSERT_TRUE(find_text("Calibrate Joysticks"));
    tap(KEY_ENTER);
  }
  // Held at the position, the prompt's step is taken with Select.
  void step_at(int x, int y, const char* prompt) {
    SCOPED_TRACE(prompt);
    frame();
    EXPECT_TRUE(find_text(prompt));
    stick->axes = {x, y};
    tap(KEY_ENTER);
  }
  int analog_x() {
    int x, y;
    osd_joy_analog_position(0, &x, &y);
    return x;
  }
};

TEST_F(JoystickCalibration, CalibratedThroughTheMenuAndReadBackAtTheNextStart) {
  EXPECT_EQ(start(), "No calibration data found\nInstalled Fake test joysticks\n");
  // Uncalibrated: the raw position of a stick that only reaches 12000.
  stick->axes = {11000, 0};
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 1, 1, 2)), 0);

  open_calibration();
  step_at(1000, -2000, "Centre the joystick");
  step_at(-10000, -14000, "to the top left");
  step_at(12000, 10000, "to the bottom right");
  frame();
  EXPECT_TRUE(find_text("Calibrate Joysticks"));  // back in the main menu
  EXPECT_NE(cfg().find("joystick1_axes = -10000 1000 12000 -14000 -2000 10000"), std::string::npos) << cfg();
  stick->axes = {11000, -2000};
  EXPECT_EQ(analog_x(), 116);  // 10000 of 11000 past the centre
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 1, 1, 2)), 1);

  // The next start reads the measurement back: no log line about it, and
  // the same position reads the same.
  EXPECT_EQ(start(), "Installed Fake test joysticks\n");
  stick->axes = {11000, -2000};
  EXPECT_EQ(analog_x(), 116);
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 1, 1, 2)), 1);
  EXPECT_EQ(osd_joy_code_active(joycode_axis(1, 1, 2, 1)), 0);  // y at its centre

  // Another joystick type is configured: the data are not used.
  EXPECT_EQ(start(0x53544420), "Calibration data is from different joystick\nInstalled Fake test joysticks\n");
  EXPECT_EQ(analog_x(), 11000 / 256);
  // Another device in the first place: its data are not used either.
  stick->id = "0300bb";
  start();
  EXPECT_EQ(analog_x(), 11000 / 256);
}

TEST_F(JoystickCalibration, RangeWithoutItsCentreStartsOverAndCancelKeepsTheFile) {
  start();
  open_calibration();
  step_at(0, 0, "Centre the joystick");
  step_at(5000, -5000, "to the top left");  // x "left" lies right of the centre
  step_at(9000, 9000, "to the bottom right");
  frame();
  EXPECT_TRUE(find_text("Centre the joystick"));
  tap(KEY_ESC);
  frame();
  EXPECT_TRUE(find_text("Calibrate Joysticks"));
  EXPECT_EQ(cfg().find("joystick1"), std::string::npos);  // cancelled: nothing saved
}

TEST_F(JoystickCalibration, GameControllerIsNamedAsNeedingNone) {
  auto pad = std::make_shared<FakeState>(FakeState{"Fake Pad", "0300cc", true, std::vector<int>(PAD_AXES), 0, 15});
  fake.plugged = {pad, stick};
  start();
  open_calibration();
  frame();
  EXPECT_TRUE(find_text("no calibration needed"));
  tap(KEY_ENTER);
  step_at(0, 0, "Centre the joystick");
  EXPECT_TRUE(find_text("J2 Fake Stick"));
  step_at(-30000, -30000, "to the top left");
  step_at(30000, 30000, "to the bottom right");
  frame();
  EXPECT_TRUE(find_text("Calibrate Joysticks"));
  const std::string text = cfg();
  EXPECT_NE(text.find("joytype = -1"), std::string::npos) << text;
  EXPECT_EQ(text.find("joystick1"), std::string::npos) << text;  // the controller keeps nothing
  EXPECT_NE(text.find("joystick2 = 0300aa"), std::string::npos) << text;
}

TEST_F(JoystickCalibration, DamagedDataLeaveTheJoystickUncalibrated) {
  for (const char* axes : {"1 2", "-40000 0 40000 -1 0 1", "5 0 9 -1 0 1", "x y z -1 0 1", "-9 0 9 -9 0 9 -9 0 9"}) {
    SCOPED_TRACE(axes);
    config_file_select((dir / "orvo.cfg").c_str());
    config_set_string("joystick", "joytype", "-1");
    config_set_string("joystick", "joystick1", "0300aa");
    config_set_string("joystick", "joystick1_axes", axes);
    EXPECT_EQ(start(), "Installed Fake test joysticks\n");
    stick->axes = {9000, 0};
    EXPECT_EQ(analog_x(), 9000 / 256);
  }
}

TEST_F(JoystickCalibration, MissingJoystickDropsTheRow) {
  fake.plugged.clear();
  testing::internal::CaptureStdout();
  EXPECT_EQ(start(), "No calibration data found\nJoystick not found\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Joystick not found.\n");
  tap(KEY_TAB);
  EXPECT_FALSE(find_text("Calibrate Joysticks"));
}

}  // namespace
