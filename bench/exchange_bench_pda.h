#pragma once

#include "RatioReporter.h"

#include <vector>

namespace wk::bench {

// The handheld sales file (5014) of exchange_bench (exchange_bench_pda.cpp):
// its own company per engine, made and filled, and the program's file
// checked against the raw loop's bytes; false when that fails (the message
// is printed).
bool preparaPDA();
// Its routine beside its raw reference, per engine, for the ratio report.
std::vector<RatioReporter::Pair> paresPDA();
// Closes and drops its companies.
void fechaPDA();

} // namespace wk::bench
