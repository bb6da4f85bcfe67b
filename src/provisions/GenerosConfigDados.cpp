#include "provisions/GenerosConfigDados.h"

#include "agency/LinhaConfiguracao.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

// The row is the oldest one.
const LinhaConfiguracao kLinha(
    QStringLiteral("SELECT NumRegisto, Margem, Papel FROM GenerosConfig ORDER BY NumRegisto"),
    QStringLiteral("UPDATE GenerosConfig SET Margem = ?, Papel = ? WHERE NumRegisto = ?"),
    QStringLiteral("INSERT INTO GenerosConfig (Margem, Papel) VALUES (?, ?)"));

} // namespace

QStringList GenerosConfigDados::Instrucoes()
{
    return kLinha.Instrucoes();
}

std::optional<GenerosConfigDados::Valores> GenerosConfigDados::Le(Connection &conn)
{
    Recordset rs;
    if (!kLinha.Abre(conn, rs))
        return std::nullopt;
    Valores valores;
    valores.Margem = rs.money(QStringLiteral("Margem"));
    valores.Papel = rs.text(QStringLiteral("Papel"));
    return valores;
}

bool GenerosConfigDados::Grava(Connection &conn, const Valores &valores, ErrorInfo *erro)
{
    const auto falha = [erro](const ErrorInfo &causa) {
        if (erro)
            *erro = causa;
        return false;
    };
    if (!conn.isOpen())
        return falha(ErrorInfo::objectClosed());
    try {
        Orbo::SobNumerador(conn, [&] {
            // The row to write, looked for under the lock: a first row
            // another workstation has just added is found here.
            const std::optional<qint64> registo = kLinha.NumRegisto(conn);
            // An empty layout is stored as an empty text, never as Null.
            const QString papel = valores.Papel.isNull() ? QStringLiteral("") : valores.Papel;
            kLinha.Grava(conn, registo, {QVariant::fromValue(valores.Margem), papel});
        });
    } catch (const DatabaseError &e) {
        return falha(e.error());
    }
    return true;
}

} // namespace wk
