// Runs ORVO's own test cartridge on the Master System or Game Gear headless:
// the image loader, the memory and port maps, the Z80, the core's main loop
// with its timers and frame interrupts, the lifecycle's frame output (sound
// update, draw hook into an in-memory screen), the VDP and the SN76496, with
// a scripted pad; nothing is presented. The test binary gets the assembled
// cartridges' directory as SMS_CART_DIR.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/driver.h"
#include "harness/frame_check.h"
#include "harness/held_keys.h"
#include "harness/tone_meter.h"

class CartRun {
 public:
  // Loads `cart` (a file name in SMS_CART_DIR) for `driver` and starts video
  // and sound; ok() tells whether that worked.
  CartRun(const SystemDriver& driver, const char* cart);
  ~CartRun();
  bool ok() const { return ok_; }
  // Runs the machine from reset for `frames` frames; `each_frame(n)` is called
  // in the vertical blank of frame n (0-based) and may change the held keys;
  // the run ends in the last frame's vertical blank.
  void run(int frames, std::function<void(int)> each_frame = {});
  // The visible picture as RGB bytes, from the VDP's line bitmap (colour
  // numbers) and its colour RAM.
  std::vector<uint8_t> picture(int* width, int* height) const;
  // One second of the SN76496's output as it stands.
  std::vector<int> tone(int rate);

  HeldKeys host;

 private:
  bool ok_ = false;
  MachineInstance saved_;
};

// The visible part of the screen bitmap as RGB bytes, through the pens of the
// 32 colours (the program's own display path).
std::vector<uint8_t> screen_picture();
