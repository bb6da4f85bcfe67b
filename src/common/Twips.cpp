/*
 * Converts twips to the nearest whole pixel: 315 gives 21, 100 gives 7.
 */
#include "common/Twips.h"

#include <QtGlobal>

namespace wk {

int Twips::toPixels(int twips)
{
    return qRound(double(twips) / kPerPixel);
}

} // namespace wk
