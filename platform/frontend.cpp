// The steps of `main`, one function each so that tests can run them.
#include "platform/frontend.h"

#include "cpu/cpu_table.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/image_problem.h"
#include "core/host/options.h"
#include "core/machine_services.h"
#include "core/romload.h"
#include "input/input.h"
#include "machine/machine.h"
#include "platform/config_file.h"
#include "platform/devices.h"
#include "platform/sdl_window.h"
#include "platform/sound_output.h"
#include "ui/ui.h"

namespace {

constexpr int kHeaderBytes = 32;  // input-log header: the system's short name, zero-filled

int read_one_character() { return std::getchar(); }

// The ROM loader's "Press any key to continue": with no display to show the
// machine on, nobody is there to press one.
int loader_wait_key() { return sdl_display_present() ? key_wait_code() : STDKEY_NONE; }

void close_log(FrontendRun& run) {
  if (!run.log) return;
  if (errorlog == run.log) errorlog_attach(nullptr);
  if (run_options.errorlog == run.log) run_options.errorlog = nullptr;
  std::fclose(run.log);
  run.log = nullptr;
}

}  // namespace

int (*frontend_read_key)() = read_one_character;

void frontend_prescan(FrontendRun& run) {
  for (int i = 1; i < run.argc; i++) {
    const char* w = run.argv[i];
    if (strcasecmp(w, "-ignorecfg") == 0) {
      config_ignore = true;
    } else if (strcasecmp(w, "-log") == 0) {
      // A second -log creates the log again; the earlier handle is closed.
      close_log(run);
      run.log = std::fopen("error.log", "w");
      run_options.errorlog = run.log;
      errorlog_attach(run.log);
    } else if (strcasecmp(w, "-playback") == 0 && i + 1 < run.argc) {
      run.playback_name = run.argv[++i];
    }
  }
}

bool frontend_open_playback(FrontendRun& run) {
  if (!run.playback_name) return true;
  run.playback = osd_fopen(run.playback_name, nullptr, FILEKIND_INPUT_LOG, 0);
  run_options.playback = run.playback;
  if (!run.playback) {
    std::printf("The recording %s cannot be read\n", run.playback_name);
    logerror("The recording %s cannot be read\n", run.playback_name);
    return false;
  }
  char header[kHeaderBytes] = {};
  const int got = osd_fgetbytes(run.playback, header, kHeaderBytes);
  // A file shorter than the header cannot hold one: it plays from its start.
  if (got < kHeaderBytes || !std::isalnum(static_cast<unsigned char>(header[0]))) {
    osd_fseek(run.playback, 0, 0);
    return true;
  }
  const size_t length = strnlen(header, kHeaderBytes);
  for (int i = 0; run.list[i]; i++) {
    const SystemDriver* d = run.list[i];
    if (std::strlen(d->name) != length || std::memcmp(header, d->name, length) != 0) continue;
    run.system_index = i;
    run.from_playback = true;
    std::printf("Playing back previously recorded game %s (%s) [press return]\n", d->name, d->description);
    std::fflush(stdout);
    frontend_read_key();
    image_set_playback_name(run.playback_name);
    return true;
  }
  return true;
}

bool frontend_choose_system(FrontendRun& run) {
  // The value of an option is no system name: "-soundcard 0 nes" names nes.
  if (const int i = config_first_name_word(run.argc, run.argv, 1)) {
    run.system_word = run.argv[i];
    run.system_word_index = i;
  }
  if (run.from_playback) {
    // The recording's system runs. A first word that names a system must
    // name that one and is then no image; any other word is an image.
    const int recorded = run.system_index;
    bool fuzzy = false;
    const int named = run.system_word ? frontend_find_system(run.system_word, &fuzzy, run.list) : -1;
    if (named < 0 || fuzzy) {
      run.system_word = run.argv[0];
      run.system_word_index = 0;
      return true;
    }
    if (named != recorded) {
      std::printf("The recording %s is of %s, not of \"%s\"\n", run.playback_name, run.list[recorded]->name,
                  run.system_word);
      return false;
    }
    return true;
  }
  if (!run.system_word) {
    if (run.playback)
      std::printf("The recording %s names no system: orvo SYSTEM -playback %s\n", run.playback_name, run.playback_name);
    else
      std::printf("No system named: orvo SYSTEM [IMAGE]... (orvo -list names the systems)\n");
    return false;
  }
  bool fuzzy = false;
  run.system_index = frontend_find_system(run.system_word, &fuzzy, run.list);
  if (run.system_index < 0) {
    std::printf("System \"%s\" not supported\n", run.system_word);
    return false;
  }
  if (fuzzy) std::printf("fuzzy name compare, running %s\n", run.list[run.system_index]->name);
  return true;
}

bool frontend_open_record(FrontendRun& run) {
  // Only the last -record word is opened, so that the others leave no file.
  const char* name = nullptr;
  for (int i = 1; i + 1 < run.argc; i++)
    if (strcasecmp(run.argv[i], "-record") == 0) name = run.argv[++i];
  if (!name) return true;
  run.record_name = name;
  run.record = osd_fopen(name, nullptr, FILEKIND_INPUT_LOG, 1);
  run_options.record = run.record;
  char header[kHeaderBytes] = {};
  std::strncpy(header, run.list[run.system_index]->name, kHeaderBytes - 1);
  if (!run.record || osd_fputbytes(run.record, header, kHeaderBytes) != kHeaderBytes) {
    std::printf("The recording %s cannot be written\n", name);
    logerror("The recording %s cannot be written\n", name);
    return false;
  }
  return true;
}

void frontend_close_files(FrontendRun& run) {
  close_log(run);
  if (run.playback) osd_frelease(run.playback);
  if (run.record && osd_frelease(run.record) != 0)
    machine_report_save_failure("The recording %s could not be written whole", run.record_name);
  run.playback = run.record = nullptr;
  run_options.playback = run_options.record = nullptr;
}

void frontend_warn_unknown_options(int argc, char** argv) {
  const std::vector<std::string> commands = frontend_command_words();
  for (int i = 1; i < argc; i++) {
    const char* w = argv[i];
    if (w[0] != '-') continue;
    if (config_option_takes_value(w)) {
      i++;
      continue;
    }
    const bool command = std::any_of(commands.begin(), commands.end(),
                                     [&](const std::string& c) { return strcasecmp(c.c_str(), w) == 0; });
    if (!command && !config_option_known(w)) std::fprintf(stderr, "%s: no such option, ignored\n", w);
  }
}

int frontend_main(int argc, char** argv, const SystemDriver* const* list) {
  FrontendRun run;
  run.list = list;
  run.argc = argc;
  run.argv = argv;
  run_options = RunOptions{};
  config_ignore = false;
  cpu_set_core_table(cpu_cores);
  // The loader's keys are the input codes' unless a caller put its own there.
  if (!loader_keys.is_down) loader_keys.is_down = key_is_down;
  if (!loader_keys.wait_code) loader_keys.wait_code = loader_wait_key;
  if (!loader_keys.abort_chord[0]) loader_keys.abort_chord[0] = STDKEY_LCONTROL, loader_keys.abort_chord[1] = STDKEY_C;
  ui_system_list = list;
  image_set_playback_name("");
  machine_clear_save_failed();
  machine_clear_quit_request();

  frontend_prescan(run);                           // 1
  config_library_start();                          // 2
  frontend_install_signal_handlers();              // 3
  config_file_select("orvo.cfg");                  // 4
  int status = 1;
  if (sound_register_drivers()) {                  // 5
    std::printf("Unable to initialize SEAL\n");
  } else if ((status = frontend_run_command(argc, argv, list)) == FRONTEND_NO_COMMAND) {  // 6
    // The option readers take this command line from here on (-inp too).
    config_set_search_paths_for(argc, argv, nullptr);
    config_input_log_dir();                        // 7
    if (!frontend_open_playback(run) ||            // 8
        !frontend_choose_system(run)) {            // 9
      status = 1;
    } else {
      const char* name = list[run.system_index]->name;
      // A name that cannot be filed (one more than its list holds) ends the
      // run: the machine would start without an image the user named.
      const bool names_filed = image_collect_names(argc, argv, name, run.system_word_index) == 0;  // 10
      config_apply_options_for(argc, argv, name);  // 11
      frontend_warn_unknown_options(argc, argv);
      if (platform_options.soundcard == 0) {       // 12
        run_options.samplerate = 0;
        Machine->audio_rate = 0;
      }
      if (!names_filed || !frontend_open_record(run))  // 13
        status = 1;
      else
        status = machine_launch_driver(list[run.system_index]);  // 14
    }
  }
  frontend_close_files(run);                       // 15
  image_set_playback_name("");
  config_file_release();
  // A file the run was to keep and could not write fails the run.
  if (status == 0 && machine_save_failed()) status = 1;
  return status;
}
