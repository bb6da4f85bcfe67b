#pragma once

#include <QString>
#include <QVariantMap>

namespace wk {

// A row a new company database starts with: the table it goes into and its
// values by column name. Columns not named take their defaults.
struct InitialRow
{
    QString table;
    QVariantMap values;
};

} // namespace wk
