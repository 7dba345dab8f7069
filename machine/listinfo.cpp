/*
 * Prints each driver of a null-terminated list as one XML element, reading the driver's static
 * tables directly, with no machine set up and no ROM loaded. Each helper writes one group of child
 * elements, and listinfo_all fixes their order. Text taken from the tables passes through xml()
 * before it is printed.
 */
#include "machine/listinfo.h"

#include <algorithm>
#include <string>

#include "core/cpuintrf.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "sound/sndintrf.h"

namespace {

// Text with the five XML special characters escaped; control characters,
// which XML 1.0 does not allow, become blanks, and bytes beyond ASCII
// (texts are ASCII) become '?', so that the document stays well-formed.
std::string xml(const char* text) {
  // A null text gives an empty string, so optional fields need no test by the caller.
  std::string out;
  for (const char* c = text ? text : ""; *c; c++) {
    switch (*c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: {
        const unsigned char u = static_cast<unsigned char>(*c);
        // Tab and newline are kept, while a carriage return becomes a blank. The replacement works
        // byte by byte: a character of two UTF-8 bytes comes out as two question marks.
        out += u >= 0x80 ? '?' : u < 0x20 && u != '\t' && u != '\n' ? ' ' : *c;
      }
    }
  }
  return out;
}

// Tells the rows that carry on the file of the Load row before them.
bool is_file_part(const RomModule& r) { return r.kind == RomRow::Continue || r.kind == RomRow::Reload; }

void write_roms(FILE* out, const SystemDriver* d) {
  for (const RomModule* r = d->roms; r && r->kind != RomRow::End; r++) {
    if (r->kind != RomRow::Load) continue;
    uint32_t size = rom_count(*r);
    // Adds up the file's length from its parts. Reload rows are stepped over without adding: Load
    // 0x4000, Reload 0x4000, Continue 0x2000 gives 24576. The end row is no file part, so the walk
    // stops there at the latest.
    for (const RomModule* p = r + 1; is_file_part(*p); p++)
      if (p->kind == RomRow::Continue) size += rom_count(*p);
    // A CRC of 0 stands for a ROM without a known dump.
    if (r->crc)
      std::fprintf(out, "\t\t<rom name=\"%s\" size=\"%u\" crc=\"%08x\"/>\n", xml(r->name).c_str(), size, r->crc);
    else
      std::fprintf(out, "\t\t<rom name=\"%s\" size=\"%u\" status=\"nodump\"/>\n", xml(r->name).c_str(), size);
  }
}

void write_samples(FILE* out, const SystemDriver* d) {
  // The table may be null and ends with a null pointer. Empty names and entries that begin with
  // '*' are not listed as samples.
  for (const char* const* s = d->sample_names; s && *s; s++)
    if ((*s)[0] && (*s)[0] != '*') std::fprintf(out, "\t\t<sample name=\"%s\"/>\n", xml(*s).c_str());
}

void write_chips(FILE* out, const MachineSetup* setup) {
  for (const CpuSlot& cpu : setup->cpus) {
    // The first dummy slot ends the list, so a CPU placed after a gap would not be shown. The mask
    // strips flags such as CPU_SOUND_ONLY from the type.
    if ((cpu.type & CPU_TYPE_MASK) == CPU_DUMMY) break;
    std::fprintf(out, "\t\t<chip type=\"cpu\" name=\"%s\" clock=\"%d\"%s/>\n",
                 xml(coreinfo_name(cpu.type & CPU_TYPE_MASK)).c_str(), cpu.clock,
                 cpu.type & CPU_SOUND_ONLY ? " soundonly=\"yes\"" : "");
  }
  for (const SoundSlot& slot : setup->sounds) {
    if (slot.kind == SOUND_NONE) break;
    std::fprintf(out, "\t\t<chip type=\"audio\" name=\"%s\" clock=\"%d\" count=\"%d\"/>\n",
                 xml(snd_slot_chip_name(&slot)).c_str(), snd_slot_chip_clock(&slot), snd_slot_chip_count(&slot));
  }
}

void write_video(FILE* out, const SystemDriver* d, const MachineSetup* s) {
  // The rectangle includes both edges, hence the + 1: 0 to 255 is a width of 256. Width and height
  // are not exchanged for a vertical system.
  const PixelRect& v = s->visible_rect;
  std::fprintf(out,
               "\t\t<video screen=\"%s\" width=\"%d\" height=\"%d\" orientation=\"%s\" refresh=\"%d\" "
               "colors=\"%d\"/>\n",
               s->video_flags & VIDEO_IS_VECTOR ? "vector" : "raster", v.max_x - v.min_x + 1, v.max_y - v.min_y + 1,
               d->flags & ORIENT_TRANSPOSE ? "vertical" : "horizontal", s->frame_rate, s->color_count);
}

// Ports and coins are counted by row, but buttons and players are the highest number seen: rows
// for fire 1 and fire 3 alone give 3 buttons. Null rows give zeros throughout.
void write_inputs(FILE* out, const InputPort* rows) {
  int ports = 0, players = 0, buttons = 0, coins = 0;
  for (const InputPort* r = rows; r && (r->type & IPT_TYPE_MASK) != IPT_ROWS_END; r++) {
    const uint32_t type = r->type & IPT_TYPE_MASK;
    // The player field counts from 0, so a field value of 1 means player 2.
    const int player = int((r->type & IPF_PLAYER_MASK) >> 16) + 1;
    if (type == PORT_START) ports++;
    if (type >= IPT_COIN_A && type <= IPT_COIN_D) coins++;
    if (type >= IPT_FIRE1 && type <= IPT_FIRE8) buttons = std::max(buttons, int(type - IPT_FIRE1) + 1);
    // Start rows name their player by their type, so IPT_START_P1 + 1 means player 2 and the
    // player field is ignored; the other controls use the field. The range tests depend on the
    // order of the IPT_ values.
    if ((type >= IPT_STICK_UP && type <= IPT_PEDAL_AXIS) || (type >= IPT_START_P1 && type <= IPT_START_P1 + 3))
      players = std::max(players, type >= IPT_START_P1 && type <= IPT_START_P1 + 3 ? int(type - IPT_START_P1) + 1 : player);
  }
  std::fprintf(out, "\t\t<input ports=\"%d\" players=\"%d\" buttons=\"%d\" coins=\"%d\"/>\n", ports, players,
               buttons, coins);
}

void write_driver_status(FILE* out, const SystemDriver* d) {
  // The worse flag is tested first: a system marked with both wrong and imperfect colors is
  // reported as preliminary.
  const int f = d->flags;
  std::fprintf(out, "\t\t<driver status=\"%s\" color=\"%s\" sound=\"%s\" computer=\"%s\"/>\n",
               f & SYSTEM_BROKEN ? "preliminary" : "good",
               f & SYSTEM_COLORS_WRONG ? "preliminary" : f & SYSTEM_COLORS_IMPERFECT ? "imperfect" : "good",
               f & SYSTEM_SILENT ? "preliminary" : f & SYSTEM_SOUND_IMPERFECT ? "imperfect" : "good",
               f & SYSTEM_IS_COMPUTER ? "yes" : "no");
}

}  // namespace

void listinfo_all(FILE* out, const SystemDriver* const* list) {
  std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orvo>\n");
  for (int i = 0; list[i]; i++) {
    const SystemDriver* d = list[i];
    std::fprintf(out, "\t<system name=\"%s\" sourcefile=\"%s\"", xml(d->name).c_str(), xml(d->source_path).c_str());
    if (d->cloneof) std::fprintf(out, " cloneof=\"%s\"", xml(d->cloneof->name).c_str());
    std::fprintf(out, ">\n");
    std::fprintf(out, "\t\t<description>%s</description>\n", xml(d->description).c_str());
    std::fprintf(out, "\t\t<year>%s</year>\n", xml(d->year).c_str());
    std::fprintf(out, "\t\t<manufacturer>%s</manufacturer>\n", xml(d->manufacturer).c_str());
    write_roms(out, d);
    write_samples(out, d);
    // A driver without a setup gets no chip or video elements; its inputs and status are still
    // written.
    if (d->setup) {
      write_chips(out, d->setup);
      write_video(out, d, d->setup);
    }
    write_inputs(out, d->port_rows);
    write_driver_status(out, d);
    std::fprintf(out, "\t</system>\n");
  }
  std::fprintf(out, "</orvo>\n");
  std::fflush(out);
}
