#pragma once

namespace wk {

// The printing layer's units: placing operations take millimetres, the print
// control works in twips, at the layer's fixed 56.7 twips a millimetre (not
// 1440 / 25.4), in single precision.
class PrintUnits
{
public:
    static constexpr double kTwipsPerMm = 56.7;

    static float mmToTwips(double mm);
    static float twipsToMm(double twips);
};

} // namespace wk
