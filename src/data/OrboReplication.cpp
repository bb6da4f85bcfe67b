/*
 * Copies table rows through generated SQL: one path duplicates a single row and returns its new
 * key, the other carries a set of rows from one connection to the table of the same name on
 * another. Table names go through requireName before they are built into a statement, because SQL
 * cannot bind an identifier as a parameter. Both paths leave out the columns isKeyName knows, so
 * the destination numbers the new rows. The single copy is one INSERT ... SELECT run by the
 * database, while the transfer reads and writes row by row here. Failures the code detects leave
 * as DatabaseError.
 */
#include "data/Orbo.h"

#include "data/DatabaseError.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlIdentifier.h"

#include <QProgressBar>
#include <QStringList>

namespace wk {

namespace {

// A destination may have at most this many fields.
constexpr int kMaxTransferFields = 500;
// The runtime's "Subscript out of range".
constexpr long kSubscriptOutOfRange = 9;

// Names of identity keys, never copied: the destination gives its own.
bool isKeyName(const QString &upperName)
{
    // The comparison is exact, so the argument must already be in upper case; both callers convert
    // it first.
    return upperName == u"NUMREGISTO" || upperName == u"NUMREGSITO" || upperName == u"ID"
        || upperName == u"RECORD";
}

// Table names reach the statements as text: the checked name, or the
// refusal thrown to the caller before anything runs.
QString requireName(const QString &name)
{
    const QString checked = SqlIdentifier::checked(name);
    if (checked.isEmpty())
        throw DatabaseError(SqlIdentifier::refused(name));
    return checked;
}

// The column that finds the source row of a replication.
QString replicationKeyOf(const QString &table)
{
    // The letter case of the table name does not matter. A table not listed here falls back to
    // NumRegisto, so one keyed by another column needs its own branch.
    const QString upper = table.toUpper();
    if (upper == u"PCAMPOS")
        return QStringLiteral("ID");
    if (upper == u"PDOCUMENTOS")
        return QStringLiteral("Record");
    return QStringLiteral("NumRegisto");
}

// The column the record count of a transfer counts.
QString counterOf(const QString &table)
{
    const QString upper = table.toUpper();
    if (upper == u"LINREC")
        return QStringLiteral("NUMREGSITO");
    if (upper == u"PCAMPOS" || upper == u"CONMOVPROCESSOS_PCAMPOS")
        return QStringLiteral("ID");
    if (upper == u"PDOCUMENTOS" || upper == u"CONMOVPROCESSOS_PDOCUMENTOS")
        return QStringLiteral("RECORD");
    return QStringLiteral("NUMREGISTO");
}

[[noreturn]] void raise(const ErrorInfo &error)
{
    throw DatabaseError(error);
}

} // namespace

// The empty destination and null connection make the full overload pick the source table and the
// main connection; what it writes back into them is dropped.
long Orbo::ReplicaRegistoNormal(const QString &strTabela, long lngNumRegisto, const QString &strCampoExcepcao)
{
    QString destination;
    std::shared_ptr<Connection> connection;
    return ReplicaRegistoNormal(strTabela, lngNumRegisto, strCampoExcepcao, destination, connection);
}

// strTabelaDestino and ConnLiga are both input and output: an empty name or null connection is
// replaced by the default, and the caller sees the choice. That happens before the names are
// checked, so they may be filled in even when the call throws.
long Orbo::ReplicaRegistoNormal(const QString &strTabelaDada, long lngNumRegisto, const QString &strCampoExcepcao,
                                QString &strTabelaDestino, std::shared_ptr<Connection> &ConnLiga)
{
    if (!ConnLiga)
        ConnLiga = connPrincipal();
    if (strTabelaDestino.trimmed().isEmpty())
        strTabelaDestino = strTabelaDada;
    const QString strTabela = requireName(strTabelaDada);
    const QString destino = requireName(strTabelaDestino);
    Connection &connection = *ConnLiga;
    const QString key = replicationKeyOf(strTabela);
    const QString condition = QStringLiteral(" WHERE %1 = ?").arg(key);

    // The source row's fields, its key columns and the exception left out.
    QStringList columns;
    {
        Recordset source;
        if (!source.open(connection, QStringLiteral("SELECT * FROM ") + strTabela + condition,
                         {QVariant::fromValue<qint64>(lngNumRegisto)}))
            raise(source.lastError().number() ? source.lastError() : connection.lastError());
        // Without this test a missing row would let the INSERT ... SELECT insert nothing, and the
        // failure would show up only later as a null key.
        if (source.isEOF())
            raise(ErrorInfo(ErrorInfo::kNoCurrentRecord, Recordset::kNoCurrentRecordText));
        const QString exception = strCampoExcepcao.toUpper();
        for (int i = 0; i < source.fieldCount(); ++i) {
            const QString name = source.fieldName(i).toUpper();
            if (isKeyName(name) || (!exception.isEmpty() && name == exception))
                continue;
            // Prepending reverses the column order, which does no harm because the same list names
            // both the target and the selected columns.
            columns.prepend(name);
        }
    }

    // The new row's key comes back from the insert itself: a "last identity"
    // read afterwards could see a key a trigger made in another table.
    QStringList destinationKey;
    if (!connection.dialect().keyColumns(connection, destino, &destinationKey))
        raise(connection.lastError());
    // The result is a single number, so a destination with no key or a composite one is refused
    // before anything is inserted.
    if (destinationKey.size() != 1)
        raise(ErrorInfo(ErrorInfo::kProviderSyntax, QStringLiteral("A tabela %1 não tem chave própria").arg(destino)));

    const QString list = columns.join(u',');
    // For PCAMPOS with columns ID, A and B, copied onto itself, this gives "INSERT INTO PCAMPOS
    // (B,A) SELECT B,A FROM PCAMPOS WHERE ID = ?" plus the RETURNING part. The one placeholder
    // takes lngNumRegisto. The texts go to a single arg call, so a percent sign inside one of them
    // is not expanded again.
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3%4 RETURNING %5")
                               .arg(destino, list, strTabela, condition, destinationKey.constFirst());
    const QVariant newKey = connection.scalar(insert, {QVariant::fromValue<qint64>(lngNumRegisto)});
    if (connection.lastError().number() != 0)
        raise(connection.lastError());
    bool ok = false;
    const long result = static_cast<long>(newKey.toLongLong(&ok));
    if (!newKey.isValid() || newKey.isNull() || !ok)
        raise(ErrorInfo(ErrorInfo::kInvalidUseOfNull, QStringLiteral("Invalid use of Null")));
    return result;
}

// strSQL is placed as text after the table name and params fill its placeholders. No transaction
// is opened here, so whether rows written before a failure stay is decided by the caller's
// handling of ConnDestino.
bool Orbo::Transfere_Tabelas(const QString &strTabelaDada, const QString &strSQL, Connection &ConnOrigem,
                             Connection &ConnDestino, QProgressBar *prgBarrita, const QVariantList &params)
{
    const QString strTabela = requireName(strTabelaDada);

    // The destination's fields by position, key columns left out.
    QStringList names;
    {
        Recordset shape;
        if (!shape.open(ConnDestino, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(strTabela)))
            raise(shape.lastError().number() ? shape.lastError() : ConnDestino.lastError());
        // The limit counts the key columns too: 500 fields pass, 501 raise the error.
        if (shape.fieldCount() > kMaxTransferFields)
            raise(ErrorInfo(kSubscriptOutOfRange, QStringLiteral("Subscript out of range")));
        for (int i = 0; i < shape.fieldCount(); ++i) {
            const QString name = shape.fieldName(i);
            if (!isKeyName(name.toUpper()))
                names << name;
        }
    }

    if (prgBarrita)
        prgBarrita->setValue(0);
    QString counter = counterOf(strTabela);
    const long count = ContaRegistos_lng(strTabela, counter, QString(), &ConnOrigem);
    if (prgBarrita) {
        prgBarrita->setMinimum(0);
        // A count of 3 gives a maximum of 4. The extra step also keeps the range from being 0 to 0
        // for an empty table, which QProgressBar shows as a busy indicator.
        prgBarrita->setMaximum(static_cast<int>(count + 1));
        prgBarrita->setValue(0);
    }

    Recordset source;
    if (!source.open(ConnOrigem, QStringLiteral("SELECT * FROM %1 %2").arg(strTabela, strSQL), params))
        raise(source.lastError().number() ? source.lastError() : ConnOrigem.lastError());
    // Fields are matched by name, not position. Checking them all here means a missing one stops
    // the transfer before the first row is written; extra source fields are simply not copied.
    for (const QString &name : std::as_const(names)) {
        if (!source.hasField(name))
            raise(ErrorInfo(ErrorInfo::kItemNotFound, Recordset::kItemNotFoundText));
    }

    // One updatable recordset takes every new row; it reads no existing row.
    Recordset destination;
    if (!destination.open(ConnDestino, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(strTabela),
                          Recordset::Cursor::Updatable))
        raise(destination.lastError().number() ? destination.lastError() : ConnDestino.lastError());
    while (!source.isEOF()) {
        if (prgBarrita)
            prgBarrita->setValue(prgBarrita->value() + 1);
        // Each row needs the full sequence: addNew, the fields, then update.
        if (!destination.addNew())
            raise(destination.lastError());
        for (const QString &name : std::as_const(names)) {
            if (!destination.setField(name, source.value(name)))
                raise(destination.lastError());
        }
        if (!destination.update())
            raise(destination.lastError().number() ? destination.lastError() : ConnDestino.lastError());
        source.moveNext();
    }
    // The loop can also end because moveNext failed, so the error is checked before the transfer
    // counts as complete.
    if (source.lastError().number() != 0)
        raise(source.lastError());
    if (prgBarrita)
        prgBarrita->setValue(0);
    return true;
}

} // namespace wk
