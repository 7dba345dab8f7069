// One whole run of a system for the end-to-end tests, the benchmarks and the
// sysrun tool: the program's own entry (frontend_main) on "orvo SYSTEM
// [IMAGE...] -rompath DIRS ...", in a temporary directory, headless and
// unthrottled, for a number of frames.
//
// Headless means: the display is an in-memory screen bitmap, no window; the
// sound goes to the audio kit's WAV device in the run's directory (no sound
// card), so the machine's sample rate stays and its streams mix as for a
// user; the start screens are answered, no settings are read or kept (unless
// keep_settings() asks for them); the ROM
// loader's "Press any key to continue" (a ROM whose CRC is not the listed
// one) is counted and answered; the keys and resets come from a script.
//
// The run keeps the last frame as RGB, the sound as 16-bit samples, the bytes
// of the watched ranges of the main CPU's address space at the last frame,
// and everything the program printed (the loader's messages).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "temp_dir.h"

// The visible part of a frame, RGB, 3 bytes a pixel, row after row.
struct RunFrame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // 0xRRGGBB of a pixel.
  uint32_t at(int x, int y) const;
  // zlib's CRC-32 of `rgb`.
  uint32_t crc32() const;
  bool write_png(const std::string& path) const;
  // Reads an 8-bit RGB (or converted) PNG; false when it cannot be read.
  static bool read_png(const std::string& path, RunFrame* frame);
};

// The captured sound: interleaved 16-bit samples as the WAV device wrote them.
struct RunSound {
  int rate = 0, channels = 0;
  std::vector<int16_t> samples;
  // The frequency of the tone over the last `seconds` (tone_meter.h), of
  // channel 0; 0 when there is less sound than that.
  double tone(double seconds = 1.0) const;
  bool write_wav(const std::string& path) const;
  // Reads a 16-bit PCM WAV file; false when it is not one.
  static bool read_wav(const std::string& path, RunSound* sound);
};

class SystemRun {
 public:
  // `system`: the short name as "orvo NAME" takes it.
  explicit SystemRun(std::string system);
  ~SystemRun();
  SystemRun(const SystemRun&) = delete;
  SystemRun& operator=(const SystemRun&) = delete;

  // What the run is given (before run()).
  SystemRun& image(const std::string& name);      // a name in the ROM path, or a path
  SystemRun& rompath(const std::string& dir);     // one more ROM search directory
  SystemRun& option(const std::string& word);     // more words for the command line
  // `key` (a key name of the platform's key list: "1", "UP", "LCTRL") goes
  // down once `frame` frames have run and up `frames` frames later: it is
  // held while frames frame + 1 to frame + frames run. An unknown name fails
  // the run.
  SystemRun& press(const std::string& key, int frame, int frames = 1);
  // The mouse moves by `dx`, `dy` (mickeys, right and down positive) once
  // `frame` frames have run; the machine takes the movement the next time it
  // asks its input host for the mouse's. `buttons` (bit 0 the first, bit 1
  // the second) are held from then on, until a later call changes them; -1
  // leaves them as they are. The buttons answer as those buttons of
  // joysticks 1 and 2.
  SystemRun& mouse(int frame, int dx, int dy, int buttons = -1);
  // The machine is reset once `frame` frames have run, as F3 resets it in
  // the program (the request the user interface makes): the frames after it
  // run the machine from its reset.
  SystemRun& reset(int frame);
  // The platform's raw code of a key name; -1 when there is no such key.
  static int key_code(const std::string& name);
  // Called at the end of every frame (1 for the first) while the machine is
  // running: peek() and the machine's own state may be read there.
  SystemRun& each_frame(std::function<void(int frame)> hook);
  // The bytes from `address` on are read at the last frame; the index for
  // watched().
  size_t watch(uint32_t address, int length);
  // The sound is played by `device` (an AUDIO_DEVICE_* number) instead of the
  // WAV device and is not captured; -1: mixed every frame and played nowhere.
  SystemRun& sound_device(int device);
  // The system's settings file is read and kept as a user's run keeps it (in
  // the run's directory, so that a second run() reads what the first saved).
  SystemRun& keep_settings() {
    keep_settings_ = true;
    return *this;
  }

  // The run as a user starts it, instead of the headless shortcuts: the
  // program's own display (a window is tried; under SDL's dummy driver there
  // is no picture and the run says so), its start screens (the notice, the
  // machine and image information, which pass by themselves without a
  // display) and its settings (orvo.cfg and CFG/SYSTEM.cfg in the run's
  // directory, read and written). The frames the start screens present are
  // kept (start_frames).
  SystemRun& as_user();
  // Keys typed on the start screens of an as_user run: key i (a key name, or
  // "" for none) is held while the user interface presents its start frame i
  // and answers it (the problem list's O and K, a key for each information
  // screen); nothing is held after the list.
  SystemRun& start_keys(std::vector<std::string> keys);

  // Runs `frames` frames; true when the program ran them all and exited 0.
  bool run(int frames);

  // What the run gave.
  int status() const { return status_; }
  int frames_run() const { return frames_run_; }
  int key_waits() const { return key_waits_; }  // the loader's "Press any key"
  const std::string& output() const { return output_; }  // what the program printed
  const RunFrame& frame() const { return frame_; }
  const RunSound& sound() const { return sound_; }
  // The frames the user interface presented before the machine's first (as_user).
  const std::vector<RunFrame>& start_frames() const { return start_frames_; }
  const std::vector<uint8_t>& watched(size_t index) const { return watches_[index].bytes; }
  // The run's temporary directory, the current directory while it runs (the
  // program's own files land there), and its "roms" directory, which comes
  // first in the ROM path: tests write their own ROMs and images into it.
  const TempDir& dir() const { return dir_; }
  std::string rom_dir() const { return dir_ / "roms"; }

  // A byte of the main CPU's address space, read through its bus; only while
  // the machine runs (in each_frame).
  static int peek(uint32_t address);

 private:
  struct Press {
    std::string key;
    int raw = -1, from = 0, to = 0;
  };
  struct Move {
    int frame = 0, dx = 0, dy = 0, buttons = -1;
  };
  struct Watch {
    uint32_t address = 0;
    int length = 0;
    std::vector<uint8_t> bytes;
  };
  void hold_keys();
  void hold_start_key();
  void end_of_frame();
  void capture_frame();
  std::vector<std::string> words() const;

  std::string system_;
  std::vector<std::string> images_, rompaths_, options_;
  std::vector<Press> presses_;
  std::vector<Move> moves_;
  std::vector<int> resets_;
  std::vector<Watch> watches_;
  std::function<void(int)> hook_;
  int sound_device_;
  bool as_user_ = false;
  bool keep_settings_ = false;
  std::vector<RunFrame> start_frames_;
  std::vector<std::string> start_keys_;
  size_t start_presents_ = 0;
  int frames_ = 0, frames_run_ = 0, status_ = -1, key_waits_ = 0;
  std::string output_;
  RunFrame frame_;
  RunSound sound_;
  TempDir dir_;

};

// A Machine->screen's visible part (a vector display's whole bitmap) through
// the palette's pens as RGB (the frame capture; also for tests that run a
// window of their own).
RunFrame screen_frame();
