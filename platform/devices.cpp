#include "platform/devices.h"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

#include "core/cpuintrf.h"
#include "core/machine_services.h"
#include "platform/input_devices.h"
#include "platform/sdl_window.h"
#include "platform/sound_output.h"

int osd_open_devices() {
  if (sound_open_output()) return 1;
  input_open_devices();
  // The display opens a window when a machine runs; without a video device
  // (no X server, or SDL's dummy driver) the picture stays in memory.
  sdl_window_enable(true);
  return 0;
}

void osd_close_devices() {
  sdl_window_enable(false);
  sound_close_output();
  input_close_devices();
}

namespace {

volatile std::sig_atomic_t handling_signal = 0;

void write_text(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t n = write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= size_t(n);
  }
}

}  // namespace

void frontend_fatal_signal(int signal_number) {
  // A second fault while the first is handled goes straight to the default.
  if (!handling_signal) {
    handling_signal = 1;
    osd_close_devices();
    // The terminal gets a clean screen with the cursor top left.
    if (isatty(STDOUT_FILENO)) write_text(STDOUT_FILENO, "\x1b[2J\x1b[H");
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// SIGINT, SIGTERM and SIGHUP end the run as the cancel key does: the run
// loop sees the request at the next frame and saves and closes everything.
// SIGINT also dumps the registers. A second one, before the run has ended,
// ends the program at once.
void frontend_end_signal(int signal_number) {
  if (machine_quit_requested() || handling_signal) frontend_fatal_signal(signal_number);
  // The dump goes out with write(2): the signal may have stopped the program
  // inside the stream library. Its first line says what it is.
  if (signal_number == SIGINT && cpu_count() > 0) {
    write_text(STDERR_FILENO, "orvo: interrupted, the run ends; the registers of each CPU at the interrupt:\n");
    for (int cpu = 0; cpu < cpu_count(); cpu++) write_text(STDERR_FILENO, cpu_register_text_of(cpu));
  }
  machine_request_quit();
}

void frontend_install_signal_handlers() {
  // SIGKILL cannot be caught on this host; the others end through the handlers.
  for (int s : {SIGABRT, SIGFPE, SIGILL, SIGSEGV, SIGQUIT}) std::signal(s, frontend_fatal_signal);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, frontend_end_signal);
}
