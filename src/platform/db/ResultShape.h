#pragma once

#include "platform/ErrorInfo.h"
#include "platform/db/SqlDialect.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace wk {

// The columns of a statement's result: names, where each name is (compared
// without regard to case) and how each column is read. Made once per
// prepared statement and kept with it.
struct ResultShape
{
    QStringList names;
    QHash<QString, int> index; // lower-case name -> first column of that name
    QList<SqlDialect::ValueKind> kinds;

    static ResultShape of(const QSqlQuery &query, const SqlDialect &dialect)
    {
        ResultShape shape;
        const QSqlRecord record = query.record();
        shape.kinds = dialect.columnKinds(query);
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i);
            shape.names << name;
            const QString key = name.toLower();
            if (!shape.index.contains(key))
                shape.index.insert(key, i);
        }
        return shape;
    }

    int find(const QString &name) const
    {
        // Few columns: compare in place, without making a lower-case copy.
        if (names.size() <= 16) {
            for (qsizetype i = 0; i < names.size(); ++i) {
                if (sameName(names.at(i), name))
                    return int(i);
            }
            return -1;
        }
        return index.value(name.toLower(), -1);
    }

    // Names compared without regard to case. Case folding keeps the length
    // of UTF-16 text, so names of other lengths differ; ASCII (the usual
    // column names) is folded here, other text by QString.
    static bool sameName(QStringView a, QStringView b)
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            char16_t x = a[i].unicode();
            char16_t y = b[i].unicode();
            if (x == y)
                continue;
            if ((x | y) >= 0x80)
                return a.compare(b, Qt::CaseInsensitive) == 0;
            if (x >= u'A' && x <= u'Z')
                x += u'a' - u'A';
            if (y >= u'A' && y <= u'Z')
                y += u'a' - u'A';
            if (x != y)
                return false;
        }
        return true;
    }

    // The failure of reading a money column whose value is no amount (text
    // that is no number, a number outside Money's range): the provider's
    // "cannot convert value".
    static ErrorInfo unreadableMoney(const QString &field, const QVariant &value)
    {
        return ErrorInfo(static_cast<int>(0x80040E07u),
                         QStringLiteral("The value \"%1\" of field \"%2\" cannot be read as an amount.")
                             .arg(value.toString(), field));
    }
};

} // namespace wk
