/*
 * Keeps small settings in the table UtilConfig_Div, one row per user, form and key, each value
 * held as text beside the name of its type. Saving runs the value through storedForm to get both
 * texts and then writes them with an upsert. The two reading overloads share readStored, which
 * rebuilds a typed value through valueOf, and differ in what they return for a blank. Reads and
 * writes use the shared connection from connPrincipal, and when that is null or closed the caller
 * learns it from the returned value, not from an exception.
 */
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "data/DatabaseError.h"
#include "platform/Money.h"
#include "platform/NumberText.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <cmath>
#include <stdexcept>

namespace wk {

namespace {

const QString kTable = QStringLiteral("UtilConfig_Div");

// The type name and text a value is kept as; false when it has no text.
bool storedForm(const QVariant &value, QString *type, QString *text)
{
    if (!value.isValid())
        return false;
    // Money is a registered type whose id is known only at run time, so it cannot be a case label
    // and is tested before the switch.
    if (value.metaType() == QMetaType::fromType<Money>()) {
        *type = QStringLiteral("Currency");
        *text = EDiv::CurToSQL(value.value<Money>());
        return true;
    }
    switch (value.metaType().id()) {
    // The width is not kept: a qlonglong of 5 is stored as "Long" and comes back from valueOf as
    // an int.
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        *type = QStringLiteral("Long");
        *text = QString::number(value.toLongLong());
        return true;
    case QMetaType::Short:
        *type = QStringLiteral("Integer");
        *text = QString::number(value.toInt());
        return true;
    // Seven digits hide the widening noise: 0.1f as a double is 0.100000001490116, but is stored
    // as "0.1".
    case QMetaType::Float:
        *type = QStringLiteral("Single");
        *text = QString::number(double(value.toFloat()), 'g', 7);
        return true;
    case QMetaType::Double:
        *type = QStringLiteral("Double");
        *text = QString::number(value.toDouble(), 'g', 15);
        return true;
    case QMetaType::Bool:
        *type = QStringLiteral("Boolean");
        *text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return true;
    // Dates are stored under "String", so a reader gets the text back and not a QDate or
    // QDateTime.
    case QMetaType::QDate:
        *type = QStringLiteral("String");
        *text = value.toDate().toString(QStringLiteral("dd-MM-yyyy"));
        return true;
    case QMetaType::QDateTime:
        *type = QStringLiteral("String");
        *text = value.toDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
        return true;
    default:
        if (!value.canConvert<QString>())
            return false;
        *type = QStringLiteral("String");
        *text = value.toString();
        return true;
    }
}

double numberOf(const QString &text)
{
    bool ok = false;
    double number = NumberText::parse(text.trimmed(), &ok);
    // The second attempt takes forms such as "1e+20", which the 'g' format in storedForm writes
    // for large numbers.
    if (!ok)
        number = text.trimmed().toDouble(&ok);
    // This is not a DatabaseError and the readers do not catch it, so it reaches whoever asked for
    // the setting.
    if (!ok)
        throw std::invalid_argument("Type mismatch");
    return number;
}

QVariant valueOf(const QString &type, const QString &text)
{
    const QString upper = type.trimmed().toUpper();
    // Commas are dropped first, so "1,234.50" is read as 1234.50. A saved Money does not come back
    // as a Money.
    if (upper == u"CURRENCY")
        return NumberReader::toDouble(QString(text).remove(u','), true);
    if (upper == u"LONG" || upper == u"INTEGER") {
        // Halves go to the even number under the default rounding mode: "2.5" gives 2 and "3.5"
        // gives 4.
        const double whole = std::nearbyint(numberOf(text));
        if (whole >= -2147483648.0 && whole <= 2147483647.0)
            return int(whole);
        return qlonglong(whole);
    }
    if (upper == u"SINGLE")
        return float(numberOf(text));
    if (upper == u"DOUBLE")
        return numberOf(text);
    // Besides the two words that storedForm writes, numbers are accepted: "-1" is true and "0" is
    // false.
    if (upper == u"BOOLEAN") {
        const QString t = text.trimmed();
        if (t.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        return numberOf(t) != 0;
    }
    return text;
}

// The stored value, or an empty text when there is none. An invalid
// QVariant when connPrincipal is closed.
QVariant readStored(const QString &user, const QString &form, const QString &key)
{
    Connection *connection = Orbo::connPrincipal().get();
    if (!connection || !connection->isOpen())
        return QVariant();
    Recordset rs;
    if (!rs.open(*connection,
                 QStringLiteral("SELECT Conteudo, TipoConteudo FROM UtilConfig_Div"
                                " WHERE Utilizador = ? AND NomeForm = ? AND Chave = ?"),
                 {user, form, key}))
        throw DatabaseError(rs.lastError() ? rs.lastError() : connection->lastError());
    // A missing row gives an empty text, not an invalid QVariant, so callers can tell it from a
    // closed connection.
    if (rs.isEOF())
        return QString(QLatin1String(""));
    return valueOf(rs.text(QStringLiteral("TipoConteudo")), rs.text(QStringLiteral("Conteudo")));
}

// Only texts can be blank; a stored 0 or False is a real value and must not be replaced by a
// default.
bool isBlank(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

} // namespace

bool Orbo::UtilConfig_Div_Guarda_bln(const QString &strUtilizador, const QString &strNomeForme,
                                     const QString &strChave, const QVariant &Conteudo)
{
    QString type;
    QString text;
    if (!storedForm(Conteudo, &type, &text))
        return false;
    Connection *connection = connPrincipal().get();
    if (!connection || !connection->isOpen())
        return false;
    try {
        const QDateTime now = Get_DataSysServer(connection);
        const QStringList columns = {QStringLiteral("Utilizador"), QStringLiteral("NomeForm"),
                                     QStringLiteral("Chave"),      QStringLiteral("Conteudo"),
                                     QStringLiteral("TipoConteudo"), QStringLiteral("DataSys")};
        // The three key columns decide which row is replaced, and the values passed to execute
        // must stay in the order of columns.
        const QString sql = connection->dialect().upsert(
            kTable, columns, {QStringLiteral("Utilizador"), QStringLiteral("NomeForm"), QStringLiteral("Chave")});
        return connection->execute(sql, {strUtilizador, strNomeForme, strChave, text, type, now});
    } catch (const DatabaseError &) {
        return false;
    }
}

QVariant Orbo::UtilConfig_Div_Retorna_var(const QString &strUtilizador, const QString &strNomeForme,
                                          const QString &strChave)
{
    const QVariant value = readStored(strUtilizador, strNomeForme, strChave);
    // Here a missing row, a blank text and a closed connection all end as an invalid QVariant.
    return isBlank(value) ? QVariant() : value;
}

QVariant Orbo::UtilConfig_Div_Retorna_var(const QString &strUtilizador, const QString &strNomeForme,
                                          const QString &strChave, const QVariant &strDefault)
{
    const QVariant value = readStored(strUtilizador, strNomeForme, strChave);
    // With the connection closed the default is not used; the invalid QVariant goes to the caller.
    if (!value.isValid())
        return value;
    if (!isBlank(value))
        return value;
    // An invalid default becomes an empty text, so that an invalid result from this overload still
    // means only a closed connection.
    return strDefault.isValid() ? strDefault : QVariant(QString(QLatin1String("")));
}

} // namespace wk
