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

// The period, in samples, of a periodic but not sine-like signal (speech, a
// pulse train): the lag in [min_lag, max_lag] with the largest normalised
// autocorrelation; 0 when the signal is silent.
template <typename Samples>
int repeat_period(const Samples& samples, int min_lag, int max_lag) {
  const size_t n = samples.size();
  double mean = 0;
  for (auto v : samples) mean += double(v);
  mean /= double(n ? n : 1);
  int best = 0;
  double best_score = 0;
  for (int lag = min_lag; lag <= max_lag && size_t(lag) < n; ++lag) {
    double sum = 0, energy = 0;
    for (size_t i = size_t(lag); i < n; ++i) {
      const double a = double(samples[i]) - mean, b = double(samples[i - size_t(lag)]) - mean;
      sum += a * b;
      energy += a * a + b * b;
    }
    const double score = energy > 0 ? 2 * sum / energy : 0;
    if (score > best_score) best_score = score, best = lag;
  }
  return best;
}
