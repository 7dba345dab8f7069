// The command-line words after the system name that are not options name the
// images to load; a word may also be an alias from the system's own section
// of orvo.cfg that stands for several names.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/text_fields.h"
#include "core/version.h"

namespace {

// Lets image_add_name run the same steps for each kind of image. `names` and `count` point into
// run_options, so writing through them changes the global options.
struct ImageList {
  std::string* names;
  int* count;
  int max;
  const char* using_text;
  const char* full_text;
};

// The extension after the last dot decides, in any letter case: "GAME.DSK" is a floppy, "a.b.img"
// a hard disk. A name without a dot, or with another ending, counts as a ROM image; so does
// "dir.dsk/game", whose last dot starts ".dsk/game".
ImageList list_for(const char* name) {
  RunOptions& o = run_options;
  const char* dot = std::strrchr(name, '.');
  if (dot && (strcasecmp(dot, ".dsk") == 0 || strcasecmp(dot, ".atr") == 0 || strcasecmp(dot, ".xfd") == 0))
    return {o.floppy_names, &o.floppy_count, IMAGE_FLOPPY_MAX, "Using floppy image #%d %s\n",
            "Too many floppy names specified!\n"};
  if (dot && strcasecmp(dot, ".img") == 0)
    return {o.hard_disk_names, &o.hard_disk_count, IMAGE_HARD_DISK_MAX, "Using hard disk image #%d %s\n",
            "Too many hard disk image names specified!\n"};
  return {o.rom_names, &o.rom_count, IMAGE_ROM_MAX, "Using ROM image #%d %s\n",
          "Too many ROM image names specified!\n"};
}

// An alias value comes from a file, not from the user's typing: it may name
// files below the search directories but not climb out of them.
bool alias_entry_allowed(const std::string& entry) {
  if (entry.empty() || entry[0] == '/' || entry[0] == '\\') return false;
  // Whole steps are compared, so "a/../b" is refused while "a..b" passes.
  return for_each_field(entry, "/\\", [](std::string_view step) { return step != ".."; });
}

}  // namespace

// Returns 0 when the name was added and 1 when it was refused; a refused name leaves the list and
// its count as they were.
int image_add_name(const char* name) {
  if (std::strlen(name) >= FILEIO_MAX_NAME) {
    std::fprintf(stderr, "Image name of %zu bytes refused (the limit is %zu)\n", std::strlen(name),
                 FILEIO_MAX_NAME - 1);
    return 1;
  }
  ImageList list = list_for(name);
  if (*list.count >= list.max) {
    std::printf("%s", list.full_text);
    return 1;
  }
  list.names[*list.count] = name;
  // Raised before the log line, so the first image is reported as #1.
  ++*list.count;
  fileio_note_user_image(name);
  logerror(list.using_text, *list.count, name);
  return 0;
}

// Returns 1 at the first name that is refused; the names added before it stay in their lists.
int image_collect_names(int argc, char** argv, const char* system_name, int system_word_index) {
  fileio_forget_user_images();
  for (int i = system_word_index + 1; i < argc; i++) {
    const char* word = argv[i];
    if (word[0] == '-') {
      // Skips the option's value, which would otherwise be taken for an image name.
      if (config_option_takes_value(word)) i++;
      continue;
    }
    std::string alias = osd_lookup_image_alias(system_name, word);
    if (alias.empty()) {
      logerror("NOTE: No alias found\n");
      if (image_add_name(word)) return 1;
      continue;
    }
    logerror("Using alias %s (%s) for driver %s\n", word, alias.c_str(), system_name);
    // One alias can fill several lists, since each entry is sorted by its own extension. Empty
    // entries are passed over: "a.dsk,,b.img" adds one floppy and one hard disk.
    const bool complete = for_each_field(alias, ",", [&](std::string_view field) {
      const std::string entry(field);
      if (entry.empty()) return true;
      if (!alias_entry_allowed(entry)) {
        std::fprintf(stderr, "Alias %s: image name '%s' refused\n", word, entry.c_str());
        return false;
      }
      return image_add_name(entry.c_str()) == 0;
    });
    if (!complete) return 1;
  }
  return 0;
}

void machine_print_disclaimer() {
  std::printf(
      "ORVO is strictly a no-profit project. It reproduces home computer and\n"
      "console systems. The images of their ROMs, cartridges, discs and cassettes\n"
      "are copyrighted works: use them only if you own the originals.\n");
}

void machine_print_usage() {
  std::printf("ORVO v%s - home computer and console emulator\n", orvo_version_text);
  machine_print_disclaimer();
  std::printf(
      "\nUsage:  ORVO machine [image] [options]\n"
      "        ORVO -list       for a brief list of supported systems\n"
      "        ORVO -listfull   for a full list of supported systems\n"
      "See orvo.txt for a complete list of options.\n");
}
