#include "display_services.h"

__attribute__((weak)) int osd_frame_is_skipped() { return 0; }
