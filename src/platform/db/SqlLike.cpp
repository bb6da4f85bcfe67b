/*
 * Builds LIKE patterns by putting a backslash before each character that LIKE or the ESCAPE clause
 * would read as special.
 */
#include "platform/db/SqlLike.h"

namespace wk {

QString SqlLike::escapeClause()
{
    return QStringLiteral(" ESCAPE '\\'");
}

QString SqlLike::literal(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == QChar(kEscape))
            pattern += QChar(kEscape);
        pattern += c;
    }
    return pattern;
}

QString SqlLike::contains(const QString &text)
{
    // "50%" becomes "%50\%%".
    return u'%' + literal(text) + u'%';
}

} // namespace wk
