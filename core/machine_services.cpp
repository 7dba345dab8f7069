#include "core/machine_services.h"

namespace {
bool failure_printed = false;
bool hiscores_allowed = true;
}  // namespace

int machine_full_refresh = 0;

void machine_note_failure_printed() { failure_printed = true; }
bool machine_failure_printed() { return failure_printed; }
void machine_clear_failure_printed() { failure_printed = false; }
int machine_hiscores_allowed() { return hiscores_allowed ? 1 : 0; }
void machine_set_hiscores_allowed(bool allowed) { hiscores_allowed = allowed; }
void machine_request_full_refresh() { machine_full_refresh = 1; }
