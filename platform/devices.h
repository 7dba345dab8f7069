// The platform's device hooks of a run (sound output, then input devices) and
// the handler of fatal signals, which gives the terminal back before the
// program ends.
#pragma once

#include "core/host/devices.h"

// Installed for SIGABRT, SIGFPE, SIGILL, SIGSEGV, SIGTERM, SIGINT and SIGQUIT:
// closes the devices, restores the terminal, dumps every CPU's registers to
// the standard error stream on SIGINT, then ends the program the default way.
void frontend_fatal_signal(int signal_number);
void frontend_end_signal(int signal_number);
void frontend_install_signal_handlers();
