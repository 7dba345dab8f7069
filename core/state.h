// Save states: a text file of sections ("[z80.0]") and variables whose values
// are upper-case hexadecimal, 2, 4 or 8 digits per 8-, 16- or 32-bit element.
// A component (a CPU core, a chip) writes its registers with state_store_*
// and reads them back with state_load_*; the section is switched on demand.
//
//   [z80.0]
//   AF=01B0
//   RAM.0000=00 01 02 ... (16 values)
//   RAM.0010=10
//
// An array of at most 16 bytes is one "name=" line; a longer one is written
// only as continued lines "name.IIII=" of 16 bytes each (IIII is the index of
// the line's first element). Problems are lines in the error log, never fatal.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

struct OsdFile;

// Files larger than this are refused on reading (a whole machine's RAM in
// this text form is a few megabytes).
inline constexpr size_t STATE_MAX_TEXT = 64u << 20;

// One variable read from the current section.
struct StateVariable {
  std::string name;
  int width = 1;                 // element width in bytes: 1, 2 or 4
  std::vector<uint32_t> values;  // the elements
};

struct StateFile {
  OsdFile* file = nullptr;
  bool writing = false;
  std::string name;    // the state's name, for messages
  std::string module;  // current section; empty when none
  int instance = -1;
  std::vector<StateVariable> variables;  // read side
  bool any_section = false;              // write side: a header was written
  std::string text;                      // read side: the whole file
};

// Opens `name` (a save-state file of kind FILEKIND_SAVESTATE) for writing or
// reading; null when it cannot be opened.
StateFile* state_create(const char* name);
StateFile* state_open(const char* name);
// Wraps an already open file (tests, in-memory files); the handle owns it.
StateFile* state_attach(OsdFile* file, bool writing);
void state_close(StateFile* state);

void state_begin_section(StateFile* state, const char* module, int instance);
void state_emit(StateFile* state, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

void state_store_UINT8(StateFile* state, const char* module, int instance, const char* name, const uint8_t* values, int count);
void state_store_INT8(StateFile* state, const char* module, int instance, const char* name, const int8_t* values, int count);
void state_store_UINT16(StateFile* state, const char* module, int instance, const char* name, const uint16_t* values, int count);
void state_store_INT16(StateFile* state, const char* module, int instance, const char* name, const int16_t* values, int count);
void state_store_UINT32(StateFile* state, const char* module, int instance, const char* name, const uint32_t* values, int count);
void state_store_INT32(StateFile* state, const char* module, int instance, const char* name, const int32_t* values, int count);

void state_load_section(StateFile* state, const char* module, int instance);
void state_load_UINT8(StateFile* state, const char* module, int instance, const char* name, uint8_t* values, int count);
void state_load_INT8(StateFile* state, const char* module, int instance, const char* name, int8_t* values, int count);
void state_load_UINT16(StateFile* state, const char* module, int instance, const char* name, uint16_t* values, int count);
void state_load_INT16(StateFile* state, const char* module, int instance, const char* name, int16_t* values, int count);
void state_load_UINT32(StateFile* state, const char* module, int instance, const char* name, uint32_t* values, int count);
void state_load_INT32(StateFile* state, const char* module, int instance, const char* name, int32_t* values, int count);

void state_free_variables(StateFile* state);
// Whether the section loaded last holds the variable `name` (any case).
bool state_has_variable(StateFile* state, const char* name);

// Typed forms for the cores: state_save(s, "z80", 0, "AF", &af) picks the
// width from the value's type.
template <class T>
void state_save(StateFile* s, const char* m, int i, const char* n, const T* v, int count = 1) {
  if constexpr (std::is_same_v<T, uint8_t>) state_store_UINT8(s, m, i, n, v, count);
  else if constexpr (std::is_same_v<T, int8_t>) state_store_INT8(s, m, i, n, v, count);
  else if constexpr (std::is_same_v<T, uint16_t>) state_store_UINT16(s, m, i, n, v, count);
  else if constexpr (std::is_same_v<T, int16_t>) state_store_INT16(s, m, i, n, v, count);
  else if constexpr (std::is_same_v<T, uint32_t>) state_store_UINT32(s, m, i, n, v, count);
  else if constexpr (std::is_same_v<T, int32_t>) state_store_INT32(s, m, i, n, v, count);
  else static_assert(sizeof(T) == 0, "save states hold 8-, 16- and 32-bit integers");
}
template <class T>
void state_load(StateFile* s, const char* m, int i, const char* n, T* v, int count = 1) {
  if constexpr (std::is_same_v<T, uint8_t>) state_load_UINT8(s, m, i, n, v, count);
  else if constexpr (std::is_same_v<T, int8_t>) state_load_INT8(s, m, i, n, v, count);
  else if constexpr (std::is_same_v<T, uint16_t>) state_load_UINT16(s, m, i, n, v, count);
  else if constexpr (std::is_same_v<T, int16_t>) state_load_INT16(s, m, i, n, v, count);
  else if constexpr (std::is_same_v<T, uint32_t>) state_load_UINT32(s, m, i, n, v, count);
  else if constexpr (std::is_same_v<T, int32_t>) state_load_INT32(s, m, i, n, v, count);
  else static_assert(sizeof(T) == 0, "save states hold 8-, 16- and 32-bit integers");
}
