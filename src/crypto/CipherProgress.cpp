#include "crypto/CipherProgress.h"

#include <cmath>

namespace wk {

int CipherProgress::compute(qint64 offset)
{
    const double total = static_cast<double>(m_total);
    const int percent = static_cast<int>(std::floor(static_cast<double>(offset) / total * 100.0));
    // nearbyint rounds half to even in the default rounding mode.
    m_threshold = static_cast<qint64>(std::nearbyint((percent + 1) / 100.0 * total + 1.0));
    return percent;
}

} // namespace wk
