/*
 * Looks for gaps in a company's configuration and stops at the first one. Table checks go through
 * hasRows, and the session values are compared with the empty text, so CarregarParamGeral has to
 * have filled the session beforehand. Each failed check returns through refuse, which shows the
 * message and gives false.
 */
#include "startup/MainMod.h"

#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace wk {

namespace {

// True when the query gives at least one row; a query that fails gives none.
bool hasRows(Connection &conn, const QString &sql, const QVariantList &params = {})
{
    Recordset rs;
    if (!rs.open(conn, sql, params))
        return false;
    const bool found = !MainMod::RecordsetVazio(rs);
    rs.close();
    return found;
}

bool hasSettingsRow(Connection &conn, const QString &user)
{
    return hasRows(conn, QStringLiteral("Select * from UtilConfGeral where utilizador = ?"), {user});
}

QString userNotConfigured(const QString &user)
{
    return QStringLiteral("Tem que Configurar o Utilizador -> ") + user + QStringLiteral(" !");
}

bool refuse(MessageIcon icon, const QString &text)
{
    Dialogs::message(icon, text);
    return false;
}

} // namespace

bool MainMod::VerificaConfiguracao()
{
    const Session &s = Session::instance();
    Connection &conn = *Orbo::connPrincipal();

    if (!hasRows(conn, QStringLiteral("Select * from Localizacao")))
        return refuse(MessageIcon::Critical, QStringLiteral("Não tem Localizações definidas!"));

    // The entries refer to the session's own strings instead of copying them, and their order
    // decides which gap is reported first. The messages are UTF-8 bytes, hence fromUtf8 below.
    const struct
    {
        const QString &value;
        const char *message;
    } required[] = {
        {s.strCambioDefeito, "Não tem Câmbio de Moeda Nacional Definido!"},
        {s.strCambioEuro, "Não tem Câmbio de Moeda Europeia Definido!"},
        {s.strAnoEmAberto, "Não tem o Ano Definido!"},
        {s.strMesEmAberto, "Não tem o Mês Definido!"},
        {s.strSimboloPesquisa, "Não tem o Simbolo Definido!"},
        {s.strArmazemUtilizador, "Não tem o Armazém Definido!"},
        {s.strCaixaUtilizador, "Não tem o Caixa Definido!"},
    };
    for (const auto &r : required) {
        if (r.value.isEmpty()) // blanks pass: only the empty text is missing
            return refuse(MessageIcon::Information, QString::fromUtf8(r.message));
    }

    if (!hasRows(conn, QStringLiteral("Select * from Armazens")))
        return refuse(MessageIcon::Information, QStringLiteral("Tem que definir os Armazens!"));
    if (!hasRows(conn, QStringLiteral("Select * from UtilConfGeral")))
        return refuse(MessageIcon::Information, QStringLiteral("Tem que Configurar os Utilizadores!"));

    // The supervisor answers for every user's settings but the support user's.
    if (s.strCodigoUtilizador == QLatin1String("01")) {
        // The codes are collected and the result closed before the settings queries start, so two
        // results are never open on the connection together. If the query fails the list stays
        // empty and the loop checks nobody.
        QStringList users;
        Recordset rs;
        if (rs.open(conn, QStringLiteral("Select codigo from Utilizador order by codigo"))) {
            for (; !rs.isEOF(); rs.moveNext())
                users << rs.text(QStringLiteral("codigo"));
            rs.close();
        }
        for (const QString &user : users) {
            // With users 00, 01, 02 and 03 and a settings row for 01 only, 00 is skipped and 02 is
            // the one named.
            if (user != QLatin1String("00") && !hasSettingsRow(conn, user))
                return refuse(MessageIcon::Information, userNotConfigured(user));
        }
    }

    // This applies to every login, so the support user "00", skipped above, needs a settings row
    // when logged in.
    if (!hasSettingsRow(conn, s.strCodigoUtilizador))
        return refuse(MessageIcon::Information, userNotConfigured(s.strCodigoUtilizador));
    return true;
}

} // namespace wk
