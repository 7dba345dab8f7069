// The program's version text, as the usage line and the information screens show it.
#pragma once

extern const char* const orvo_version_text;
