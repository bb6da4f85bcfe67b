// Orbo: one field of one row, and numbers typed as text.
#include "data/Orbo.h"

#include "common/NumberReader.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlIdentifier.h"

namespace wk {

namespace {

// " AND column = ?" for each test of the condition, its value appended to
// params; false when a column name is refused (SqlIdentifier).
bool condicaoSql(const QVariantMap &condicao, QString &sql, QVariantList &params)
{
    for (auto it = condicao.cbegin(); it != condicao.cend(); ++it) {
        const QString column = SqlIdentifier::checked(it.key());
        if (column.isEmpty())
            return false;
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
        params.append(it.value());
    }
    return true;
}

} // namespace

double Orbo::TextoParaNumero(QString text, const QString &separadorMilhares, const QString &separadorDecimal)
{
    text = text.trimmed();
    QString result;
    for (QChar c : text) {
        QString caracter(c);
        if (QString(caracter).remove(u' ') == separadorMilhares)
            caracter.clear();
        if (QString(caracter).remove(u' ') == separadorDecimal)
            caracter = QStringLiteral(".");
        result += caracter;
    }
    return NumberReader::toDouble(result, true);
}

QString Orbo::SelectCampo_str(const QString &strTabela, const QString &strCampo, const QString &strCampoChave,
                              const QString &strValorChave, const QVariantMap &condicao,
                              std::shared_ptr<Connection> &conn)
{
    if (!ligacaoOuPrincipal(conn).isOpen())
        return {};
    // Names reach the statement as text: a refused one is a failed query.
    const QString campo = SqlIdentifier::checked(strCampo);
    const QString tabela = SqlIdentifier::checked(strTabela);
    if (campo.isEmpty() || tabela.isEmpty())
        return {};
    QVariantList params;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(campo, tabela);
    if (!strCampoChave.isEmpty() || !strValorChave.isEmpty()) {
        const QString campoChave = SqlIdentifier::checked(strCampoChave);
        if (campoChave.isEmpty())
            return {};
        sql += QStringLiteral(" WHERE %1 = ?").arg(campoChave);
        params.append(strValorChave);
        if (!condicaoSql(condicao, sql, params))
            return {};
    }
    Recordset rs;
    if (!rs.open(*conn, sql, params) || rs.isEOF())
        return {};
    return rs.text(campo);
}

QString Orbo::ProximoCodigoNumerico(const QString &strCampo, const QString &strTabela, const QVariantMap &condicao)
{
    std::shared_ptr<Connection> &conn = connPrincipal();
    if (!conn->isOpen())
        return {};
    // Names reach the statement as text: a refused one is a failed query.
    const QString campo = SqlIdentifier::checked(strCampo);
    const QString tabela = SqlIdentifier::checked(strTabela);
    if (campo.isEmpty() || tabela.isEmpty())
        return {};
    // Only codes made of digits count; each is compared by its value.
    const QString asText = QStringLiteral("CAST(%1 AS TEXT)").arg(campo);
    QVariantList params;
    QString sql = QStringLiteral("SELECT MAX(CAST(%1 AS NUMERIC)) AS Maximo FROM %2 WHERE %3")
                      .arg(asText, tabela, conn->dialect().digitsOnly(asText));
    if (!condicaoSql(condicao, sql, params))
        return {};
    Recordset rs;
    if (!rs.open(*conn, sql, params))
        return {};
    if (rs.isEOF() || rs.isNull(QStringLiteral("Maximo")))
        return QStringLiteral("1");
    const QString greatest = rs.text(QStringLiteral("Maximo")).trimmed();
    rs.close();
    // Digits only, so the text is the whole number (a decimal point and zeros
    // may follow on some engines).
    QString digits = greatest.section(u'.', 0, 0);
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    // Add 1 to the decimal text, however long it is.
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
    }
    if (i < 0)
        digits.prepend(u'1');
    return digits;
}

} // namespace wk
