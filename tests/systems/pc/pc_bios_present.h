// The PC/XT runs boot GLaBIOS from the shared test data, read in place
// through the link "pc/pcxt.rom" of the test ROM directory; without that
// material they are skipped, as the other tests against public data are.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

inline bool glabios_present() { return std::filesystem::exists(PC_ROM_DIR "/pc/pcxt.rom"); }

#define SKIP_WITHOUT_GLABIOS() \
  if (!glabios_present()) GTEST_SKIP() << "GLaBIOS is not in the shared test data"
