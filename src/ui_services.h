// What the video core calls of the user interface.
#pragma once

// Formats a text like printf and shows it on the on-screen message line for
// two seconds.
void ui_show_message(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
