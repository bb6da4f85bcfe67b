#pragma once

#include <QString>
#include <QVariantMap>

namespace wk {

// A row a new company database starts with: the table it goes into and its
// values by column name. Columns not named take their defaults.
//
// An existing company gets a starting row when it is upgraded: by default
// only into a table that has no row at all. A row that names `whenMissingFrom`
// goes in instead when that table has no row holding the values of
// `whenMissing` (so a starting layout and its items go in together wherever
// the layout's code is missing); both tests are made before any row goes in.
struct InitialRow
{
    QString table;
    QVariantMap values;
    QString whenMissingFrom = {};
    QVariantMap whenMissing = {};
};

} // namespace wk
