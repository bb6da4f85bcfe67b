// Table and index scripts and the XML export of a table.
#include "data/Orbo.h"

#include "data/DatabaseError.h"
#include "data/RowsetXml.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlIdentifier.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace wk {

namespace {

// The key column a name stands for, as the scripts write it ("NumRegisto",
// "NumRegsito", "ID", "Record"); empty for any other column.
QString keyNameOf(const QString &column)
{
    // The result takes the spelling of this list, not that of the column, so "NUMREGISTO" comes
    // back as "NumRegisto".
    static const QString kKeys[] = {QStringLiteral("Record"), QStringLiteral("ID"), QStringLiteral("NumRegsito"),
                                    QStringLiteral("NumRegisto")};
    const QString trimmed = column.trimmed();
    for (const QString &key : kKeys) {
        if (trimmed.compare(key, Qt::CaseInsensitive) == 0)
            return key;
    }
    return {};
}

// Name, type, size and null part of one column in the table script: ",[name] "
// " [type] " " (size) " and "NULL " or "NOT NULL ".
QString columnScript(const CatalogColumn &column)
{
    const QString upper = column.typeName.toUpper();
    const QString precision = column.precision.toString();
    const QString scale = column.scale.isNull() ? QString() : column.scale.toString();
    QString type = column.typeName;
    QString size;
    if (upper.startsWith(QLatin1String("NUMERIC")) || upper == u"DECIMAL") {
        // The prefix test also accepts longer type names that begin with "numeric"; they are all
        // written as plain numeric.
        type = upper == u"DECIMAL" ? column.typeName : QStringLiteral("numeric");
        size = QStringLiteral(" (") + precision + u',' + scale + QStringLiteral(") ");
    } else if (upper == u"NVARCHAR") {
        type = QStringLiteral("varchar");
        size = QStringLiteral(" (") + precision + QStringLiteral(") ");
    } else if (upper == u"VARCHAR" || upper == u"CHAR" || upper == u"NCHAR") {
        size = QStringLiteral(" (") + precision + QStringLiteral(") ");
    } else if (upper == u"NTEXT") {
        type = QStringLiteral("text");
    }
    // A type the engine keeps no size for is written without one.
    if (column.precision.isNull())
        size.clear();
    // The leading comma lets each part follow the key column directly. A required NVARCHAR column
    // Nome of precision 50 becomes ",[Nome]  [varchar]  (50) NOT NULL ".
    return QStringLiteral(",[") + column.name + QStringLiteral("] ") + QStringLiteral(" [") + type
        + QStringLiteral("] ") + size + (column.nullable ? QStringLiteral("NULL ") : QStringLiteral("NOT NULL "));
}

// A catalog call may report failure while the connection holds no error; the object-closed error
// then stands in, so the exception still says something.
[[noreturn]] void raise(const Connection &connexas)
{
    throw DatabaseError(connexas.lastError() ? connexas.lastError() : ErrorInfo::objectClosed());
}

} // namespace

// Builds the CREATE TABLE text from the catalog without running it. A table for which the catalog
// lists no columns gives an empty string, while a failed catalog read throws.
QString Orbo::GetScripTABELA_str(Connection &connexas, const QString &strTabela)
{
    QList<CatalogColumn> columns;
    if (!ServerCatalog::tableColumns(connexas, strTabela, &columns))
        raise(connexas);
    if (columns.isEmpty())
        return {};
    const QString table = strTabela.trimmed();
    QString key;
    QString definitions;
    // Key columns are kept out of the definitions, because the statement below writes the key
    // itself as numeric(18, 0) IDENTITY whatever its catalog type. If several columns bear key
    // names, the last one becomes the key and the others are dropped.
    for (const CatalogColumn &column : columns) {
        const QString keyName = keyNameOf(column.name);
        if (!keyName.isEmpty())
            key = keyName;
        else
            definitions += columnScript(column);
    }
    // A table without a known key column gets a NumRegisto column added in the script.
    if (key.isEmpty())
        key = QStringLiteral("NumRegisto");
    return QStringLiteral("CREATE TABLE [") + table + QStringLiteral("] ([") + key
        + QStringLiteral("] [numeric](18, 0) IDENTITY (1, 1) NOT NULL ") + definitions
        + QStringLiteral(" , CONSTRAINT [PRK_") + table + QStringLiteral("] PRIMARY KEY  NONCLUSTERED ([") + key
        + QStringLiteral("])  ON [PRIMARY]) ON [PRIMARY]");
}

// Returns one CREATE INDEX line per index, and appends the index names to strListaIndexados. An
// index that combines a key column with others is still scripted; only one made of a key column
// alone is skipped.
QString Orbo::GetScripINDEXADOS_str(Connection &connexas, const QString &strTabela, QString &strListaIndexados)
{
    QList<CatalogIndex> indexes;
    if (!ServerCatalog::tableIndexes(connexas, strTabela, &indexes))
        raise(connexas);
    const QString table = strTabela.trimmed();
    QString lines;
    for (const CatalogIndex &index : indexes) {
        // The key column's own index (the primary key) is the table script's.
        if (index.keys.size() == 1 && !keyNameOf(index.keys.constFirst()).isEmpty())
            continue;
        // The list is appended to and never cleared, so it keeps what the caller passed in.
        // Starting empty, indexes IX1 and IX2 give ";IX1;IX2", with a leading separator.
        strListaIndexados += u';' + index.name;
        QString keys;
        for (qsizetype i = 0; i < index.keys.size(); ++i) {
            const QString part = index.keys.at(i).trimmed();
            // Keys A and B become "[A] ,[B]", in the order the catalog gives them.
            keys += i == 0 ? u'[' + part + QStringLiteral("] ") : QStringLiteral(",[") + part + u']';
        }
        lines += QStringLiteral("Create ") + (index.unique ? QStringLiteral(" UNIQUE ") : QString())
            + QStringLiteral("INDEX [") + index.name + QStringLiteral("] ON [dbo].[") + table + QStringLiteral("] ")
            + QStringLiteral("( ") + keys + QStringLiteral(") ") + QStringLiteral(" ON [PRIMARY] ")
            + QStringLiteral("\r\n");
    }
    return lines;
}

QString Orbo::GetScripINDEXADOS_str(Connection &connexas, const QString &strTabela)
{
    QString ignored;
    return GetScripINDEXADOS_str(connexas, strTabela, ignored);
}

// Writes the table to a file named after it in strCaminhoDestino. Every failure, exceptions
// included, comes back as false, so callers get no reason. An empty table also returns false.
bool Orbo::XML_Exportar_Tabelas_bln(const QString &strNomeTabela, const QString &strCaminhoDestino)
{
    try {
        const QString table = SqlIdentifier::checked(strNomeTabela);
        if (table.isEmpty() || table.contains(u'.'))
            return false;
        const std::shared_ptr<Connection> conn = connPrincipal();
        if (!conn || !conn->isOpen())
            return false;
        QList<CatalogColumn> columns;
        if (!ServerCatalog::tableColumns(*conn, table, &columns) || columns.isEmpty())
            return false;
        // Read through the dialect: amounts and dates and times as the
        // engine keeps them, with no recordset between.
        QSqlDatabase db = conn->sqlDatabase();
        conn->dialect().refreshSchema(db);
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        // The sort fixes the row order of the file and requires the table to have a NumRegisto
        // column.
        if (!rows.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY NumRegisto")))
            return false;
        const QString path = strCaminhoDestino + u'/' + table + QStringLiteral(".xml");
        // This call tells an empty table from a failed read: only the empty one removes the older
        // file. Otherwise the query already stands on the first row when it reaches
        // RowsetXml::write, and being forward-only it cannot step back.
        if (!rows.next()) {
            if (rows.lastError().isValid())
                return false;
            // An empty table leaves no older file that would show rows.
            QFile::remove(path);
            return false;
        }
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // export leaves an earlier file as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (!RowsetXml::write(file, columns, conn->dialect(), rows)) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    } catch (...) {
        return false;
    }
}

} // namespace wk
