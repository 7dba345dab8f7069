// The Colecovision end to end, headless: the test BIOS (whose CRC is not the
// listed one, so the loader warns and waits for a key, which the test gives)
// boots the test cartridge; the test checks the frame it draws, the tone it
// plays and the keypad code it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "chips/tms9928a.h"
#include "held_keys.h"
#include "platform/fileio.h"
#include "platform/options.h"
#include "sound/sndintrf.h"
#include "src/bitmap.h"
#include "src/cpuintrf.h"
#include "src/driver.h"
#include "src/errorlog.h"
#include "src/inptport.h"
#include "src/interrupts.h"
#include "src/memory.h"
#include "src/palette.h"
#include "src/romload.h"
#include "src/ui_services.h"
#include "systems/coleco.h"

namespace {

struct RunCapture {
  int frames = 0;
  int quit_after = 1;
  std::function<void(int frame)> on_frame;
  std::vector<int16_t> sound;  // the voice's stream, frame after frame
  int sound_rate = 0;
  int key_waits = 0;
};
RunCapture run;

}  // namespace

// The frame output and the sound voice (extra.cmake wraps the symbols).
extern "C" int __wrap__Z18machine_draw_framev() {
  snd_system_update();
  Machine->setup->vh_draw(Machine->screen, 0);
  ++run.frames;
  if (run.on_frame) run.on_frame(run.frames);
  return run.frames >= run.quit_after;
}
extern "C" void __wrap__Z17osd_voice_queue16iPKsiiii(int voice, const int16_t* data, int length, int rate, int,
                                                     int) {
  if (voice != 0) return;
  run.sound.insert(run.sound.end(), data, data + length / 2);
  run.sound_rate = rate;
}

namespace {

class ColecoRun : public ::testing::Test {
 protected:
  void SetUp() override {
    run = RunCapture{};
    saved_machine_ = Machine;
    machine_ = MachineInstance{};
    Machine = &machine_;
    Machine->game = &driver_coleco;
    Machine->setup = driver_coleco.setup;
    Machine->color_depth = 8;
    Machine->audio_rate = 44100;
    Machine->audio_bits = 16;
    saved_options_ = run_options;
    saved_keys_ = loader_keys;
    loader_keys.wait_code = [] {
      ++run.key_waits;
      return 0;
    };
    fileio_reset();
    decompose_rom_sample_path(ORVO_COLECO_ROMS, "");
    input_set_host(&keys_);
  }
  void TearDown() override {
    input_set_host(nullptr);
    loader_keys = saved_keys_;
    run_options = saved_options_;
    fileio_reset();
    Machine = saved_machine_;
  }

  // Start-up in the lifecycle's order, `frames` frames, then the stop.
  void boot(const char* cartridge, int frames) {
    run.quit_after = frames;
    run_options.rom_names[0] = cartridge;
    ASSERT_EQ(readroms(), 0);
    ASSERT_EQ(coleco_load_rom(), 0);
    int n = 0;
    while ((coleco_input_ports[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
    ports_.assign(coleco_input_ports, coleco_input_ports + n + 1);
    Machine->ports = ports_.data();
    inports_reset();
    cpu_setup_all();
    ASSERT_TRUE(mem_setup_cpus());
    ASSERT_EQ(palette_setup(), 0);
    screen_ = osd_make_bitmap(256, 192, 8);
    Machine->screen = screen_;
    palette_fit_pens();
    ASSERT_EQ(Machine->setup->vh_start(), 0);
    ASSERT_EQ(snd_system_start(), 0);
    cpu_main_loop();
    snd_system_stop();
    Machine->setup->vh_stop();
  }
  void shut_down() {
    mem_release();
    region_free_all();
    palette_teardown();
    osd_discard_bitmap(screen_);
    Machine->screen = nullptr;
  }

  // The colour a pixel shows (colours 0 and 1 are both black; 1 is given).
  int colour_at(int x, int y) const {
    const int pen = screen_->row8(y)[x];
    for (int c = 1; c < 16; c++)
      if (Machine->pens[c] == pen) return c;
    return -1;
  }
  uint32_t frame_hash() const {
    uint32_t h = 2166136261u;
    for (int y = 0; y < 192; y++)
      for (int x = 0; x < 256; x++) h = (h ^ uint32_t(colour_at(x, y))) * 16777619u;
    return h;
  }

  HeldKeys keys_;
  PixelBitmap* screen_ = nullptr;
  std::vector<InputPort> ports_;
  MachineInstance machine_{};
  MachineInstance* saved_machine_ = nullptr;
  RunOptions saved_options_;
  LoaderKeys saved_keys_{};
};

// Frequency of a square wave from its rising crossings of the mean.
double measured_frequency(const std::vector<int16_t>& s, int rate) {
  double mean = 0;
  for (int16_t v : s) mean += v;
  mean /= double(s.size());
  int first = -1, last = -1, cycles = 0;
  for (size_t i = 1; i < s.size(); i++) {
    if (s[i - 1] < mean && s[i] >= mean) {
      if (first < 0)
        first = int(i);
      else
        cycles++;
      last = int(i);
    }
  }
  return cycles > 0 ? double(cycles) * rate / double(last - first) : 0;
}

TEST_F(ColecoRun, BootsTheCartridgeDrawsItsScreenAndPlaysItsTone) {
  boot("test.rom", 120);
  EXPECT_EQ(run.key_waits, 1) << "the BIOS's CRC differs: the loader waits for a key once";
  // The cartridge counts its NMIs: one per frame once it has started.
  EXPECT_GT(coleco_ram[0], 90);
  EXPECT_LE(coleco_ram[0], 120);
  // Border of boxes (red on the white backdrop), checks in rows 8-15, the
  // magnified smiley at (120, 80).
  EXPECT_EQ(colour_at(0, 0), 8);
  EXPECT_EQ(colour_at(1, 1), 15);
  EXPECT_EQ(colour_at(0, 64), 8);
  EXPECT_EQ(colour_at(1, 64), 15);
  EXPECT_EQ(colour_at(10, 30), 15);
  EXPECT_EQ(colour_at(124, 80), 11);
  EXPECT_EQ(frame_hash(), 0x11c77c9du);  // the golden frame (checked by eye once)
  // 3579545 / (32 x 254) = 440.4 Hz, measured over the last second.
  ASSERT_GT(run.sound_rate, 0);
  ASSERT_GT(run.sound.size(), size_t(run.sound_rate));
  const std::vector<int16_t> last_second(run.sound.end() - run.sound_rate, run.sound.end());
  EXPECT_NEAR(measured_frequency(last_second, run.sound_rate), 440.4, 2.0);
  shut_down();
}

TEST_F(ColecoRun, KeypadCodeShowsAsTheBackdrop) {
  run.on_frame = [this](int frame) {
    if (frame == 60) keys_.hold(STDKEY_1);  // keypad code 0x0D: magenta
  };
  boot("test.rom", 70);
  EXPECT_EQ(colour_at(10, 30), 13);
  EXPECT_EQ(colour_at(0, 0), 8);
  shut_down();
}

TEST_F(ColecoRun, BiosAloneShowsItsBackdrop) {
  boot("", 10);
  EXPECT_EQ(colour_at(100, 100), 6);
  shut_down();
}

}  // namespace
