// The frequency of a rendered tone, for the sound and system tests: the
// rising crossings of the mean, each placed between its two samples by linear
// interpolation, over the span from the first crossing to the last.
#pragma once
#include <cstddef>

template <typename Samples>
double tone_frequency(const Samples& samples, int rate) {
  if (samples.empty()) return 0;
  double mean = 0;
  for (auto v : samples) mean += double(v);
  mean /= double(samples.size());
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    const double a = double(samples[i - 1]) - mean, b = double(samples[i]) - mean;
    if (a < 0 && b >= 0) {
      const double t = double(i - 1) + a / (a - b);
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  return crossings > 1 ? (crossings - 1) * double(rate) / (last - first) : 0;
}
