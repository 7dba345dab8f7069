/*
 * Checks every image name in two passes and stops at the first problem. The first pass gives each
 * non-empty name to a row of the driver's image table, using only the name, its list and its
 * position; the second opens each file and holds it to the rules of its row. The host's floppy
 * units come last, as names that stand for such a unit are passed over earlier. A failure is
 * recorded through refused() and travels up as 1.
 */
#include "machine/image_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/host/files.h"
#include "core/host/floppy.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/text_fields.h"

namespace {

// Borrows an array of run_options. `size` is the number of slots, not of names given: unused slots
// hold empty strings.
struct NameList {
  ImageList list;
  const std::string* names;
  int size;
};

// A system that declares no rows: each named image is only checked as a file.
constexpr ImageKind kAnyFile = {.list = IMAGE_LIST_ROM, .count = 1 << 30, .what = "image"};

// Goes by the first letter alone: "image" gives "an image", "48K snapshot" gives "a 48K snapshot".
// The test of `c` matters for an empty text, because strchr would find the terminating zero and
// count it as a vowel.
std::string with_article(const char* what) {
  const char c = char(std::tolower(static_cast<unsigned char>(what[0])));
  return (c && std::strchr("aeiou", c) ? "an " : "a ") + std::string(what);
}

// No extension list means any name will do; with a list, a name without an extension is refused.
// The callback returns false on a match to end the walk, hence the negation.
bool takes_extension(const char* extensions, const std::string& name) {
  if (!extensions) return true;
  const std::string e = image_extension(name);
  return !e.empty() && !for_each_field(extensions, " ", [&](std::string_view field) { return field != e; });
}

bool ends(const ImageKind& k) { return k.list == IMAGE_LIST_END; }

// The row that takes the name at `position` of `list`, or null.
const ImageKind* kind_for(const ImageKind* kinds, ImageList list, int position, const std::string& name) {
  // The first row that fits wins, so the order of the driver's table matters. `kinds` must not be
  // null and must have its end row.
  for (const ImageKind* k = kinds; !ends(*k); ++k)
    if (k->list == list && position < k->positions() && takes_extension(k->extensions, name)) return k;
  return nullptr;
}

// "48K snapshot; disk (up to 4)": what a system takes, for the reasons.
std::string what_it_takes(const ImageKind* kinds) {
  std::string text;
  for (const ImageKind* k = kinds; !ends(*k); ++k) {
    if (!text.empty()) text += "; ";
    text += k->what;
    if (k->count > 1) text += " (up to " + std::to_string(k->count) + ")";
  }
  return text.empty() ? "no image" : text;
}

// Why no row takes the name at `position` of `list`.
std::string not_taken(const SystemDriver* driver, ImageList list, int position) {
  // Two cases are told apart. If the list has rows but the position lies beyond all of them, there
  // is one image too many: with a single row of 2 positions, a name at position 2 ends here. If no
  // row has this list, or the position was fine and the extension was not, the name is not an
  // image the system takes.
  const ImageKind* kinds = driver->image_kinds;
  bool list_taken = false, position_taken = false;
  for (const ImageKind* k = kinds; !ends(*k); ++k) {
    if (k->list != list) continue;
    list_taken = true;
    position_taken |= position < k->positions();
  }
  const std::string takes = " (it takes: " + what_it_takes(kinds) + ")";
  if (list_taken && !position_taken) return std::string("one image more than the ") + driver->name + " takes" + takes;
  return std::string("not an image the ") + driver->name + " takes" + takes;
}

// A mark of printable characters is quoted; a single unprintable byte turns the whole mark to hex,
// so bytes 1F 8B read 1F 8B without quotes.
std::string mark_text(const ImageMark& m) {
  bool printable = true;
  for (int i = 0; i < m.length; ++i) printable &= std::isprint(static_cast<unsigned char>(m.bytes[i])) != 0;
  std::string text;
  if (printable) {
    text.assign(1, '"').append(m.bytes, m.length).push_back('"');
  } else {
    for (int i = 0; i < m.length; ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%s%02X", i ? " " : "", static_cast<unsigned char>(m.bytes[i]));
      text += hex;
    }
  }
  return m.offset ? text + " at offset " + std::to_string(m.offset) : text;
}

// "no "KIM1" at its start", "no "ATARI7800" at offset 1".
std::string marks_missing(const ImageMark (&marks)[2]) {
  std::string text;
  bool at_start = true;
  for (const ImageMark& m : marks) {
    if (!m.length) continue;
    text += (text.empty() ? "no " : " or ") + mark_text(m);
    at_start &= m.offset == 0;
  }
  // Said once for all marks, and only if each used one is at offset 0; mark_text has already added
  // any other offset.
  return at_start ? text + " at its start" : text;
}

// `count` is the number of bytes read from the front of the file, not its length. The bound comes
// first so that memcmp stays inside them; a mark reaching past them counts as missing.
bool mark_found(const ImageMark& m, const ImageStart& image) {
  return size_t(m.offset) + m.length <= image.count && std::memcmp(image.bytes + m.offset, m.bytes, m.length) == 0;
}

// Reads far enough for the kind's own need and for the end of each mark: 9 bytes at offset 1 need
// a head of 10. With less, mark_found would miss a mark that is there.
size_t head_wanted(const ImageKind& k) {
  size_t n = k.head;
  for (const ImageMark& m : k.marks) n = std::max<size_t>(n, size_t(m.offset) + m.length);
  return n;
}

// The host unit a floppy name stands for (as the drives take "fd0.dsk" and
// "fd1.dsk") when the system reaches host units and the unit is configured;
// else -1.
int host_unit_named(const SystemDriver* driver, const std::string& name) {
  // Stays 0 when the table is null or has no host-floppy row, so that no unit number can pass the
  // test below.
  int units = 0;
  for (const ImageKind* k = driver->image_kinds; k && !ends(*k); ++k)
    if (k->list == IMAGE_LIST_HOST_FLOPPY) units = std::max(units, k->count);
  const int unit = osd_pcfloppy_unit_named(name);
  return unit >= 0 && unit < units && osd_pcfloppy_unit_configured(unit) ? unit : -1;
}

// Returns 1 so that callers can record the problem and fail in one statement.
int refused(const std::string& file, const std::string& reason) {
  image_problem_set(file, reason);
  return 1;
}

// One named image, opened as the driver opens one of `kind`.
int check_image(const SystemDriver* driver, const ImageKind& kind, const std::string& name, int position) {
  const int file_kind = kind.update ? FILEKIND_IMAGE_UPDATE : FILEKIND_IMAGE_READ;
  const size_t head = head_wanted(kind);
  ImageProbe probe = osd_image_probe(driver->name, name.c_str(), file_kind, kind.write, kind.max_length, head);
  // A clone may find its image under its parent's name. If that fails too, `probe` keeps the first
  // problem, so the reason told concerns the system the user chose.
  if (!probe.problem.empty() && kind.parent_folder && driver->cloneof) {
    ImageProbe parent =
        osd_image_probe(driver->cloneof->name, name.c_str(), file_kind, kind.write, kind.max_length, head);
    if (parent.problem.empty()) probe = std::move(parent);
  }
  if (!probe.problem.empty()) return refused(name, probe.problem);
  // Built only after `probe` is final, because it points into probe.head; it must not outlive
  // `probe`.
  const ImageStart image{.bytes = probe.head.data(), .count = probe.head.size(), .length = probe.length,
                         .position = position, .name = name.c_str()};
  const std::string problem = image_kind_problem(kind, image);
  return problem.empty() ? 0 : refused(name, problem);
}

// A named image and the row that takes it.
struct Named {
  // Both pointers are borrowed: the kind from the driver's table or kAnyFile, the name from
  // run_options.
  const ImageKind* kind;
  const std::string* name;
  int position;
};

// The rows that take the names of `list`, added to `named`; 1 (the problem
// recorded) for a name no row takes, or one more than its row takes.
int take_names(const SystemDriver* driver, const NameList& list, std::vector<Named>* named) {
  const ImageKind* kinds = driver->image_kinds;
  std::vector<int> taken;  // names taken by each row so far
  for (const ImageKind* k = kinds; k && !ends(*k); ++k) taken.push_back(0);
  for (int position = 0; position < list.size; ++position) {
    const std::string& name = list.names[position];
    // An empty slot still uses up its position, so a name in the second slot has position 1 even
    // when the first is empty.
    if (name.empty()) continue;
    if (!kinds) {
      named->push_back({&kAnyFile, &name, position});
      continue;
    }
    if (list.list == IMAGE_LIST_FLOPPY && host_unit_named(driver, name) >= 0) continue;  // its file is checked later
    const ImageKind* kind = kind_for(kinds, list.list, position, name);
    if (!kind) return refused(name, not_taken(driver, list.list, position));
    // kind_for returns the same first row even when it is full, so a surplus name is refused here
    // and not passed on to a later row. With a count of 1, the second name makes it 2 > 1.
    if (++taken[size_t(kind - kinds)] > kind->count)
      return refused(name, "one " + std::string(kind->what) + " more than the " + driver->name + " takes (" +
                               std::to_string(kind->count) + ")");
    named->push_back({kind, &name, position});
  }
  return 0;
}

// Looks at every configured unit the table reaches, whether or not a floppy name refers to it.
// This also covers the names take_names skipped.
int check_host_floppies(const SystemDriver* driver) {
  for (const ImageKind* k = driver->image_kinds; k && !ends(*k); ++k) {
    if (k->list != IMAGE_LIST_HOST_FLOPPY) continue;
    for (int unit = 0; unit < k->count && unit < PCFLOPPY_UNITS; ++unit) {
      const std::string file = osd_pcfloppy_file(unit);
      if (file.empty()) continue;
      const std::string problem = osd_pcfloppy_problem(unit);
      if (!problem.empty()) return refused(file, problem);
    }
  }
  return 0;
}

}  // namespace

// The first broken rule gives the reason. The driver's own check runs last, so it can count on the
// length and mark rules having been kept.
std::string image_kind_problem(const ImageKind& kind, const ImageStart& image) {
  const uint64_t length = image.length;
  const std::string a_what = with_article(kind.what);
  if (length == 0) return "empty";
  if (length > kind.max_length)
    return "larger than " + a_what + " may be (" + image_bytes_text(length) + "; at most " +
           image_bytes_text(kind.max_length) + ")";
  // The first mark decides whether there is a mark rule at all. One match is enough; the length
  // test inside keeps an unused second mark from matching everything, as comparing zero bytes
  // succeeds.
  if (kind.marks[0].length) {
    bool found = false;
    for (const ImageMark& m : kind.marks) found |= m.length && mark_found(m, image);
    if (!found) return "not " + a_what + " (" + marks_missing(kind.marks) + ")";
  }
  // A first size of 0 means there is no fixed size. The loop runs through all sizes even after a
  // match, to have the full text for the reason.
  if (kind.sizes[0]) {
    std::string sizes;
    bool found = false;
    for (uint32_t s : kind.sizes) {
      if (!s) continue;
      found |= s == length;
      sizes += (sizes.empty() ? "" : " or ") + image_bytes_text(s);
    }
    if (!found) return "not " + a_what + " (" + sizes + ", not " + image_bytes_text(length) + ")";
  }
  if (length < kind.min_length)
    return "not " + a_what + " (at least " + image_bytes_text(kind.min_length) + ", not " + image_bytes_text(length) +
           ")";
  // A `multiple` of 0 switches the rule off and must not reach the division. With 256, a length of
  // 1000 leaves 232 and is refused.
  if (kind.multiple && length % kind.multiple)
    return "not " + a_what + " (whole blocks of " + image_bytes_text(kind.multiple) + ", not " +
           image_bytes_text(length) + ")";
  return kind.check ? kind.check(image) : "";
}

int image_check_named(const SystemDriver* driver) {
  const RunOptions& o = run_options;
  const NameList lists[] = {
      {IMAGE_LIST_ROM, o.rom_names, IMAGE_ROM_MAX},
      {IMAGE_LIST_FLOPPY, o.floppy_names, IMAGE_FLOPPY_MAX},
      {IMAGE_LIST_HARD_DISK, o.hard_disk_names, IMAGE_HARD_DISK_MAX},
      {IMAGE_LIST_CASSETTE, o.cassette_names, IMAGE_CASSETTE_MAX},
  };
  // What the system takes is settled first: a name too many is told before
  // anything is wrong with the files.
  std::vector<Named> named;
  for (const NameList& list : lists)
    if (take_names(driver, list, &named)) return 1;
  for (const Named& n : named)
    if (check_image(driver, *n.kind, *n.name, n.position)) return 1;
  return check_host_floppies(driver);
}
