#pragma once

#include "platform/ErrorInfo.h"

#include <QString>

namespace wk {

// The one check of a table or column name that a caller hands over to be
// placed in a statement's text (values are always bound; names cannot be).
// A name is accepted when, blanks around it trimmed, it is a plain name or a
// table-qualified one: one or two parts joined by one ".", each part made of
// letters, digits and "_" and not beginning with a digit. Anything else
// (blanks inside, quotes, brackets, operators, a second ".") is refused, and
// a refused name is never run: the caller reports it as it reports any
// other failure.
class SqlIdentifier
{
public:
    static bool isValid(const QString &name);
    // The trimmed name when it is valid; empty when it is refused.
    static QString checked(const QString &name);
    // The failure to report for a refused name (a syntax error naming it).
    static ErrorInfo refused(const QString &name);
};

} // namespace wk
