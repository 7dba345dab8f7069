// The seedable pseudo-random sequence of emulated noise and flicker: the
// classic runtime-library generator (x = x x 1103515245 + 12345, 15 bits out
// of each step), so that a test can seed it and repeat a run exactly. Each
// user keeps its own sequence.
#pragma once
#include <cstdint>

struct RandomSequence {
  uint32_t state = 1;

  void seed(uint32_t s) { state = s; }
  // 0 to 0x7fff.
  int next() {
    state = state * 1103515245u + 12345u;
    return int((state >> 16) & 0x7fff);
  }
};
