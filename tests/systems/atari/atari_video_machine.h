// A bare Atari video machine for the ANTIC, GTIA and engine tests and the
// engine benchmark: 64 KB of
// RAM with GTIA at 0xD000 and ANTIC at 0xD400 on CPU 0's bus, a 384 x 240
// screen bitmap whose pens are the colour values themselves, console keys
// and triggers on input ports 0 and 3 from a script, and the core's timer
// scheduler with two CPUs of the Atari's clock that execute nothing: CPU 0
// is the one ANTIC holds (the cycles it gets to run are counted), CPU 1
// keeps time. The caller steps lines and frames as the frame interrupt does.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/bitmap.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/memory.h"
#include "core/timer.h"
#include "input/inptport.h"
#include "input/input.h"
#include "platform/input_devices.h"
#include "systems/atari/antic_modes.h"
#include "systems/atari/atari_video.h"

namespace atari_video_test {

inline constexpr int kClock = 1778400;
inline constexpr int kLineCycles = kClock / 15600;  // the frame interrupt's period: 114

inline constexpr MemReadRange kReadMap[] = {
    {0x0000, 0xcfff, MAP_RAM},
    {0xd000, 0xd0ff, gtia_register_r},
    {0xd100, 0xd3ff, MAP_RAM},
    {0xd400, 0xd4ff, antic_register_r},
    {0xd500, 0xffff, MAP_RAM},
    {},
};
inline constexpr MemWriteRange kWriteMap[] = {
    {0x0000, 0xcfff, MAP_RAM},
    {0xd000, 0xd0ff, gtia_register_w},
    {0xd100, 0xd3ff, MAP_RAM},
    {0xd400, 0xd4ff, antic_register_w},
    {0xd500, 0xffff, MAP_RAM},
    {},
};

inline constexpr InputPort kPorts[] = {
    port_start(),
    port_bit(0x01, 0x01, IPT_OTHER, "Start", STDKEY_F2),
    port_bit(0x02, 0x02, IPT_OTHER, "Select", STDKEY_F3),
    port_bit(0x04, 0x04, IPT_OTHER, "Option", STDKEY_F4),
    port_bit(0x40, 0x00, IPT_OTHER, "Television Artifacts", STDKEY_F8),
    port_start(),
    port_start(),
    port_start(),
    port_bit(0x01, 0x01, IPT_OTHER, "Trigger 0", STDKEY_F5),
    port_bit(0x02, 0x02, IPT_OTHER, "Trigger 1", STDKEY_F6),
    port_bit(0x0c, 0x0c, IPT_OTHER | IPF_DISABLED),
    port_end(),
};

inline const MachineSetup kSetup = [] {
  MachineSetup s{};
  s.cpus[0] = {.type = CPU_M6502, .clock = kClock, .region = 0, .read_map = kReadMap, .write_map = kWriteMap};
  s.frame_rate = 60;
  s.bitmap_width = 384;
  s.bitmap_height = 240;
  s.visible_rect = {0, 383, 0, 239};
  return s;
}();

class AtariVideoMachine {
 public:
  // False when the memory map or the video cannot be set up.
  bool start(InputHost* keys) {
    saved_ = Machine;
    Machine = &machine_;
    Machine->setup = &kSetup;
    ram_.assign(0x10000, 0);
    Machine->region_base[0] = ram_.data();
    Machine->region_size[0] = 0x10000;
    if (!mem_setup_cpus()) return false;
    mem_switch_to_cpu(0);
    screen_ = osd_make_bitmap(384, 240, 8);
    Machine->screen = screen_;
    ports_.assign(std::begin(kPorts), std::end(kPorts));
    Machine->ports = ports_.data();
    input_set_host(keys);
    inports_reset();
    input_frame();
    int* counters[2] = {&cycles_left_[0], &cycles_left_[1]};
    const int clocks[2] = {kClock, kClock};
    timer_system_reset_cpus(2, counters, clocks);
    timer_cpu_suspend(0, 0);
    timer_cpu_suspend(1, 0);
    if (atari_vh_start() != 0) return false;
    antic_reset();
    gtia_reset();
    return true;
  }
  void stop() {
    atari_vh_stop();
    timer_system_reset_cpus(0, nullptr, nullptr);
    input_set_host(nullptr);
    Machine->screen = nullptr;
    osd_discard_bitmap(screen_);
    screen_ = nullptr;
    mem_release();
    Machine = saved_;
  }

  void input_frame() {
    inports_update();
    inports_vblank_done();
  }

  // --- memory and registers ---
  void poke(int address, std::initializer_list<int> bytes) {
    for (int b : bytes) ram_[size_t(address++ & 0xffff)] = uint8_t(b);
  }
  uint8_t& ram(int address) { return ram_[size_t(address & 0xffff)]; }
  void antic_w(int reg, int value) { bus16_write_byte(0xd400 + reg, value); }
  void gtia_w(int reg, int value) { bus16_write_byte(0xd000 + reg, value); }
  int antic_r(int reg) { return bus16_read_byte(0xd400 + reg); }
  int gtia_r(int reg) { return bus16_read_byte(0xd000 + reg); }
  void display_list(int address, std::initializer_list<int> bytes) {
    poke(address, bytes);
    antic_w(ANTIC_DLISTL, address & 0xff);
    antic_w(ANTIC_DLISTH, address >> 8);
  }

  // --- time ---
  // Runs `cycles` of CPU 1 (time), giving CPU 0 every cycle it may run.
  void run(int cycles) {
    int64_t left = cycles;
    int guard = 0;
    while (left > 0 && ++guard < 100000) {
      int cpu, budget;
      if (!timer_next_cpu_slice(&cpu, &budget)) break;
      if (cpu == 1) {
        const int n = budget < left ? budget : int(left);
        timer_cpu_ran(1, n);
        left -= n;
      } else {
        const double ahead = (timer_cpu_local_time(1) - timer_cpu_local_time(0)) * kClock;
        int n = int(ahead + 0.5 + double(left));
        if (n > budget) n = budget;
        if (n < 0) n = 0;
        timer_cpu_ran(0, n);
      }
    }
  }
  // One scan line from its frame interrupt on; `at` (if set) runs at cycle
  // `at_cycle` of the line, as a CPU program would.
  void line(int at_cycle = -1, const std::function<void()>& at = nullptr) {
    a800_scanline_interrupt();
    if (at) {
      run(at_cycle);
      at();
      run(kLineCycles - at_cycle);
    } else {
      run(kLineCycles);
    }
  }
  // Lines up to (not including) `line_number`.
  void run_to_line(int line_number) {
    while (antic.line != line_number) line();
  }
  void frame() {
    for (int n = 0; n < ATARI_LINES; ++n) line();
    atari_vh_draw(screen_, 0);
  }

  // The bitmap row of scan line `line_number`.
  const uint8_t* row(int line_number) { return screen_->row8(line_number - ATARI_FIRST_COPIED_LINE); }

 protected:
  std::vector<uint8_t> ram_;
  MachineInstance machine_{};
  MachineInstance* saved_ = nullptr;
  PixelBitmap* screen_ = nullptr;
  std::vector<InputPort> ports_;
  int cycles_left_[2] = {};
};

}  // namespace atari_video_test
