#pragma once

#include "RatioReporter.h"

#include <QString>

#include <vector>

namespace wk::bench {

// The layout print's part of print_bench: its engines made and filled (PDF
// files into `pasta`), its pairs for the ratio report, its clean-up.
void layoutSetUp(const QString &pasta);
std::vector<RatioReporter::Pair> layoutPairs();
void layoutTearDown();

} // namespace wk::bench
