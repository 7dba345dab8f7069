// A fixture driver list for the front-end tests: a parent and two clones (one
// broken), a tall system with samples whose description starts with "The",
// and a system without ROMs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/driver.h"

namespace fixture {

inline constexpr uint32_t kColecoSize = 0x2000;
extern const uint32_t kColecoCrc;  // of kColecoSize bytes of 0x5a
inline constexpr uint32_t kSharedCrc = 0x11223344;

extern const SystemDriver coleco, colecoa, colecob, thing, blank;
extern const SystemDriver* const list[];

// Runs frontend_run_command on the words (the program name is added) on
// `systems` and returns its result; the standard output goes to *out, the
// standard error to *err (when given).
int run_command(const std::vector<std::string>& words, std::string* out, std::string* err = nullptr,
                const SystemDriver* const* systems = list);

// CRC-32 of `size` bytes of `fill`.
uint32_t crc_of(size_t size, uint8_t fill);

}  // namespace fixture
