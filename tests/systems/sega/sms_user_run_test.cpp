// The Master System and the Game Gear run as a user starts them with no
// display: `SDL_VIDEODRIVER=dummy orvo sms test.sms -soundcard 0`. The run
// says on stderr that there is no picture, the start screens (the first-run
// notice, the machine and image information) pass by themselves, the machine
// runs, and its settings file is written. The Game Gear's notice, on its
// 160 x 144 screen, is compared with a golden picture. The real program is
// also started as a child process, where what matters is its standard
// streams, its input not being a terminal and the signals it is sent.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "harness/system_run.h"
#include "platform/sdl_window.h"
#include "temp_dir.h"

namespace {

constexpr uint32_t FRAME_COUNT = 0xc002;  // the cartridge counts its frames here

class UserRun : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

TEST_F(UserRun, HeadlessRunPassesTheStartScreensRunsTheGameAndKeepsItsSettings) {
  SystemRun run("sms");
  run.as_user().rompath(SMS_CART_DIR).image("test.sms").sound_device(0);
  int at_30 = -1;
  run.each_frame([&](int frame) {
    if (frame == 30) at_30 = SystemRun::peek(FRAME_COUNT);
  });
  const size_t count = run.watch(FRAME_COUNT, 1);
  ASSERT_TRUE(run.run(90)) << run.output();
  EXPECT_EQ(uint8_t(run.watched(count)[0] - at_30), 60) << "the game's own frame count advances with the frames";
  // One line says there is no picture; SDL has nothing to add.
  EXPECT_NE(run.output().find(std::string(kHeadlessNotice) + "\n"), std::string::npos) << run.output();
  EXPECT_EQ(run.output().find("XDG_RUNTIME_DIR"), std::string::npos) << run.output();
  EXPECT_EQ(run.output().find("Select the audio device"), std::string::npos) << run.output();
  // The notice and the information screens were shown, then the game ran;
  // the settings file of the first run is there, so the notice will not
  // come again.
  EXPECT_GE(run.start_frames().size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(run.dir() / "CFG/sms.cfg"));
  EXPECT_TRUE(std::filesystem::exists(run.dir() / "orvo.cfg"));
}

// The first start-screen frame is the notice: on the Game Gear's screen every
// word of it and the key to press stay inside the picture.
TEST_F(UserRun, GameGearNoticeFitsItsScreen) {
  SystemRun run("gamegear");
  run.as_user().rompath(SMS_CART_DIR).image("test.gg").sound_device(0);
  ASSERT_TRUE(run.run(1)) << run.output();
  ASSERT_FALSE(run.start_frames().empty());
  const RunFrame& notice = run.start_frames()[0];
  ASSERT_EQ(notice.width, 160);
  ASSERT_EQ(notice.height, 144);
  RunFrame golden;
  const std::string golden_file = std::string(SEGA_GOLDEN_DIR) + "/gamegear_notice.png";
  if (!RunFrame::read_png(golden_file, &golden) || notice.rgb != golden.rgb) {
    notice.write_png("gamegear_notice.png");
    ADD_FAILURE() << "the notice differs from " << golden_file << "; it is left as gamegear_notice.png";
  }
}

// --- the program itself, as a child process ---

struct Child {
  pid_t pid = -1;
  int out = -1;  // standard output and error, together
};

// Starts `orvo ARGS...` in `dir` with standard input from /dev/null and the
// environment changed by `env` ("NAME=value" sets, "NAME" removes).
Child start(const std::string& dir, std::vector<std::string> args, std::vector<std::string> env) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (const std::string& e : env) {
      const size_t eq = e.find('=');
      if (eq == std::string::npos) unsetenv(e.c_str());
      else setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
    }
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(pipe_fds[1], STDOUT_FILENO);
    dup2(pipe_fds[1], STDERR_FILENO);
    close(pipe_fds[0]);
    args.insert(args.begin(), ORVO_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(ORVO_BINARY, argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
  return {pid, pipe_fds[0]};
}

// Reads what the child wrote until `until` appears or `seconds` pass.
std::string read_until(const Child& c, const std::string& until, double seconds, std::string text = "") {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  char buf[512];
  while (std::chrono::steady_clock::now() < end && (until.empty() || text.find(until) == std::string::npos)) {
    const ssize_t n = read(c.out, buf, sizeof buf);
    if (n > 0) text.append(buf, size_t(n));
    else if (n == 0) break;
    else std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return text;
}

// Ends the child with `signal_number`; its wait status.
int end_with(const Child& c, int signal_number) {
  kill(c.pid, signal_number);
  int status = 0;
  waitpid(c.pid, &status, 0);
  close(c.out);
  return status;
}

// No X server, no Wayland, no SDL_VIDEODRIVER, input not a terminal, no
// -soundcard: the program says in one line that it runs without a picture
// and runs, with no SDL complaint and no sound-device question.
TEST(OrvoProgram, WithoutAnyDisplayItSaysSoAndRuns) {
  TempDir dir;
  Child c = start(dir.path(), {"sms", std::string(SMS_CART_DIR) + "/test.sms"},
                  {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"});
  ASSERT_GT(c.pid, 0);
  std::string text = read_until(c, kHeadlessNotice, 20);
  text = read_until(c, "", 0.5, text);  // whatever else it would say
  const int status = end_with(c, SIGKILL);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended by itself:\n" << text;
  EXPECT_EQ(text, std::string(kHeadlessNotice) + "\n");
}

// The same run ended by SIGTERM ends as Esc ends it: the settings are
// written.
TEST(OrvoProgram, SigtermEndsTheRunWithItsSettingsWritten) {
  TempDir dir;
  Child c = start(dir.path(), {"sms", std::string(SMS_CART_DIR) + "/test.sms", "-soundcard", "0"},
                  {"SDL_VIDEODRIVER=dummy"});
  ASSERT_GT(c.pid, 0);
  const std::string text = read_until(c, kHeadlessNotice, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the game runs
  const int status = end_with(c, SIGTERM);
  EXPECT_TRUE(WIFEXITED(status)) << text;
  EXPECT_TRUE(std::filesystem::exists(dir / "CFG/sms.cfg")) << text;
  EXPECT_EQ(text.find("PC:"), std::string::npos) << "no register dump";
}

// A bad image ends the program with the reason and status 1 before any
// sound-device question.
TEST(OrvoProgram, BadImageExitsOneWithItsReason) {
  TempDir dir;
  Child c = start(dir.path(), {"sms", "absent.sms"}, {"SDL_VIDEODRIVER=dummy"});
  ASSERT_GT(c.pid, 0);
  const std::string text = read_until(c, "", 20);
  int status = 0;
  waitpid(c.pid, &status, 0);
  close(c.out);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(text, "Image load failed.\nabsent.sms: no such file\n");
}

}  // namespace
