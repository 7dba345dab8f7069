// sysrun: one headless run of a system from the command line, through the
// system harness, for looking at a system's output and for the tests.
//
//   sysrun SYSTEM [IMAGE]... [--frames N] [--rompath DIR] [--png FILE]
//          [--wav FILE] [--peek ADDR:LEN]... [--press FRAME:KEY[:FRAMES]]...
//          [--mouse FRAME:DX:DY[:BUTTONS]]... [--reset FRAME]... [--hostfloppya FILE]
//
// prints "frames N", "frame crc32 XXXXXXXX" (the last frame's RGB) and one
// "peek ADDR: bb bb ..." line per peek (the main CPU's address space, hex).
// Without --rompath the ROMs are searched where orvo looks (. and ROMS); the
// images go to the system in their order, and one given as a path also has
// its own directory searched; --hostfloppya gives host floppy unit 0 (the
// "fd0.dsk" of the floppy controllers) a virtual drive file; --reset resets the
// machine once FRAME frames have run, as F3 does in the program. A run that fails
// prints what the program said and exits 1; a bad command line exits 2.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/system_run.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: sysrun SYSTEM [IMAGE]... [--frames N] [--rompath DIR] [--png FILE] [--wav FILE]\n"
               "              [--peek ADDR:LEN]... [--press FRAME:KEY[:FRAMES]]... [--mouse FRAME:DX:DY[:BUTTONS]]...\n"
               "              [--reset FRAME]... [--hostfloppya FILE]\n");
  return 2;
}

// A whole number in `base`; false when `text` is not one.
bool number(const std::string& text, int base, long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtol(text.c_str(), &end, base);
  return *end == '\0' && *value >= 0;
}

// A whole number that may be negative.
bool signed_number(const std::string& text, long* value) {
  if (text.starts_with("-")) {
    if (!number(text.substr(1), 10, value)) return false;
    *value = -*value;
    return true;
  }
  return number(text, 10, value);
}

bool hex_address(std::string text, long* value) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = text.substr(2);
  return number(text, 16, value);
}

struct Peek {
  long address = 0, length = 0;
  size_t watch = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0].starts_with("-")) return usage();
  SystemRun run(args[0]);
  long frames = 60;
  std::string png, wav;
  std::vector<std::string> images;
  std::vector<std::string> rompaths;
  std::vector<Peek> peeks;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!a.starts_with("--")) {
      images.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) return usage();
    const std::string v = args[++i];
    if (a == "--frames") {
      if (!number(v, 10, &frames) || frames < 1) return usage();
    } else if (a == "--rompath") {
      rompaths.push_back(v);
    } else if (a == "--png") {
      png = v;
    } else if (a == "--wav") {
      wav = v;
    } else if (a == "--peek") {
      const size_t colon = v.find(':');
      Peek p;
      if (colon == std::string::npos || !hex_address(v.substr(0, colon), &p.address) ||
          !number(v.substr(colon + 1), 10, &p.length) || p.length < 1)
        return usage();
      peeks.push_back(p);
    } else if (a == "--reset") {
      long at = 0;
      if (!number(v, 10, &at) || at < 1) return usage();
      run.reset(int(at));
    } else if (a == "--hostfloppya") {
      run.option("-hostfloppya").option(v);
    } else if (a == "--press") {
      // FRAME:KEY[:FRAMES]; the key may be ":" itself.
      const size_t first = v.find(':'), last = v.rfind(':');
      long at = 0, held = 1;
      if (first == std::string::npos || !number(v.substr(0, first), 10, &at)) return usage();
      std::string key = v.substr(first + 1);
      if (last > first && number(v.substr(last + 1), 10, &held)) key = v.substr(first + 1, last - first - 1);
      if (held < 1) return usage();
      if (SystemRun::key_code(key) < 0) {
        std::fprintf(stderr, "sysrun: no key is named \"%s\"\n", key.c_str());
        return usage();
      }
      run.press(key, int(at), int(held));
    } else if (a == "--mouse") {
      // FRAME:DX:DY[:BUTTONS], the movement in mickeys, the buttons held from
      // then on (bit 0 the first, bit 1 the second).
      const size_t first = v.find(':'), second = v.find(':', first + 1), third = v.find(':', second + 1);
      long at = 0, dx = 0, dy = 0, buttons = -1;
      if (second == std::string::npos || !number(v.substr(0, first), 10, &at) ||
          !signed_number(v.substr(first + 1, second - first - 1), &dx) ||
          !signed_number(v.substr(second + 1, third - second - 1), &dy) || std::labs(dx) > 0xffff ||
          std::labs(dy) > 0xffff)
        return usage();
      if (third != std::string::npos && (!number(v.substr(third + 1), 10, &buttons) || buttons > 3)) return usage();
      run.mouse(int(at), int(dx), int(dy), int(buttons));
    } else {
      return usage();
    }
  }

  if (rompaths.empty()) rompaths = {".", "ROMS"};
  for (const std::string& d : rompaths) run.rompath(d);
  for (const std::string& image : images) {
    const std::filesystem::path dir = std::filesystem::path(image).parent_path();
    if (!dir.empty()) run.rompath(dir.string());
    run.image(image);
  }
  for (Peek& p : peeks) p.watch = run.watch(uint32_t(p.address), int(p.length));

  if (!run.run(int(frames))) {
    std::fputs(run.output().c_str(), stderr);
    std::fprintf(stderr, "sysrun: %s did not run (status %d after %d frames)\n", args[0].c_str(), run.status(),
                 run.frames_run());
    return 1;
  }
  std::printf("frames %d\n", run.frames_run());
  std::printf("frame crc32 %08X\n", run.frame().crc32());
  for (const Peek& p : peeks) {
    std::printf("peek %04lx:", p.address);
    for (uint8_t b : run.watched(p.watch)) std::printf(" %02x", b);
    std::printf("\n");
  }
  int status = 0;
  if (!png.empty() && !run.frame().write_png(png)) {
    std::fprintf(stderr, "sysrun: cannot write %s\n", png.c_str());
    status = 1;
  }
  if (!wav.empty() && !run.sound().write_wav(wav)) {
    std::fprintf(stderr, "sysrun: cannot write %s\n", wav.c_str());
    status = 1;
  }
  return status;
}
