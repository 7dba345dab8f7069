// The per-frame input pass: inports_update and inports_vblank_done over a
// table of 4 ports (sticks, buttons, DIPs, a paddle) with a quiet host, and
// an analog port read as an emulated CPU would make it.
#include <benchmark/benchmark.h>

#include "core/driver.h"
#include "input/inptport.h"
#include "input/input.h"
#include "platform/input_devices.h"

namespace {

// Times the input code against a host whose answers never change: one key held, sticks and mouse
// still. Both benchmarks call prepare() first, which connects the port table, the machine set-up
// and this host, then resets the ports, so either can run alone. From there one times whole frames
// and the other single port reads.
class QuietHost final : public InputHost {
 public:
  const KeyCodeRow* key_table() override { return osd_key_code_table(); }
  int key_active(int raw) override { return raw == 84; }  // UP held
  int await_key() override { return 0; }
  const KeyCodeRow* joy_table() override { return osd_joy_code_table(); }
  int joy_active(int) override { return 0; }
  void sample_joysticks() override {}
  void analog_position(int, int* x, int* y) override { *x = *y = 0; }
  void mouse_delta(int, int* dx, int* dy) override { *dx = *dy = 0; }
};

// Each port_start() opens the next port, counted from 0, so the paddle is port 3, the number
// BM_AnalogPortRead uses. A port inserted before it would shift that number.
InputPort rows[] = {
    port_start(),
    port_bit(0x01, 0x01, IPT_STICK_UP | IPF_4WAY), port_bit(0x02, 0x02, IPT_STICK_DOWN | IPF_4WAY),
    port_bit(0x04, 0x04, IPT_STICK_LEFT | IPF_4WAY), port_bit(0x08, 0x08, IPT_STICK_RIGHT | IPF_4WAY),
    port_bit(0x10, 0x10, IPT_FIRE1), port_bit(0x20, 0x20, IPT_FIRE2),
    port_bit(0x40, 0x40, IPT_COIN_A), port_bit(0x80, 0x80, IPT_START_P1),
    port_start(),
    port_bit(0x01, 0x01, IPT_STICK_UP | IPF_P2), port_bit(0x02, 0x02, IPT_STICK_DOWN | IPF_P2),
    port_bit(0x04, 0x04, IPT_STICK_LEFT | IPF_P2), port_bit(0x08, 0x08, IPT_STICK_RIGHT | IPF_P2),
    port_bit(0x10, 0x10, IPT_FIRE1 | IPF_P2), port_bit(0x20, 0x20, IPT_FIRE2 | IPF_P2),
    port_bit(0x40, 0x40, IPT_COIN_B), port_bit(0x80, 0x80, IPT_START_P2),
    port_start(),
    port_dip_name(0x03, 0x01, "Lives"), port_dip_setting(0x00, "2"), port_dip_setting(0x01, "3"),
    port_dip_name(0x0c, 0x00, "Bonus"), port_dip_setting(0x00, "None"), port_dip_setting(0x04, "10000"),
    port_bit(0x80, 0x00, IPT_VBLANK, IP_NAME_DEFAULT, KEYSEL_NONE, KEYSEL_NONE),
    port_start(),
    port_analog(0xff, 0x80, IPT_PADDLE_AXIS), port_analog_ext(0x10, 0xf0, 40, 8),
    port_end(),
};

// At file scope because prepare() hands out its address, which must stay valid after it returns.
QuietHost host;
MachineSetup setup;

void prepare() {
  Machine->setup = &setup;
  setup.vblank_duration = 2500;
  Machine->ports = rows;
  input_set_host(&host);
  // Comes last, once the ports and the host it may depend on are in place.
  inports_reset();
}

void BM_InputFrame(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    inports_update();
    inports_vblank_done();
    // This read is part of the measured frame time, and using its result keeps it from being
    // optimised away.
    benchmark::DoNotOptimize(inport_read(0));
  }
}
BENCHMARK(BM_InputFrame);

void BM_AnalogPortRead(benchmark::State& state) {
  prepare();
  // One update outside the timed loop brings the ports up to date, so the loop measures reads
  // alone.
  inports_update();
  for (auto _ : state) benchmark::DoNotOptimize(inport_read(3));
}
BENCHMARK(BM_AnalogPortRead);

}  // namespace

BENCHMARK_MAIN();
