// The NMOS 6502 table (rows in m6502_table.h).
#include "cpu/m6502/m6502_run.h"

using namespace m6502_ops;

// 256 opcodes less the 151 documented ones; a miscounted row stops the build.
static_assert(count_undefined(m6502_rows) == 105);

constinit const M6502HandlerTable m6502_handlers = handlers_of(m6502_rows);
constinit const M6502MnemonicTable m6502_mnemonics = names_of(m6502_rows);
// Takes the same rows as m6502_handlers, the table that selects this loop.
int m6502_ops::run_nmos(int cycles) { return run_rows<m6502_rows>(cycles); }
