#pragma once

#include "print/layout/ExpressaoLayout.h"

#include <QHash>
#include <QString>

namespace wk {

class Connection;

// The types of the columns a layout's field expressions name, read from the
// server's catalogue on `conn` once per table, for ExpressaoLayout. A plain
// column name is one of the query's table `tabela`; a table the catalogue
// cannot name (a qualified one) or read, or a column it lacks, is of no
// known type. Lives while one query is built.
class TiposColunasLayout
{
public:
    TiposColunasLayout(Connection &conn, const QString &tabela);

    ExpressaoLayout::Tipo operator()(const QString &tabela, const QString &coluna);

private:
    Connection &m_conn;
    QString m_tabela;
    QHash<QString, QHash<QString, ExpressaoLayout::Tipo>> m_tipos; // by table and column, upper case
};

} // namespace wk
