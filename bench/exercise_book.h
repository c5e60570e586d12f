// The generated book as an exercise database for the benchmarks that run the report
// services: loaded once (in a child process, so the book held in memory while loading does
// not count in the measuring process's peak), the dates of its year, and the peak memory.
#pragma once

#include "bench_support.h"
#include "jet/value.h"

#include <string>

namespace bench {

// The exercise file of `o.lines` lines under `o.work`, loaded unless --skip-load finds it.
std::string ensureExercise(const Options& o);

// A day of the generated book's calendar, and the last day of a month of 2024.
jet::DateTime dayOf(int y, int m, int d);
jet::DateTime lastDayOf(int month);

// The peak resident memory of this process so far, in MiB.
double peakRssMiB();

} // namespace bench
