#pragma once

#include "RatioReporter.h"

#include <vector>

namespace wk::bench {

// The preview's part of print_bench: the document searched made (before the
// runs), its pairs for the ratio report, its clean-up.
void previewSetUp();
std::vector<RatioReporter::Pair> previewPairs();
void previewTearDown();

} // namespace wk::bench
