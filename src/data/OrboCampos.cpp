// Orbo: one field of one row, and numbers typed as text.
#include "data/Orbo.h"

#include "common/NumberReader.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlIdentifier.h"

namespace wk {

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
        for (auto it = condicao.cbegin(); it != condicao.cend(); ++it) {
            const QString column = SqlIdentifier::checked(it.key());
            if (column.isEmpty())
                return {};
            sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
            params.append(it.value());
        }
    }
    Recordset rs;
    if (!rs.open(*conn, sql, params) || rs.isEOF())
        return {};
    return rs.text(campo);
}

} // namespace wk
