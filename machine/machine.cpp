#include "machine/machine.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/cpuintrf.h"
#include "core/errorlog.h"
#include "core/host/devices.h"
#include "core/host/display.h"
#include "core/host/input.h"
#include "core/image_problem.h"
#include "core/memory.h"
#include "core/profiler.h"
#include "core/romload.h"
#include "cpu/cpu_table.h"
#include "input/inptport.h"
#include "input/settings.h"
#include "machine/image_check.h"
#include "sound/sndintrf.h"
#include "ui/cheat.h"
#include "ui/ui.h"
#include "video/bitmap_ops.h"
#include "video/gfxobj.h"
#include "video/palette.h"
#include "video/sprite.h"
#include "video/spriteram.h"
#include "video/tilemap.h"
#include "video/tiles.h"

MachineRunState machine_state;

namespace {
constexpr MachineServices default_services = {
    .open_devices = osd_open_devices,
    .close_devices = osd_close_devices,
    .open_display = osd_open_display,
    .release_display = osd_release_display,
    .present_frame = osd_present_frame,
    .frame_is_skipped = osd_frame_is_skipped,
    .sound_start = snd_system_start,
    .sound_stop = snd_system_stop,
    .sound_update = snd_system_update,
    .load_settings = inports_load_config,
    .save_settings = inports_save_config,
    .build_font = ui_font_build,
    .show_disclaimer = ui_show_disclaimer,
    .show_warnings = ui_show_warnings,
    .ui_init = ::ui_init,
    .ui_frame_update = ::ui_frame_update,
};
}  // namespace

MachineServices machine_services = default_services;

namespace {
void show_ui_message(const char* text) { ui_show_message("%s", text); }
int frame_is_skipped() { return machine_services.frame_is_skipped(); }
}  // namespace

constexpr CoreServices machine_core_services = {snd_system_reset, ui_draw_string,  machine_draw_frame,
                                                inports_update,   inports_vblank_done, show_ui_message,
                                                frame_is_skipped};
void machine_services_reset() { machine_services = default_services; }

namespace {

void clear_regions() {
  for (int i = 0; i < MAX_REGIONS; i++) {
    Machine->region_base[i] = nullptr;
    Machine->region_size[i] = 0;
    Machine->region_type[i] = 0;
  }
}

// Frees every region and clears its pointer, length and type.
void free_regions() {
  region_free_all();
  clear_regions();
}

void free_ports() {
  delete[] Machine->ports;
  Machine->ports = nullptr;
}

// A prepare step failed: nothing it took stays behind.
int prepare_failed() {
  free_ports();
  free_regions();
  mem_rom_base = nullptr;
  return 1;
}

// A named image cannot be used: the line after the failure names the file
// and what is wrong with it, both on the error stream.
int image_failed() {
  prepare_failed();
  machine_print_failure(("Image load failed.\n" + image_problem_line()).c_str(), stderr);
  return 1;
}

// The driver's rows up to and including the end row.
bool copy_ports(const InputPort* rows) {
  size_t n = 0;
  if (rows)
    while ((rows[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
  Machine->ports = new (std::nothrow) InputPort[n + 1];
  if (!Machine->ports) return false;
  for (size_t i = 0; i < n; i++) Machine->ports[i] = rows[i];
  if (!rows) Machine->ports[0] = port_end();
  else Machine->ports[n] = rows[n];
  return true;
}

// Installs a decoded-opcode region as long as CPU 1's region in the first
// free slot; false when there is no slot or no memory.
bool add_opcode_region(int cpu_region) {
  for (int i = 0; i < MAX_REGIONS; i++) {
    if (Machine->region_base[i]) continue;
    const int size = Machine->region_size[cpu_region];
    uint8_t* base = region_allocate(size_t(size));
    if (!base) return false;
    Machine->region_base[i] = base;
    Machine->region_size[i] = size;
    Machine->region_type[i] = 0;
    mem_rom_base = base;
    return true;
  }
  return false;
}

void free_sprite_buffers() {
  std::free(spriteram_buffer);
  std::free(spriteram_2_buffer);
  spriteram_buffer = spriteram_2_buffer = nullptr;
}

// Undoes what vh_open took before it failed.
int vh_open_failed() {
  tilesets_free_all();
  palette_teardown();
  return 1;
}

}  // namespace

void machine_print_failure(const char* message, FILE* stream) {
  if (machine_failure_printed()) return;
  machine_note_failure_printed();
  std::fflush(stdout);
  std::fputs(message, stream);
  std::fflush(stream);
}



int machine_color_depth(int depth_option, int driver_flags) {
  if (depth_option == 16) return 16;
  if (depth_option != 8 && (driver_flags & SYSTEM_NEEDS_16BIT)) return 16;
  return 8;
}

void machine_orientation(int driver_flags, const RunOptions& o, int* orientation, int* ui_orientation) {
  int orient = driver_flags & ORIENT_MASK;
  int ui = 0;
  // Turning the picture a quarter: first exchange a lone mirror bit, then
  // toggle the transpose bit and the mirror of the turn's direction.
  auto turn = [](int& v, int mirror) {
    if (((v & ORIENT_MIRROR_X) != 0) != ((v & ORIENT_MIRROR_Y) != 0)) v ^= ORIENT_MIRROR_X | ORIENT_MIRROR_Y;
    v ^= ORIENT_TRANSPOSE | mirror;
  };
  if (o.norotate) orient = 0;
  if (o.ror) {
    turn(orient, ORIENT_MIRROR_X);
    turn(ui, ORIENT_MIRROR_X);
  }
  if (o.rol) {
    turn(orient, ORIENT_MIRROR_Y);
    turn(ui, ORIENT_MIRROR_Y);
  }
  if (o.flipx) {
    orient ^= ORIENT_MIRROR_X;
    ui ^= ORIENT_MIRROR_X;
  }
  if (o.flipy) {
    orient ^= ORIENT_MIRROR_Y;
    ui ^= ORIENT_MIRROR_Y;
  }
  *orientation = orient;
  *ui_orientation = ui;
}

int machine_launch_driver(const SystemDriver* driver) {
  const RunOptions& o = run_options;
  MachineRunState& s = machine_state;
  core_services = machine_core_services;
  if (errorlog != o.errorlog) errorlog_attach(o.errorlog);
  s.record = o.record;
  s.playback = o.playback;
  s.debug = o.debug;
  s.cheats_used = o.cheat != 0;
  machine_set_hiscores_allowed(!s.record && !s.playback && !s.cheats_used);

  Machine->game = driver;
  Machine->setup = driver->setup;
  Machine->color_depth = machine_color_depth(o.color_depth, driver->flags);
  Machine->audio_rate = o.samplerate;
  Machine->audio_bits = o.samplebits;
  machine_orientation(driver->flags, o, &Machine->orientation, &Machine->ui_orientation);
  pixel_funcs_select();

  machine_clear_failure_printed();
  s.settings_loaded = 0;
  for (int i = 0; i < IMAGE_ROM_MAX; i++) s.rom_names[i] = o.rom_names[i];
  for (int i = 0; i < IMAGE_FLOPPY_MAX; i++) s.floppy_names[i] = o.floppy_names[i];
  for (int i = 0; i < IMAGE_HARD_DISK_MAX; i++) s.hard_disk_names[i] = o.hard_disk_names[i];
  for (int i = 0; i < IMAGE_CASSETTE_MAX; i++) s.cassette_names[i] = o.cassette_names[i];

  // The ROMs and the image load before the devices open, so that the sound
  // device question comes only once there is something to play.
  if (machine_prepare()) {
    machine_print_failure("Unable to initialize machine emulation\n");
    return 1;
  }
  if (machine_services.open_devices()) {
    machine_print_failure("Unable to initialize system\n");
    machine_teardown();
    return 1;
  }
  int result = 0;
  if (machine_run()) {
    machine_print_failure("Unable to start machine emulation\n");
    result = 1;
  }
  machine_teardown();
  machine_services.close_devices();
  return result;
}

int machine_prepare() {
  const SystemDriver* game = Machine->game;
  const MachineSetup* setup = Machine->setup;
  clear_regions();
  mem_rom_base = nullptr;
  if (!copy_ports(game->port_rows)) return 1;

  // Every image the user named is checked before the system's own ROMs are
  // looked up, so that a missing image is told even when a ROM is missing
  // too, and no machine is built around an image that cannot be used.
  image_problem_clear();
  if (image_check_named(game)) return image_failed();

  if (!game->roms) {
    logerror("Going to load_next tag\n");
  } else {
    if (readroms()) return prepare_failed();
    const int cpu_region = setup ? setup->cpus[0].region : -1;
    const bool has_region = cpu_region >= 0 && cpu_region < MAX_REGIONS && Machine->region_base[cpu_region];
    if (has_region) mem_rom_base = Machine->region_base[cpu_region];
    if (game->rom_decode) game->rom_decode();
    if (game->opcode_decode) {
      if (!has_region || !add_opcode_region(cpu_region)) return prepare_failed();
      game->opcode_decode();
    }
  }

  // The image loader sees region 0 (it may install its own).
  mem_current_base = Machine->region_base[0];
  image_problem_clear();
  const int cpu_region = setup ? setup->cpus[0].region : -1;
  const bool region_known = cpu_region >= 0 && cpu_region < MAX_REGIONS;
  uint8_t* const before = region_known ? Machine->region_base[cpu_region] : nullptr;
  if (game->load_rom && game->load_rom()) return image_failed();
  // A loader that installed its own CPU region freed the block the opcode
  // image still names: the image follows the region.
  if (before && mem_rom_base == before && Machine->region_base[cpu_region] != before)
    mem_rom_base = Machine->region_base[cpu_region];

  spriteram_size = spriteram_2_size = 0;
  cpu_set_core_table(cpu_cores);
  cpu_setup_all();
  machine_state.settings_loaded = machine_services.load_settings();
  if (!mem_setup_cpus()) {
    mem_release();
    return prepare_failed();
  }
  if (game->on_init) game->on_init();
  return 0;
}

int vh_open() {
  const MachineSetup* setup = Machine->setup;
  for (TileSet*& set : Machine->gfx) set = nullptr;
  Machine->ui_font = nullptr;

  if (palette_setup()) return vh_open_failed();
  int bad_entry = -1;
  if (tilesets_decode_all(setup->gfx_decode, &bad_entry)) {
    if (bad_entry >= 0) {
      machine_note_failure_printed();
      std::printf("Error: gfx[%d] extends past allocated memory\n", bad_entry);
    }
    return vh_open_failed();
  }
  Machine->screen = machine_services.open_display(setup->bitmap_width, setup->bitmap_height, Machine->color_depth,
                                     setup->video_flags);
  if (!Machine->screen) return vh_open_failed();
  // Tiles draw through their colour codes: pens first, then every set
  // pointed at its part of the remapped colour table.
  tilesets_fit_colors(setup->gfx_decode);

  if (setup->video_flags & VIDEO_BUFFERS_SPRITES) {
    spriteram_buffer = static_cast<uint8_t*>(std::calloc(size_t(spriteram_size) + 1, 1));
    spriteram_2_buffer = static_cast<uint8_t*>(std::calloc(size_t(spriteram_2_size) + 1, 1));
    if (spriteram_size == 0) logerror("vh_open():  Video buffers spriteram but spriteram_size is 0\n");
  }
  Machine->ui_font = machine_services.build_font();
  return 0;
}

int machine_run() {
  const MachineSetup* setup = Machine->setup;
  if (vh_open()) {
    machine_print_failure("Unable to initialize display\n");
    return 1;
  }
  tilemap_open();
  sprite_open();
  gfxobjs_open();

  int result = 0;
  if (setup->vh_start && setup->vh_start()) {
    machine_print_failure("Unable to start video emulation\n");
    result = 1;
  } else {
    if (machine_services.sound_start()) {
      machine_print_failure("Unable to start audio emulation\n");
      result = 1;
    } else {
      for (int i = 0; i < MAX_REGIONS; i++) {
        if (Machine->region_type[i] & REGION_FREE_AFTER_START) region_free(i);
      }
      const bool declined = (!machine_state.settings_loaded && machine_services.show_disclaimer()) || machine_services.show_warnings();
      if (!declined) {
        for (int led = 0; led < 4; led++) osd_keyboard_led(led, 1);
        for (int led = 0; led < 4; led++) osd_keyboard_led(led, 0);
        machine_services.ui_init();
        if (machine_state.cheats_used) cheat_engine_open();
        cpu_main_loop();
        if (machine_state.cheats_used) cheat_engine_close();
        machine_services.save_settings();
      }
      machine_services.sound_stop();
    }
    // The driver's video stops whenever it started, also when sound did not.
    if (setup->vh_stop) setup->vh_stop();
  }

  gfxobjs_close();
  sprite_close();
  tilemap_close();
  tilesets_free_all();
  tileset_free(Machine->ui_font);
  Machine->ui_font = nullptr;
  machine_services.release_display();
  Machine->screen = nullptr;
  palette_teardown();
  if (setup->video_flags & VIDEO_BUFFERS_SPRITES) free_sprite_buffers();
  return result;
}

int machine_draw_frame() {
  const MachineSetup* setup = Machine->setup;
  MachineRunState& s = machine_state;
  machine_services.sound_update();
  if (!machine_services.frame_is_skipped()) {
    prof_mark(PROFILER_VIDEO);
    if (s.clear_screen) {
      if (Machine->screen) bitmap_fill(Machine->screen, 0, nullptr);
      s.clear_screen = 0;
    }
    if (setup->vh_draw) setup->vh_draw(Machine->screen, machine_full_refresh);
    machine_full_refresh = 0;
    prof_mark(PROFILER_END);
  }
  if (machine_services.ui_frame_update() || machine_quit_requested()) return 1;
  machine_services.present_frame();
  if (setup->vh_frame_end) setup->vh_frame_end();
  return 0;
}

void machine_teardown() {
  mem_release();
  free_regions();
  free_ports();
}
