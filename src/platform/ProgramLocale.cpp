#include "platform/ProgramLocale.h"

#include <QLocale>

#include <clocale>

namespace wk {

void ProgramLocale::apply()
{
    // Qt cannot override the separators of a named locale, so the default
    // becomes the C locale ("." and ","); month and weekday names come from the
    // program's own tables, not from QLocale.
    QLocale::setDefault(QLocale::c());
    // QCoreApplication calls setlocale(LC_ALL, "") on Unix; numbers read and
    // written by the C library (strtod, printf) must not follow a comma locale.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace wk
