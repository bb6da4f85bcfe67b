#pragma once

#include <QString>

namespace wk {

// Bound LIKE patterns that hold a caller's text as it is: "%", "_" and the
// escape character itself are escaped, so a code such as "50%" or "a_b"
// matches only itself. Write the condition as
//   "Coluna LIKE ?" + SqlLike::escapeClause()
// and bind a pattern made here; both engines take the same clause.
class SqlLike
{
public:
    // The escape character of the patterns made here.
    static constexpr char16_t kEscape = u'\\';

    // " ESCAPE '\'", to follow "LIKE ?".
    static QString escapeClause();
    // The text with "%", "_" and the escape character made literal.
    static QString literal(const QString &text);
    // A pattern matching any text that contains `text`.
    static QString contains(const QString &text);
};

} // namespace wk
