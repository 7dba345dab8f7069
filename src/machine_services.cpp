/*
 * Weak fallbacks that allow high scores and ignore the other two requests.
 */
#include "machine_services.h"

__attribute__((weak)) int machine_hiscores_allowed() { return 1; }
__attribute__((weak)) void machine_note_failure_printed() {}
__attribute__((weak)) void machine_request_full_refresh() {}
