/*
 * Converts both ways in double precision and narrows only the result to float.
 */
#include "print/PrintUnits.h"

namespace wk {

float PrintUnits::mmToTwips(double mm)
{
    return static_cast<float>(mm * kTwipsPerMm);
}

float PrintUnits::twipsToMm(double twips)
{
    return static_cast<float>(twips / kTwipsPerMm);
}

} // namespace wk
