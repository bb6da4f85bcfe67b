/*
 * Asks the server's catalogue which of the wanted columns a table has and builds a SELECT naming
 * just those.
 */
#include "data/PresentColumns.h"

#include "platform/db/CatalogColumn.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"

namespace wk {

QStringList PresentColumns::of(Connection &connection, const QString &table, const QStringList &wanted)
{
    QList<CatalogColumn> present;
    QStringList columns;
    if (!connection.isOpen() || !ServerCatalog::tableColumns(connection, table, &present))
        return columns;
    for (const CatalogColumn &column : present) {
        if (wanted.contains(column.name, Qt::CaseInsensitive))
            columns << column.name;
    }
    return columns;
}

QString PresentColumns::select(Connection &connection, const QString &table, const QStringList &wanted)
{
    // An empty list can mean a failed catalogue read or simply no wanted column. Clearing an
    // earlier error first lets the test below tell the two apart.
    connection.clearError();
    const QStringList columns = of(connection, table, wanted);
    if (columns.isEmpty() && connection.lastError())
        return {};
    return QStringLiteral("SELECT %1 FROM %2")
        .arg(columns.isEmpty() ? QStringLiteral("1") : columns.join(QStringLiteral(", ")), table);
}

} // namespace wk
