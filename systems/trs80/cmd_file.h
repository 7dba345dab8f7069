// /CMD program files of the TRS-80 and the Colour Genie: a stream of
// records, each starting with a type byte:
//   0x01, 0x07  length n, address (low, high), n - 2 data bytes (n of 0, 1, 2
//               means 256, 257, 258): a load block
//   0x3C        count n, address, n data bytes, a checksum (ignored): a load
//               block in the cassette SYSTEM form
//   0x02        length byte (skipped), address: the transfer address
//   0x78        address: the transfer address (cassette SYSTEM form)
//   other       skipped
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/image_kind.h"

struct CmdRecordSink {
  // One data byte for `address` (never above 0xFFFF: bytes past it are dropped).
  std::function<void(int address, uint8_t value)> store;
  // A transfer record's two address bytes.
  std::function<void(uint8_t low, uint8_t high)> transfer;
  // The head of a load block: its data count and address (may be empty).
  std::function<void(int count, int address)> block;
};

// Walks the records of `length` bytes; a record cut short by the end of the
// file ends the walk (nothing is read past it).
void cmd_walk(const uint8_t* data, int length, const CmdRecordSink& sink);

// The first cartridge image of the run (opened as `kind`), up to 64 KB of
// it, handed to `load`: its result, 0 when no image is named, 1 when it
// cannot be opened (the file and the reason recorded for the core's "Image
// load failed."), 7 when the buffer cannot be had.
int cmd_load_image(int kind, int (*load)(const uint8_t* data, int length));

// The most of a /CMD file the loaders read.
inline constexpr int CMD_FILE_MAX = 0x10000;
// What is wrong with a program image whose first bytes (up to CMD_FILE_MAX)
// are `image`: "" when its walk finds a load block or a transfer record.
std::string cmd_image_problem(const ImageStart& image);
