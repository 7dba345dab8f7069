// A whole Colecovision run for the end-to-end tests and the benchmark: the
// program's run of "orvo coleco <cartridge>" (program_run.h) with the ROM
// directory that the build assembled and the sound settings, for a number of
// frames. The last frame's picture and the cartridge's frame counter are kept.
#pragma once
#include <string>
#include <vector>

#include "harness/program_run.h"
#include "systems/coleco/coleco.h"

struct ColecoRunCapture {
  // Taken at the last frame, before the machine stops.
  std::vector<int> colours;  // 256 x 192 colour numbers (0 and 1 are both black; 1 is given)
  int frame_counter = -1;    // the cartridge's NMI count at 0x6000
};
inline ColecoRunCapture coleco_run;

class ColecoMachine : public ProgramRun {
 public:
  ColecoMachine() { coleco_run = ColecoRunCapture{}; }

  // The program's exit status after `frames` frames. `window`: the frames are
  // shown in a window. `soundcard`: the audio kit's device.
  int boot(const char* cartridge, int frames, bool window = false, int soundcard = AUDIO_DEVICE_WAV) {
    program_run.at_last_frame = [] {
      coleco_run.colours.assign(256 * 192, -1);
      for (int y = 0; y < 192; y++)
        for (int x = 0; x < 256; x++)
          coleco_run.colours[size_t(y) * 256 + x] = colour_of(Machine->screen->row8(y)[x]);
      coleco_run.frame_counter = coleco_ram ? coleco_ram[0] : -1;
    };
    std::vector<std::string> words = {"coleco", cartridge, "-rompath", ORVO_COLECO_ROMS, "-samplerate", "44100",
                                      "-samplebits", "16", "-frameskip", "0", "-soundcard", std::to_string(soundcard)};
    if (!cartridge[0]) words.erase(words.begin() + 1);
    return run(words, frames, window);
  }

  int colour_at(int x, int y) const { return coleco_run.colours[size_t(y) * 256 + x]; }

 private:
  static int colour_of(int pen) {
    for (int c = 1; c < 16; c++)
      if (Machine->pens[c] == pen) return c;
    return -1;
  }
};
