#include "common/DesignedFont.h"

#include <mutex>

namespace wk {

const QString DesignedFont::kFamily = QStringLiteral("MS Sans Serif");
const QString DesignedFont::kStandIn = QStringLiteral("Liberation Sans");

void DesignedFont::installSubstitution()
{
    static std::once_flag once;
    std::call_once(once, [] { QFont::insertSubstitution(kFamily, kStandIn); });
}

QFont DesignedFont::font()
{
    installSubstitution();
    QFont letra(kFamily);
    // The size is fractional, which the integer setPointSize() could not take.
    letra.setPointSizeF(kPointSize);
    return letra;
}

} // namespace wk
