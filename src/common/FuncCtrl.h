#pragma once

#include "platform/Money.h"

#include <QString>

namespace wk {

// The fixed-width amount formatter of the amount box.
class FuncCtrl
{
public:
    // The amount rounded half away from zero to `decimals` places (none when
    // 0 or less), whole part grouped by threes with the first character of
    // `thousands`, then the first character of `decimalMark` (written even
    // without decimals); an empty separator leaves a blank in its place.
    // Left- (alignment 1) or right-justified (2) in a field of 30 characters;
    // another alignment gives 30 blanks.
    static QString FormataValorFixo(const Money &value, int alignment, int decimals,
                                    const QString &decimalMark, const QString &thousands);
};

} // namespace wk
