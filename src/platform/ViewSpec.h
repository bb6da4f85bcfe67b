#pragma once

#include <QString>

namespace wk {

// A view of a company database, declared once as data next to the code that
// reads it, like the tables (TableSpec). `select` is the program's own text,
// written in the plain SQL both engines take; each engine's dialect turns the
// declaration into DDL (SqlDialect::createView).
struct ViewSpec
{
    QString name;
    QString select;
};

} // namespace wk
