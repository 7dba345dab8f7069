#include "core/audit.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/driver.h"
#include "core/host/files.h"
#include "core/romload.h"

namespace {

bool is_file_part(const RomModule& r) { return r.kind == RomRow::Continue || r.kind == RomRow::Reload; }

// Bytes the file of a Load row holds: its own count and its continuations.
uint32_t expected_length(const RomModule* r) {
  uint32_t length = rom_count(*r);
  for (const RomModule* p = r + 1; is_file_part(*p); p++)
    if (p->kind == RomRow::Continue) length += rom_count(*p);
  return length;
}

// Looks the file up as the loader would: under the system's name, its
// parent's, its grandparent's, first by name, then by the CRC as "%08x".
bool probe(const SystemDriver* driver, const RomModule& row, AuditRecord* rec) {
  const SystemDriver* names[3] = {driver, driver->cloneof, nullptr};
  if (names[1]) names[2] = names[1]->cloneof;
  char crcname[16];
  std::snprintf(crcname, sizeof crcname, "%08x", row.crc);
  for (const char* file : {row.name, static_cast<const char*>(crcname)})
    for (const SystemDriver* d : names) {
      if (!d) continue;
      int length = 0;
      uint32_t crc = 0;
      if (osd_fprobe(d->name, file, &length, &crc) == 0) {
        rec->length = uint32_t(length);
        rec->crc = crc;
        rec->own_set = d == driver;
        return true;
      }
    }
  return false;
}

// True when the parent (or grandparent) lists a ROM with this CRC.
bool ancestor_has_crc(const SystemDriver* driver, uint32_t crc) {
  for (const SystemDriver* d = driver->cloneof; d; d = d->cloneof)
    for (const RomModule* r = d->roms; r && r->kind != RomRow::End; r++)
      if (r->kind == RomRow::Load && r->crc == crc) return true;
  return false;
}

}  // namespace

int audit_print_nothing(const char*, ...) { return 0; }

int audit_print_stdout(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = std::vprintf(fmt, args);
  va_end(args);
  return n;
}

std::vector<AuditRecord> audit_rom_records(const SystemDriver* driver) {
  std::vector<AuditRecord> records;
  for (const RomModule* r = driver->roms; r && r->kind != RomRow::End; r++) {
    if (r->kind != RomRow::Load) continue;
    AuditRecord rec;
    rec.name = r->name;
    rec.expected_length = expected_length(r);
    rec.expected_crc = r->crc;
    // A CRC of 0, or the complement of the file's CRC, marks a ROM of which no
    // good dump is known (as the loader reads them).
    if (!probe(driver, *r, &rec))
      rec.status = r->crc ? AUDIT_ROM_NOT_FOUND : AUDIT_ROM_NOT_FOUND_NO_DUMP;
    else if (rec.length != rec.expected_length)
      rec.status = AUDIT_ROM_WRONG_LENGTH;
    else if (rec.crc == r->crc)
      rec.status = AUDIT_ROM_GOOD;
    else if (r->crc == 0 || r->crc == ~rec.crc)
      rec.status = AUDIT_ROM_NO_GOOD_DUMP;
    else
      rec.status = AUDIT_ROM_WRONG_CRC;
    records.push_back(rec);
  }
  return records;
}

int audit_verify_rom_set(const SystemDriver* driver, AuditPrinter print) {
  const std::vector<AuditRecord> records = audit_rom_records(driver);
  if (records.empty()) return AUDIT_CORRECT;
  int found = 0;
  bool own = false, only_shared = true, bad = false, best = false;
  for (const AuditRecord& rec : records) {
    const bool present = rec.status != AUDIT_ROM_NOT_FOUND && rec.status != AUDIT_ROM_NOT_FOUND_NO_DUMP;
    if (present) found++;
    if (present && rec.own_set) own = true;
    if (!ancestor_has_crc(driver, rec.expected_crc)) only_shared = false;
  }
  if (found == 0) return AUDIT_NOT_FOUND;
  // A clone with files of its own needs at least one of them in its own set.
  if (driver->cloneof && !own && !only_shared) return AUDIT_CLONE_NOT_FOUND;
  for (const AuditRecord& rec : records) {
    switch (rec.status) {
      case AUDIT_ROM_GOOD:
        break;
      case AUDIT_ROM_NOT_FOUND:
        print("%-8s: %-12s NOT FOUND\n", driver->name, rec.name);
        bad = true;
        break;
      case AUDIT_ROM_NOT_FOUND_NO_DUMP:
        print("%-8s: %-12s NOT FOUND - NO GOOD DUMP KNOWN\n", driver->name, rec.name);
        best = true;
        break;
      case AUDIT_ROM_WRONG_LENGTH:
        print("%-8s: %-12s WRONG LENGTH (expected: %08x found: %08x)\n", driver->name, rec.name,
              rec.expected_length, rec.length);
        bad = true;
        break;
      case AUDIT_ROM_WRONG_CRC:
        print("%-8s: %-12s WRONG CRC (expected: %08x found: %08x)\n", driver->name, rec.name, rec.expected_crc,
              rec.crc);
        bad = true;
        break;
      case AUDIT_ROM_NO_GOOD_DUMP:
        print("%-8s: %-12s NO GOOD DUMP KNOWN\n", driver->name, rec.name);
        best = true;
        break;
    }
  }
  if (bad) return AUDIT_INCORRECT;
  return best ? AUDIT_BEST_AVAILABLE : AUDIT_CORRECT;
}

bool audit_has_samples(const SystemDriver* driver) {
  if (!driver->setup || !driver->sample_names || !driver->sample_names[0]) return false;
  for (const SoundSlot& slot : driver->setup->sounds) {
    if (slot.kind == SOUND_NONE) break;
    if (slot.kind == SOUND_SAMPLES) return true;
  }
  return false;
}

int audit_verify_sample_set(const SystemDriver* driver, AuditPrinter print) {
  if (!audit_has_samples(driver)) return AUDIT_CORRECT;
  const char* const* names = driver->sample_names;
  // A first entry "*name" names a shared set that is searched as well.
  const char* shared = names[0][0] == '*' ? names[0] + 1 : nullptr;
  int total = 0, found = 0;
  std::vector<const char*> missing;
  for (const char* const* n = shared ? names + 1 : names; *n; n++) {
    if (!(*n)[0]) continue;
    total++;
    OsdFile* f = osd_fopen(driver->name, *n, FILEKIND_SAMPLE, 0);
    if (!f && shared) f = osd_fopen(shared, *n, FILEKIND_SAMPLE, 0);
    if (f) {
      found++;
      osd_frelease(f);
    } else {
      missing.push_back(*n);
    }
  }
  if (total == 0) return AUDIT_CORRECT;
  if (found == 0) return AUDIT_NOT_FOUND;
  for (const char* n : missing) print("%-8s: %-12s NOT FOUND\n", driver->name, n);
  return missing.empty() ? AUDIT_CORRECT : AUDIT_INCORRECT;
}
