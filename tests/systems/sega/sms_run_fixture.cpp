/*
 * Borrows the global Machine and the core's service hooks to run one cartridge without a display,
 * then puts Machine back as it was. Construction prepares the machine and starts video and sound;
 * a run then drives the core's main loop, with a timer calling the test once a frame and ending
 * the loop. The pictures and the tone are read from the state the run leaves behind, so they must
 * be taken before destruction.
 */
#include "systems/sega/sms_run.h"

#include <array>
#include <cstdio>
#include <map>

#include "core/bitmap.h"
#include "core/cpuintrf.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/romload.h"
#include "core/timer.h"
#include "machine/machine.h"
#include "platform/input_devices.h"
#include "sound/sn76496.h"
#include "sound/sndintrf.h"
#include "systems/sega/sms_video.h"
#include "video/palette.h"

namespace {

// The timer callback receives just an int, so the run's state lives at file scope and serves one
// run at a time.
std::function<void(int)> frame_hook;
int frame_index = 0, frame_total = 0;
TimerRecord* mid_frame_timer = nullptr;

// In the vertical blank (the frame's last visible line is drawn at 73 per
// cent of it): the test's hook, then the next frame or the end of the run.
void mid_frame(int) {
  if (frame_hook) frame_hook(frame_index);
  // Counts after the hook, so 30 frames give the hook 0 to 29. A total of 0 still runs one frame.
  if (++frame_index >= frame_total)
    frame_timing.quit = 1;
  else
    timer_restart(mid_frame_timer, 1.0 / Machine->setup->frame_rate);
}

void leave_cpus_unbound() {
  // Static, because Machine->setup keeps pointing at it after this function returns.
  static const MachineSetup no_cpus;
  Machine->setup = &no_cpus;
  cpu_set_core_table(nullptr);
  cpu_setup_all();
}

}  // namespace

CartRun::CartRun(const SystemDriver& driver, const char* cart) {
  // Copied before the first change, so the destructor can restore it even when a step below fails
  // and ok_ stays false.
  saved_ = *Machine;
  fileio_reset();
  decompose_rom_sample_path(SMS_CART_DIR, "");
  run_options.rom_names[0] = cart;
  Machine->game = &driver;
  Machine->setup = driver.setup;
  Machine->audio_rate = 44100;
  Machine->audio_bits = 16;
  Machine->color_depth = 8;
  Machine->pens = nullptr;  // the line bitmap keeps colour numbers
  Machine->screen = osd_make_bitmap(256, 224, 8);
  // The lifecycle's frame output draws into the screen each frame; nothing is
  // presented (no throttling), the user interface stays out, no frame skipped.
  machine_services.present_frame = [] {};
  machine_services.ui_frame_update = [] { return 0; };
  machine_services.frame_is_skipped = [] { return 0; };
  machine_services.load_settings = [] { return 0; };
  core_services = machine_core_services;
  input_set_host(&host);
  // The lifecycle's own preparation: input ports, the image loader, CPUs and
  // memory maps.
  if (machine_prepare() != 0) return;
  inports_reset();
  if (driver.setup->vh_start() != 0) return;
  if (snd_system_start() != 0) return;
  ok_ = true;
}

CartRun::~CartRun() {
  snd_system_stop();
  sms_vh_stop();
  machine_teardown();
  input_set_host(nullptr);
  machine_services_reset();
  // Must come before Machine is restored, which overwrites the screen pointer.
  osd_discard_bitmap(Machine->screen);
  leave_cpus_unbound();
  run_options.rom_names[0].clear();
  fileio_reset();
  *Machine = saved_;
}

void CartRun::run(int frames, std::function<void(int)> each_frame) {
  frame_hook = std::move(each_frame);
  frame_index = 0;
  frame_total = frames;
  // The first call comes 0.8 of a frame in; restarts of one whole frame keep that phase.
  mid_frame_timer = timer_add_oneshot(0.8 / Machine->setup->frame_rate, 0, mid_frame);
  cpu_main_loop();
  // Drops the hook, whose captures may refer to the caller's locals.
  frame_hook = {};
}

std::vector<uint8_t> CartRun::picture(int* width, int* height) const {
  // Both ends are inclusive: 48 to 207 is 160 columns.
  const PixelRect r = Machine->setup->visible_rect;
  *width = r.max_x - r.min_x + 1;
  *height = r.max_y - r.min_y + 1;
  std::vector<uint8_t> rgb;
  for (int y = r.min_y; y <= r.max_y; ++y)
    for (int x = r.min_x; x <= r.max_x; ++x) {
      const int c = sms_vdp.bitmap->row8(y)[x];
      if (sms_vdp.game_gear) {
        // Two bytes a colour, four bits a channel: red and green in the first, blue in the second.
        // 15 becomes 240.
        const int a = sms_vdp.cram[2 * c], b = sms_vdp.cram[2 * c + 1];
        rgb.insert(rgb.end(), {uint8_t((a & 15) << 4), uint8_t((a >> 4) << 4), uint8_t((b & 15) << 4)});
      } else {
        // One byte a colour, two bits a channel, red lowest: 0x03 gives 192, 0, 0.
        const int a = sms_vdp.cram[c];
        rgb.insert(rgb.end(), {uint8_t((a & 3) << 6), uint8_t(((a >> 2) & 3) << 6), uint8_t(((a >> 4) & 3) << 6)});
      }
    }
  return rgb;
}

std::vector<int> CartRun::tone(int rate) {
  std::vector<int16_t> buffer(static_cast<size_t>(rate));
  sn76496_render16(0, buffer.data(), rate);
  return std::vector<int>(buffer.begin(), buffer.end());
}

std::vector<uint8_t> screen_picture() {
  std::map<int, std::array<uint8_t, 3>> rgb_of_pen;
  // Counts down so that when colours share a pen, the lowest number wins.
  for (int c = 31; c >= 0; --c) {
    std::array<uint8_t, 3> rgb{};
    palette_get_color(c, &rgb[0], &rgb[1], &rgb[2]);
    rgb_of_pen[Machine->pens[c]] = rgb;
  }
  const PixelBitmap* s = Machine->screen;
  const PixelRect r = Machine->setup->visible_rect;
  std::vector<uint8_t> out;
  for (int y = r.min_y; y <= r.max_y; ++y)
    for (int x = r.min_x; x <= r.max_x; ++x) {
      // A pen outside the 32 colours is added to the map as black.
      const auto& rgb = rgb_of_pen[s->depth == 16 ? s->row16(y)[x] : s->row8(y)[x]];
      out.insert(out.end(), rgb.begin(), rgb.end());
    }
  return out;
}
