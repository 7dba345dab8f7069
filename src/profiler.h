// The built-in profiler: where the host's time goes, by category.
#pragma once

inline constexpr int PROFILER_VIDEO = 8;
inline constexpr int PROFILER_END = -1;

// Starts a category, or with PROFILER_END ends the current one.
void prof_mark(int category);
