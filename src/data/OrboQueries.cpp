// Orbo: single-value queries and the server's clock.
#include "data/Orbo.h"

#include "common/NumberReader.h"

#include "data/DatabaseError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <cmath>

namespace wk {

namespace {

// Turns a null or closed pointer into a DatabaseError, so the callers below can use the returned
// reference without a test of their own. Select_Retorna_Campo_var does not go through it, because
// it answers with a fallback instead of throwing.
Connection &openConnection(Connection *conn)
{
    if (!conn || !conn->isOpen())
        throw DatabaseError(ErrorInfo::objectClosed());
    return *conn;
}

QString plainNumber(double value)
{
    // Whole values go through qint64 because 'g' with 15 digits would print 1e15 as "1e+15". The
    // 9.0e15 bound keeps them below 2^53, where a double still holds every integer exactly.
    if (value == std::floor(value) && std::fabs(value) < 9.0e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

} // namespace

QVariant Orbo::Select_Retorna_Campo_var(const QString &strSelect_Completo, const QString &strCampo_Retorno,
                                        Connection *connectyon, bool blnRetornaCampoValor,
                                        const QVariantList &params)
{
    const QVariant fallback = blnRetornaCampoValor ? QVariant(0) : QVariant(QString());
    if (!connectyon || !connectyon->isOpen())
        return fallback;
    Recordset rs;
    // The order matters: the row and the field are looked at only once the open has succeeded. A
    // failed query, no row and an unknown column all give the same fallback, so the caller cannot
    // tell them apart.
    if (!rs.open(*connectyon, strSelect_Completo, params) || rs.isEOF() || !rs.hasField(strCampo_Retorno))
        return fallback;
    const QVariant value = rs.value(strCampo_Retorno);
    rs.close();
    if (!value.isValid() || value.isNull())
        return fallback;
    return value;
}

QDateTime Orbo::Get_DataSysServer(Connection *connDataSys)
{
    Connection &conn = openConnection(connDataSys);
    Recordset rs;
    if (!rs.open(conn, QStringLiteral("SELECT %1 AS MDataSys").arg(conn.dialect().currentDateTime())) || rs.isEOF())
        DatabaseError::raise(rs, conn);
    const QDateTime value = conn.dialect().dateTimeFromDb(rs.value(QStringLiteral("MDataSys")));
    rs.close();
    if (!value.isValid())
        throw DatabaseError(ErrorInfo(ErrorInfo::kProviderUnspecified, QStringLiteral("server time unreadable")));
    return value;
}

QDateTime Orbo::Get_DataServer(Connection *connDataSys)
{
    return QDateTime(Get_DataSysServer(connDataSys).date(), QTime(0, 0));
}

QString Orbo::Get_DataSysServer_InsertIntoSQL(Connection *connDataSys)
{
    // Must come before connDataSys is dereferenced below, since this call throws when the pointer
    // is null or closed.
    const QDateTime now = Get_DataSysServer(connDataSys);
    return QLatin1Char(' ') + connDataSys->dialect().dateTimeLiteral(now) + QLatin1Char(' ');
}

QString Orbo::GetProximoCodigo(Connection *Conn, const QString &strTabela, const QString &strCampo)
{
    Connection &conn = openConnection(Conn);
    Recordset rs;
    if (!rs.open(conn, QStringLiteral("SELECT MAX(%1) AS MReturn FROM %2").arg(strCampo, strTabela)))
        DatabaseError::raise(rs, conn);
    // No row, or an empty table (Null), counts as 0.
    const QString greatest = rs.isEOF() ? QStringLiteral("0") : rs.text(QStringLiteral("MReturn"));
    rs.close();
    // A greatest value of 41 gives "42" and an empty table gives "1", without zero padding.
    // Nothing is written, so the number is not reserved.
    return plainNumber(NumberReader::toDouble(greatest, false) + 1);
}

QString Orbo::FormataDataSys_Hora(const QDateTime &strDataSys)
{
    // An invalid stamp gives the same text as midnight.
    if (!strDataSys.isValid())
        return QStringLiteral("00:00:00");
    const QTime t = strDataSys.time();
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString Orbo::Select_Retorna_GData(const QString &strCampo, QString &strCampoRet)
{
    // The alias is written back so the caller knows which column to read: a blank one with
    // strCampo "Data" becomes "MData".
    if (strCampoRet.trimmed().isEmpty())
        strCampoRet = QLatin1Char('M') + strCampo;
    // Both engines know SUBSTR and ||; the alias follows the expression.
    return QStringLiteral("substr(%1,9,2) || '-' || substr(%1,6,2) || '-' || substr(%1,1,4) AS %2")
        .arg(strCampo, strCampoRet);
}

} // namespace wk
