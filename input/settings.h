// Settings files: the user's changes to the controls outlive a run in two
// files of the configuration directory, every number big-endian:
//   "default"       magic "ORVODEF\0", then 12-byte entries {type u32,
//                   built-in key u16, built-in joy u16, user key u16, user joy u16}
//                   for every row of the default-input table;
//   <system name>   magic "ORVOCFG\0", row count N (u32), the driver's own N
//                   rows, the N rows of Machine->ports as the run left them,
//                   4 coin counters (u32), the ticket count (u32), 32 bytes of
//                   mixer levels.
// A row entry is {type u32, mask u16, default u16, key u16, joy u16}.
//
// A file is checked before use: a wrong magic, a count or driver row that
// does not match the system's table rejects it whole; a short file, or a
// stored row that no longer fits the driver's row, is read only that far.
// Every rejection is one line in the error log. Both files are opened
// through the file layer with FILEKIND_MACHINE_CFG ("default" and the
// system's short name); a new file is built whole before it is written.
#pragma once
#include <cstdint>
#include <vector>

struct InputPort;
struct OsdFile;

// The prize tickets dispensed: counted by the ticket dispenser, shown by the
// bookkeeping screen and kept in the file beside the coin counters (coin_count,
// romload.h).
extern uint32_t dispensed_tickets;

// The mixer's stored levels: 16 default and 16 user levels. `settings_mixer_levels`
// holds the record between the file and the mixer; the hooks, the mixer's own
// (mix_levels_from_record and mix_levels_to_record), take it after every load
// (255s when no file was read) and fill it before a save.
inline constexpr int MIXER_LEVELS_BYTES = 32;
extern uint8_t settings_mixer_levels[MIXER_LEVELS_BYTES];
struct MixerLevelHooks {
  void (*loaded)(const uint8_t* record) = nullptr;  // after a load (unread bytes are 255)
  void (*store)(uint8_t* record) = nullptr;         // before a save
};
extern MixerLevelHooks settings_mixer_hooks;

int inports_load_config();
void inports_save_config();
void inputs_load_defaults();
void inputs_save_defaults();

// One row entry: read from an open file (-1 on a short read), or appended to
// the bytes of a file being built.
int inport_entry_read(OsdFile* f, InputPort* row);
void inport_entry_write(std::vector<uint8_t>& out, const InputPort* row);
