/*
 * Counts the rows of a table, replaces Null columns with plain values and tells whether a table
 * exists. The cleaning pass first uses the count to size its progress display, then reads the
 * column types once and walks an updatable recordset, saving each changed column separately. Table
 * and field names are checked before they enter a statement; condition text is appended as it
 * comes and must begin with its own AND, with its values bound as parameters. Without an open
 * connection the methods give 0, change nothing or answer false.
 */
#include "data/Orbo.h"

#include "platform/Money.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlIdentifier.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

namespace wk {

namespace {

Connection *connectionOr(Connection *given)
{
    if (given)
        return given;
    // The raw pointer does not share ownership, so it is good only while the principal connection
    // stays alive. It may be null, which the caller must test.
    std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
    return principal.get();
}

// What a Null column of the table becomes: empty text, 0, or nothing (it
// stays Null) for dates, times and files.
enum class Blank { Text, Zero, MoneyZero, Keep };

QHash<QString, Blank> blanksOf(Connection &connection, const QString &table)
{
    QHash<QString, Blank> blanks;
    QSqlQuery query(connection.sqlDatabase());
    // The condition is false for every row, so only the column descriptions come back. If the
    // statement fails the map stays empty, and LimpaCamposNulos then keeps every Null.
    if (!query.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)))
        return blanks;
    const QList<SqlDialect::ValueKind> kinds = connection.dialect().columnKinds(query);
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i).toUpper();
        // The list of kinds may be shorter than the record; a column beyond its end counts as
        // Plain and is judged by its Qt type alone.
        const SqlDialect::ValueKind kind = i < kinds.size() ? kinds.at(i) : SqlDialect::ValueKind::Plain;
        Blank blank = Blank::Text;
        // Money and date kinds are settled before the Qt type is looked at, since a driver may
        // deliver such columns under a more general type.
        if (kind == SqlDialect::ValueKind::Money) {
            blank = Blank::MoneyZero;
        } else if (kind == SqlDialect::ValueKind::DateTime) {
            blank = Blank::Keep;
        } else {
            switch (record.field(i).metaType().id()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Bool:
                blank = Blank::Zero;
                break;
            case QMetaType::QByteArray:
            case QMetaType::QDate:
            case QMetaType::QTime:
            case QMetaType::QDateTime:
                blank = Blank::Keep;
                break;
            default:
                blank = Blank::Text;
            }
        }
        blanks.insert(name, blank);
    }
    return blanks;
}

} // namespace

// Counts the rows where the chosen field is not Null. A failure also gives 0, so the result does
// not tell an empty table from an unreadable one. A blank strCampoContador is filled in for the
// caller.
long Orbo::ContaRegistos_lng(const QString &strTabela, QString &strCampoContador, const QString &strWhere_Geral,
                             Connection *Connass, const QString &strInnerJoin, bool blnComDistinct,
                             const QVariantList &params, long lngAte)
{
    WaitCursor wait;
    Connection *connection = connectionOr(Connass);
    if (!connection || !connection->isOpen())
        return 0;

    // This field carries the "> 0" test in front of the condition. It follows the counted field
    // only when that one is chosen here; with a field named by the caller it remains NumRegisto.
    QString keyField = QStringLiteral("NumRegisto");
    if (strCampoContador.trimmed().isEmpty()) {
        const QString table = strTabela.toUpper();
        QString chosen;
        if (table == u"LINREC") {
            if (ServerCatalog::columnExists(*connection, QStringLiteral("LinRec"), QStringLiteral("NumRegisto")))
                chosen = QStringLiteral("NumRegisto");
            // If the table has both columns, this later test wins.
            if (ServerCatalog::columnExists(*connection, QStringLiteral("LinRec"), QStringLiteral("NumRegsito")))
                chosen = QStringLiteral("NumRegsito");
        } else if (table == u"PCAMPOS") {
            chosen = QStringLiteral("ID");
        } else if (table == u"PDOCUMENTOS") {
            chosen = QStringLiteral("Record");
        }
        if (chosen.isEmpty())
            chosen = QStringLiteral("NumRegisto");
        strCampoContador = chosen;
        keyField = chosen;
    }
    // Names reach the statement as text: a refused one counts nothing.
    const QString table = SqlIdentifier::checked(strTabela);
    const QString counted = SqlIdentifier::checked(strCampoContador);
    if (table.isEmpty() || counted.isEmpty())
        return 0;

    QString sql;
    // The cap applies only to a plain count; with blnComDistinct the limit is ignored and the full
    // count runs.
    if (lngAte > 0 && !blnComDistinct) {
        // The first lngAte rows that the full count would count (its field
        // not Null), counted.
        QString rows = QStringLiteral("SELECT %1 AS Contado FROM %2").arg(counted, table);
        if (!strInnerJoin.trimmed().isEmpty())
            rows += u' ' + strInnerJoin;
        rows += QStringLiteral(" WHERE %1 IS NOT NULL ").arg(counted);
        // The "> 0" test gives strWhere_Geral something to follow, so " and Util=?" becomes a
        // complete condition. The text is joined after arg(), which leaves any percent signs in it
        // alone.
        if (!strWhere_Geral.trimmed().isEmpty())
            rows += QStringLiteral(" AND %1 > 0 ").arg(keyField) + strWhere_Geral;
        // Where long is wider than int, a larger limit would be cut by the cast, so it is clamped
        // first. With a limit of 1 the outer count gives 0 or 1, a cheap test for existence.
        sql = QStringLiteral("SELECT COUNT(Contado) AS TotReg FROM (")
            + connection->dialect().firstRows(rows, int(qMin<long>(lngAte, 2147483647L)))
            + QStringLiteral(") AS Contados");
    } else {
        sql = QStringLiteral("SELECT COUNT(%1%2) AS TotReg FROM %3")
                  .arg(blnComDistinct ? QStringLiteral("DISTINCT ") : QString(), counted, table);
        if (!strInnerJoin.trimmed().isEmpty())
            sql += u' ' + strInnerJoin;
        if (!strWhere_Geral.trimmed().isEmpty())
            sql += QStringLiteral(" WHERE %1 > 0 ").arg(keyField) + strWhere_Geral;
    }

    Recordset rs;
    if (!rs.open(*connection, sql, params, Recordset::Cursor::ForwardOnly) || rs.isEOF())
        return 0;
    const QVariant total = rs.value(QStringLiteral("TotReg"));
    return total.isValid() && !total.isNull() ? long(total.toLongLong()) : 0;
}

// Replaces Null values in one record, in the records that meet a condition, or in the whole table
// when neither is given.
void Orbo::LimpaCamposNulos(Connection *Coneccao, const QString &strTabela, long lngNumRegisto,
                            const QString &strSQL_AND, const QVariantList &params)
{
    const QString table = SqlIdentifier::checked(strTabela);
    if (!Coneccao || !Coneccao->isOpen() || table.isEmpty())
        return;

    QString sql = QStringLiteral("SELECT * FROM %1").arg(table);
    QVariantList bound;
    // A record number takes precedence: the condition and its parameters are then left out of this
    // statement.
    if (lngNumRegisto != 0) {
        sql += QStringLiteral(" WHERE NumRegisto = ?");
        bound << qint64(lngNumRegisto);
    } else if (!strSQL_AND.trimmed().isEmpty()) {
        sql += QStringLiteral(" WHERE NumRegisto > 0 ") + strSQL_AND;
        bound = params;
    }

    QString field;
    prgMenu(true, ContaRegistos_lng(table, field, strSQL_AND, Coneccao, QString(), false, params));

    const QHash<QString, Blank> blanks = blanksOf(*Coneccao, table);
    // Key columns and CONFPASSA are never filled in. The names are in upper case because they are
    // compared with the upper-cased field name.
    static const QStringList kept = {QStringLiteral("NUMREGISTO"), QStringLiteral("NUMREGSITO"),
                                     QStringLiteral("ID"), QStringLiteral("RECORD"), QStringLiteral("CONFPASSA")};
    Recordset rs;
    if (rs.open(*Coneccao, sql, bound, Recordset::Cursor::Updatable)) {
        while (!rs.isEOF()) {
            prgMenu_Value();
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QString name = rs.fieldName(i);
                if (kept.contains(name.toUpper()) || !rs.isNull(name))
                    continue;
                // A column unknown to the map falls back to Keep, whose continue goes on to the
                // next column without an update.
                switch (blanks.value(name.toUpper(), Blank::Keep)) {
                case Blank::Text:
                    rs.setField(name, QString(QLatin1String("")));
                    break;
                case Blank::Zero:
                    rs.setField(name, 0);
                    break;
                case Blank::MoneyZero:
                    rs.setField(name, QVariant::fromValue(Money()));
                    break;
                case Blank::Keep:
                    continue;
                }
                // Saving one column at a time means that a refused value is cancelled alone and
                // the other columns of the row keep their changes.
                if (!rs.update())
                    rs.cancelUpdate();
            }
            if (!rs.moveNext())
                break;
        }
        rs.close();
    }
    // Reached also when the recordset did not open, so the progress display started above is ended
    // either way.
    prgMenu(false, 0);
}

bool Orbo::Ver_Se_Existe_Tabela_bln(const QString &strNomeTabela, Connection *Conn)
{
    return Conn && Conn->isOpen() && ServerCatalog::tableExists(*Conn, strNomeTabela);
}

} // namespace wk
