/*
 * Runs a system through the program's own frontend_main and keeps what came of it: the last frame,
 * the sound, the printed text and the watched memory. The setters only record a script; run()
 * turns it into command words, replaces machine services with its own hooks, and puts the global
 * state back to defaults afterwards. Once a frame the user-interface hook calls end_of_frame(),
 * which sets the next frame's keys and, at the last frame, takes the picture and the memory while
 * the machine still exists. The hooks capture nothing and find their run through `current`, so one
 * run can be active at a time.
 */
#include "harness/system_run.h"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "core/bitmap.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/romload.h"
#include "harness/key_host.h"
#include "harness/tone_meter.h"
#include "machine/machine.h"
#include "platform/audio_kit.h"
#include "platform/display.h"
#include "platform/frontend.h"
#include "platform/present.h"
#include "platform/sdl_window.h"
#include "platform/sound_output.h"
#include "ui/ui.h"
#include "video/palette.h"

// --- frames ---

uint32_t RunFrame::at(int x, int y) const {
  // Three bytes a pixel, row by row: in a frame 256 wide, (2, 1) starts at byte (256 + 2) * 3 =
  // 774. The coordinates are not checked and must lie inside the frame.
  const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
  return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
}

// The leading :: picks zlib's function; the plain name would find this member.
uint32_t RunFrame::crc32() const { return uint32_t(::crc32(0, rgb.data(), uInt(rgb.size()))); }

bool RunFrame::write_png(const std::string& path) const {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are packed without gaps.
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

bool RunFrame::read_png(const std::string& path, RunFrame* frame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set between the two read calls, this makes libpng convert whatever the file holds to 8-bit
  // RGB. PNG_IMAGE_SIZE below depends on it too.
  image.format = PNG_FORMAT_RGB;
  frame->width = int(image.width);
  frame->height = int(image.height);
  frame->rgb.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, frame->rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// Builds a table from pen to RGB and looks up each pixel of the machine's screen in it. Without a
// screen or a machine setup the frame comes back empty.
RunFrame screen_frame() {
  RunFrame f;
  const PixelBitmap* s = Machine->screen;
  if (!s || !Machine->setup) return f;
  // Lower colour numbers win where two share a pen.
  std::map<int, uint32_t> rgb_of_pen;
  // Counting down does this: the assignment overwrites, so the lowest colour number is the last to
  // write a shared pen.
  for (int c = Machine->setup->color_count - 1; c >= 0; --c) {
    uint8_t r = 0, g = 0, b = 0;
    palette_get_color(c, &r, &g, &b);
    rgb_of_pen[Machine->pens ? Machine->pens[c] : c] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  }
  // The user interface's own pens (its text and boxes), black and white on
  // the display, where no colour of the machine took them.
  rgb_of_pen.emplace(ui_font_colortable[0], 0x000000);
  rgb_of_pen.emplace(ui_font_colortable[1], 0xffffff);
  // A vector display scales its whole visible area to the screen bitmap, so
  // the picture is the whole bitmap; a raster one shows its visible area.
  const PixelRect v = (Machine->setup->video_flags & VIDEO_IS_VECTOR)
                          ? PixelRect{0, s->width - 1, 0, s->height - 1}
                          : Machine->setup->visible_rect;
  // Both bounds are inclusive, hence the + 1: 0 to 255 is 256 pixels.
  f.width = v.max_x - v.min_x + 1;
  f.height = v.max_y - v.min_y + 1;
  f.rgb.reserve(size_t(f.width) * size_t(f.height) * 3);
  for (int y = v.min_y; y <= v.max_y; ++y)
    for (int x = v.min_x; x <= v.max_x; ++x) {
      const auto it = rgb_of_pen.find(s->depth == 16 ? s->row16(y)[x] : s->row8(y)[x]);
      // A pen that no colour maps to comes out black.
      const uint32_t p = it == rgb_of_pen.end() ? 0 : it->second;
      f.rgb.insert(f.rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    }
  return f;
}

// --- sound ---

double RunSound::tone(double seconds) const {
  // Measures the first channel over the last `seconds` of the recording, and gives 0 when the
  // recording is shorter than that. With one second recorded at 44100 and 0.5 asked for, it takes
  // frames 22050 to 44099.
  if (channels < 1) return 0;
  const size_t n = size_t(seconds * rate);
  const size_t frames = samples.size() / size_t(channels);
  if (n < 2 || frames < n) return 0;
  std::vector<int16_t> mono(n);
  for (size_t i = 0; i < n; ++i) mono[i] = samples[(frames - n + i) * size_t(channels)];
  return tone_frequency(mono, rate);
}

namespace {

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
}
// Reads a little-endian number of up to four bytes, starting from its highest byte. The caller
// must make sure that the bytes lie within `b`.
uint32_t get(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
  return v;
}

}  // namespace

// Its format and data chunks.
bool RunSound::read_wav(const std::string& path, RunSound* sound) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as an empty string and is turned away here as well.
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
  bool format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    // A declared size beyond the end of the file is cut to the bytes that are left. The loop
    // condition keeps the subtraction from wrapping below zero.
    const size_t size = std::min<size_t>(get(b, at + 4, 4), b.size() - at - 8);
    if (id == "fmt " && size >= 16) {
      // The chunk's fields start at `at + 8`: channels 2 bytes in, rate 4, bits per sample 14.
      sound->channels = int(get(b, at + 10, 2));
      sound->rate = int(get(b, at + 12, 4));
      format = get(b, at + 22, 2) == 16;
    } else if (id == "data" && format) {
      // Reached only after a 16-bit format chunk; for other widths the data is passed over and the
      // result is false. An odd last byte is dropped.
      sound->samples.resize(size / 2);
      for (size_t i = 0; i < sound->samples.size(); ++i) sound->samples[i] = int16_t(get(b, at + 8 + 2 * i, 2));
      return true;
    }
    // Chunks start at even offsets, so a chunk of 3 bytes moves on by 8 + 3 + 1 = 12.
    at += 8 + size + (size & 1);
  }
  return false;
}

bool RunSound::write_wav(const std::string& path) const {
  const uint32_t bytes = uint32_t(samples.size() * 2);
  const int ch = channels > 0 ? channels : 1;
  std::string h = "RIFF";
  // The 36 are "WAVE" (4), the whole format chunk (24) and the data chunk's header (8); 100
  // samples give 236.
  put32(h, 36 + bytes);
  h += "WAVEfmt ";
  put32(h, 16);
  // Two 16-bit fields in one call, the first in the low half: stereo gives 0x00020001, written as
  // 01 00 02 00.
  put32(h, 1 | uint32_t(ch) << 16);                     // PCM, channels
  put32(h, uint32_t(rate));
  put32(h, uint32_t(rate * ch * 2));                    // bytes a second
  put32(h, uint32_t(ch * 2) | 16u << 16);               // block align, bits
  h += "data";
  put32(h, bytes);
  for (int16_t s : samples) h += {char(s & 0xff), char(uint16_t(s) >> 8)};
  std::ofstream out(path, std::ios::binary);
  out << h;
  return bool(out);
}

// --- the run ---

namespace {

// The run that the hooks and peek() work on; null outside run().
SystemRun* current = nullptr;
HeldKeyHost keys;  // the script's keys

// Sends the program's standard output and error into a file while it lives.
class OutputCapture {
 public:
  // Flushing first keeps text printed earlier out of the file. Redirecting the descriptors, not
  // the streams, also catches output that bypasses stdio.
  OutputCapture() : file_(std::tmpfile()) {
    std::fflush(stdout);
    std::fflush(stderr);
    saved_out_ = dup(STDOUT_FILENO);
    saved_err_ = dup(STDERR_FILENO);
    if (file_) {
      dup2(fileno(file_), STDOUT_FILENO);
      dup2(fileno(file_), STDERR_FILENO);
    }
  }
  // Call it once: it puts the saved descriptors back and closes them. The flush must come before
  // that, or buffered text would go to the real output.
  std::string finish() {
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved_out_, STDOUT_FILENO);
    dup2(saved_err_, STDERR_FILENO);
    close(saved_out_);
    close(saved_err_);
    std::string text;
    if (!file_) return text;
    std::rewind(file_);
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) text.append(buf, n);
    std::fclose(file_);
    return text;
  }

 private:
  FILE* file_;
  int saved_out_ = -1, saved_err_ = -1;
};

// Resolved when the setter is called, against the caller's directory, because run() works in
// another one.
std::string absolute(const std::string& path) { return std::filesystem::absolute(path).lexically_normal().string(); }

}  // namespace

SystemRun::SystemRun(std::string system) : system_(std::move(system)), sound_device_(AUDIO_DEVICE_WAV) {
  dir_.mkdir("roms");
}

SystemRun::~SystemRun() {
  if (current == this) current = nullptr;
}

SystemRun& SystemRun::image(const std::string& name) {
  // A path stands on its own (the run changes directory); a plain name is
  // looked up in the ROM path.
  images_.push_back(name.find('/') == std::string::npos ? name : absolute(name));
  return *this;
}

SystemRun& SystemRun::rompath(const std::string& dir) {
  rompaths_.push_back(absolute(dir));
  return *this;
}

SystemRun& SystemRun::option(const std::string& word) {
  options_.push_back(word);
  return *this;
}

// Gives -1 for an unknown name; press() stores that, and run() then refuses to start.
int SystemRun::key_code(const std::string& name) {
  for (const KeyCodeRow* r = osd_key_code_table(); r->name; ++r)
    if (name == r->name) return r->code;
  return -1;
}

SystemRun& SystemRun::press(const std::string& key, int frame, int frames) {
  // The end is exclusive: a press at frame 10 for 3 frames is held while 10, 11 and 12 frames have
  // run.
  presses_.push_back({key, key_code(key), frame, frame + frames});
  return *this;
}

SystemRun& SystemRun::mouse(int frame, int dx, int dy, int buttons) {
  moves_.push_back({frame, dx, dy, buttons});
  return *this;
}

SystemRun& SystemRun::reset(int frame) {
  resets_.push_back(frame);
  return *this;
}

SystemRun& SystemRun::each_frame(std::function<void(int)> hook) {
  hook_ = std::move(hook);
  return *this;
}

size_t SystemRun::watch(uint32_t address, int length) {
  watches_.push_back({address, length, {}});
  return watches_.size() - 1;
}

SystemRun& SystemRun::as_user() {
  as_user_ = true;
  return *this;
}

SystemRun& SystemRun::sound_device(int device) {
  sound_device_ = device;
  return *this;
}

// Reads one byte as the first CPU sees it, or gives -1 outside a run or when that CPU has no bus
// read. The read must stand between cpu_enter and cpu_leave, which takes back the value that
// cpu_enter returned.
int SystemRun::peek(uint32_t address) {
  const CpuCore* core = cpu_core_of(0);
  if (!current || !core || !core->bus_read) return -1;
  const int previous = cpu_enter(0);
  const int value = core->bus_read(int(address)) & 0xff;
  cpu_leave(0, previous);
  return value;
}

// The run's own ROM directory is searched before the added ones, and the caller's options come
// after the harness's words.
std::vector<std::string> SystemRun::words() const {
  std::vector<std::string> w = {"orvo", system_};
  w.insert(w.end(), images_.begin(), images_.end());
  std::string path = rom_dir();
  for (const std::string& d : rompaths_) path += ";" + d;
  w.insert(w.end(), {"-rompath", path, "-frameskip", "0", "-samplerate", "44100", "-samplebits", "16"});
  if (!as_user_) w.push_back("-ignorecfg");
  if (sound_device_ >= 0) w.insert(w.end(), {"-soundcard", std::to_string(sound_device_)});
  w.insert(w.end(), options_.begin(), options_.end());
  return w;
}

// The keys held while the next frame runs, and the mouse's movement from
// this frame on.
void SystemRun::hold_keys() {
  keys.held.clear();
  for (const Press& p : presses_)
    if (p.from <= frames_run_ && frames_run_ < p.to) keys.held.insert(p.raw);
  for (const Move& m : moves_)
    if (m.frame == frames_run_) {
      // Movement adds to what the machine has not yet taken, while buttons replace the old state
      // unless they are negative.
      keys.mouse_dx += m.dx;
      keys.mouse_dy += m.dy;
      if (m.buttons >= 0) keys.mouse_buttons = m.buttons;
    }
}

SystemRun& SystemRun::start_keys(std::vector<std::string> keys) {
  start_keys_ = std::move(keys);
  return *this;
}

// The nth screen shown gets the nth name of the list; an empty name, or the end of the list, holds
// no key.
void SystemRun::hold_start_key() {
  keys.held.clear();
  const size_t i = start_presents_++;
  if (i < start_keys_.size() && !start_keys_[i].empty()) keys.held.insert(key_code(start_keys_[i]));
}

void SystemRun::end_of_frame() {
  const int n = ++frames_run_;
  hold_keys();
  // The harness has taken the user interface's frame hook, where F3 would
  // ask for the reset: ask for it here, at the same point of the frame.
  for (int frame : resets_)
    if (frame == n) ui_platform.request_reset();
  // Frames count from 1 here. At the last one the hook still runs before the picture and the
  // watches are taken.
  if (hook_) hook_(n);
  if (n < frames_) return;
  frame_ = screen_frame();
  for (Watch& w : watches_) {
    w.bytes.clear();
    // A peek that fails with -1 is stored as 0xff.
    for (int i = 0; i < w.length; ++i) w.bytes.push_back(uint8_t(peek(w.address + uint32_t(i))));
  }
}

// Earlier results are cleared first, so one object can run its script again. True needs both exit
// status 0 and the full number of frames.
bool SystemRun::run(int frames) {
  frames_ = frames;
  frames_run_ = 0;
  key_waits_ = 0;
  frame_ = RunFrame{};
  sound_ = RunSound{};
  start_frames_.clear();
  start_presents_ = 0;
  output_.clear();
  for (const Press& p : presses_)
    if (p.raw < 0) output_ += "no key is named \"" + p.key + "\"\n";
  // Leaving here is harmless because no global state has been touched yet.
  if (!output_.empty()) {
    status_ = -1;
    return false;
  }
  current = this;
  keys.mouse_dx = keys.mouse_dy = keys.mouse_buttons = 0;
  // end_of_frame() sets keys only for the frame after it, so those of the first frame are set
  // here.
  hold_keys();

  const LoaderKeys saved_keys = loader_keys;
  // Answering at once keeps a loader message from blocking the run; the count records that it
  // appeared.
  loader_keys.wait_code = [] {
    if (current) ++current->key_waits_;
    return 0;
  };
  input_set_host(&keys);
  MachineServices& s = machine_services;
  machine_services_reset();
  if (sound_device_ >= 0) {
    s.open_devices = [] { return sound_open_output(); };
    s.close_devices = [] { sound_close_output(); };
  } else {
    s.open_devices = [] { return 0; };
    s.close_devices = [] {};
  }
  if (as_user_) {
    // The program's own display, start screens and settings; only the speed
    // limit is off. The user interface's frames before the machine's first
    // are the start screens.
    s.open_devices = [] {
      sdl_window_enable(true);
      return current && current->sound_device_ >= 0 ? sound_open_output() : 0;
    };
    s.close_devices = [] {
      sdl_window_enable(false);
      if (current && current->sound_device_ >= 0) sound_close_output();
    };
    s.present_frame = [] {
      present.throttle = 0;
      osd_present_frame();
    };
    ui_platform.present_frame = [] {
      present.throttle = 0;
      if (current && current->frames_run_ == 0 && current->start_frames_.size() < 64)
        current->start_frames_.push_back(screen_frame());
      osd_present_frame();
      // Set after the screen is shown, so the first key answers the first screen.
      if (current && current->frames_run_ == 0) current->hold_start_key();
    };
  } else {
    // The screen is a plain bitmap with no window behind it, which screen_frame() can read all the
    // same.
    s.open_display = [](int w, int h, int depth, int) { return osd_make_bitmap(w, h, depth); };
    s.release_display = [] { osd_discard_bitmap(Machine->screen); };
    s.present_frame = [] {
      present.throttle = 0;
      if (current && current->sound_device_ >= 0) sound_pump_output();
    };
    s.show_disclaimer = [] { return 0; };
    s.show_warnings = [] { return 0; };
  }
  if (!as_user_ && !keep_settings_) {
    s.load_settings = [] { return 0; };
    s.save_settings = [] {};
  }
  s.ui_frame_update = [] {
    // A result of 1 ends the machine, 0 lets it go on.
    if (!current) return 1;
    current->end_of_frame();
    return current->frames_run_ >= current->frames_ ? 1 : 0;
  };
  sdl_window_enable(false);

  const std::string wav = dir_ / "sound.wav";
  const char* old_wav = std::getenv(AUDIO_WAV_FILE_ENV);
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved_wav = old_wav ? old_wav : "";
  setenv(AUDIO_WAV_FILE_ENV, wav.c_str(), 1);
  {
    std::vector<std::string> w = words();
    std::vector<char*> argv;
    // These pointers lead into the strings of `w`, which must stay unchanged until frontend_main
    // returns.
    for (std::string& word : w) argv.push_back(word.data());
    argv.push_back(nullptr);
    ChangeDir cwd(dir_.path());
    OutputCapture capture;
    status_ = frontend_main(int(w.size()), argv.data());
    output_ = capture.finish();
  }
  if (old_wav)
    setenv(AUDIO_WAV_FILE_ENV, saved_wav.c_str(), 1);
  else
    unsetenv(AUDIO_WAV_FILE_ENV);

  input_set_host(nullptr);
  loader_keys = saved_keys;
  machine_services_reset();
  ui_platform_reset();
  // Options go back to their defaults, not to what they were before the run, so a caller's own
  // settings do not survive it.
  run_options = RunOptions{};
  platform_options = PlatformOptions{};
  fileio_reset();
  keys.held.clear();
  keys.mouse_dx = keys.mouse_dy = keys.mouse_buttons = 0;
  current = nullptr;
  // Read only now that the program has returned and its sound output is closed. A file that cannot
  // be read does not make the run fail.
  if (sound_device_ == AUDIO_DEVICE_WAV) RunSound::read_wav(wav, &sound_);
  return status_ == 0 && frames_run_ == frames_;
}
