#pragma once

#include <QString>
#include <QVariantList>

namespace wk {

// A statement's text with "?" markers and the values bound to them, in the
// order of the markers: what EDiv::InsertSQL and EDiv::UpdateSQL build.
// Run it with Connection::execute(statement.text, statement.params).
struct SqlStatement
{
    QString text;
    QVariantList params;
};

} // namespace wk
