#include "core/machine_services.h"

namespace {
bool failure_printed = false;
}  // namespace

int machine_full_refresh = 0;

void machine_note_failure_printed() { failure_printed = true; }
bool machine_failure_printed() { return failure_printed; }
void machine_clear_failure_printed() { failure_printed = false; }
void machine_request_full_refresh() { machine_full_refresh = 1; }
