// The PDP-1's test programs, as octal words (Debian has no PDP-1 assembler),
// and the "spacewar.bin" file made of them: 4,096 words of four bytes each,
// most significant first. Shared by the system's tests and its benchmark.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "harness/system_run.h"

namespace pdp1_fixture {

using Words = std::vector<std::pair<unsigned, uint32_t>>;  // address, word (octal)

// The own program: plots a fixed figure with DPY (only its first point while
// sense switch 6 is on), stores the control-box word and the sense-switch
// skips, reads the typewriter when program flag 1 says a key was struck,
// counts its passes and loops. Its results (low bytes at 0x100 = 0400):
//   0400 the control-box word (Fire 1 0x1, Thrust 1 0x2, Left 1 0x4, Right 1 0x8)
//   0401 its player-2 bits rotated down (Fire 2 0x1 ... Right 2 0x8)
//   0402-0407 sense switches 1-6, 1 when on
//   0410 the last typewriter code, 0411 the keys read
inline const Words figure_program = {
    {0004, 0600100},  //        jmp start
    // start: the figure, pairs of (y, x) from 0600 on
    {0100, 0700600},  // start, law 0600
    {0101, 0240430},  //        dac ptr
    {0102, 0710007},  //        law i 7         seven points
    {0103, 0640060},  //        szs 60          switch 6 off: all of them
    {0104, 0710001},  //        law i 1         switch 6 on: the first only
    {0105, 0240431},  //        dac cnt
    {0106, 0230430},  // point, lio i ptr       IO = y
    {0107, 0440430},  //        idx ptr
    {0110, 0210430},  //        lac i ptr       AC = x
    {0111, 0720007},  //        dpy
    {0112, 0440430},  //        idx ptr
    {0113, 0460431},  //        isp cnt
    {0114, 0600106},  //        jmp point
    // the control boxes
    {0115, 0720011},  //        iot 11          IO = the control-box word
    {0116, 0320400},  //        dio 0400
    {0117, 0200400},  //        lac 0400
    {0120, 0661017},  //        ral 4           player 2's bits 14-17 into 0-3
    {0121, 0020432},  //        and m17
    {0122, 0240401},  //        dac 0401
    // sense switches 1-6: 1 when on (SZS n skips while switch n is off)
    {0123, 0760200},  //        cla
    {0124, 0640010},  //        szs 10
    {0125, 0700001},  //        law 1
    {0126, 0240402},  //        dac 0402
    {0127, 0760200},  //        cla
    {0130, 0640020},  //        szs 20
    {0131, 0700001},  //        law 1
    {0132, 0240403},  //        dac 0403
    {0133, 0760200},  //        cla
    {0134, 0640030},  //        szs 30
    {0135, 0700001},  //        law 1
    {0136, 0240404},  //        dac 0404
    {0137, 0760200},  //        cla
    {0140, 0640040},  //        szs 40
    {0141, 0700001},  //        law 1
    {0142, 0240405},  //        dac 0405
    {0143, 0760200},  //        cla
    {0144, 0640050},  //        szs 50
    {0145, 0700001},  //        law 1
    {0146, 0240406},  //        dac 0406
    {0147, 0760200},  //        cla
    {0150, 0640060},  //        szs 60
    {0151, 0700001},  //        law 1
    {0152, 0240407},  //        dac 0407
    // the typewriter: flag 1 set at a frame's end when a key was struck
    {0153, 0640001},  //        szf 1           skip while flag 1 is 0
    {0154, 0600156},  //        jmp key
    {0155, 0600162},  //        jmp done
    {0156, 0720004},  // key,   tyi             IO = the key's code
    {0157, 0320410},  //        dio 0410
    {0160, 0440411},  //        idx 0411
    {0161, 0760001},  //        clf 1
    {0162, 0440433},  // done,  idx passes
    {0163, 0600100},  //        jmp start
    // data
    {0430, 0},        // ptr
    {0431, 0},        // cnt
    {0432, 017},      // m17
    {0433, 0},        // passes
    // the figure (y, x): pixels worked by hand from x' = (x + 0400000) * 512 / 0777777
    {0600, 0},       {0601, 0},        // (256, 255): the centre
    {0602, 0},       {0603, 0200000},  // (384, 255)
    {0604, 0200000}, {0605, 0},        // (256, 127)
    {0606, 0},       {0607, 0577777},  // (127, 255): -0200000
    {0610, 0577777}, {0611, 0},        // (256, 384)
    {0612, 0377776}, {0613, 0377776},  // (511, 0): the last drawn column and row
    {0614, 0},       {0615, 0377777},  // x = 512: dropped
};

// A program that does nothing but loop, for tests that plot themselves.
inline const Words idle_program = {
    {0004, 0600004},  // jmp .
};

// The whole memory image of a program.
inline std::vector<uint32_t> memory(const Words& words) {
  std::vector<uint32_t> m(4096, 0);
  for (auto [a, w] : words) m[a] = w;
  return m;
}

// The bytes of "spacewar.bin" for a memory image.
inline std::string image(const std::vector<uint32_t>& m) {
  std::string s;
  for (uint32_t w : m)
    for (int shift : {24, 16, 8, 0}) s += char((w >> shift) & 0xff);
  return s;
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Writes the program as `name` into the run's ROM directory.
inline void give(SystemRun& run, const Words& words, const std::string& name = "spacewar.bin") {
  write_file(std::filesystem::path(run.rom_dir()) / name, image(memory(words)));
}

}  // namespace pdp1_fixture
