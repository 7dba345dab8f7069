/*
 * Defines the version text; the header's extern gives this const external linkage.
 */
#include "core/version.h"

// The date moves only when this file is recompiled.
const char* const orvo_version_text = "0.1 (" __DATE__ ")";
