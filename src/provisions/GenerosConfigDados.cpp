#include "provisions/GenerosConfigDados.h"

#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

// The first row is the oldest one: an unordered read could give, on an
// engine that moves an updated row, another row after each save.
const QString kLeitura = QStringLiteral("SELECT NumRegisto, Margem, Papel FROM GenerosConfig ORDER BY NumRegisto");
const QString kActualizacao = QStringLiteral("UPDATE GenerosConfig SET Margem = ?, Papel = ? WHERE NumRegisto = ?");
const QString kInsercao = QStringLiteral("INSERT INTO GenerosConfig (Margem, Papel) VALUES (?, ?)");

} // namespace

QStringList GenerosConfigDados::Instrucoes()
{
    return {kLeitura, kActualizacao, kInsercao};
}

std::optional<GenerosConfigDados::Valores> GenerosConfigDados::Le(Connection &conn)
{
    if (!conn.isOpen())
        return std::nullopt;
    Recordset rs;
    if (!rs.open(conn, kLeitura, Recordset::Cursor::ForwardOnly) || rs.isEOF())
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
            std::optional<qint64> registo;
            {
                Recordset rs;
                if (!rs.open(conn, kLeitura, Recordset::Cursor::ForwardOnly))
                    DatabaseError::raise(rs, conn);
                if (!rs.isEOF())
                    registo = rs.toLong(QStringLiteral("NumRegisto"));
            }
            const QVariant margem = QVariant::fromValue(valores.Margem);
            // An empty layout is stored as an empty text, never as Null.
            const QString papel = valores.Papel.isNull() ? QStringLiteral("") : valores.Papel;
            const bool gravou = registo ? conn.execute(kActualizacao, {margem, papel, *registo})
                                        : conn.execute(kInsercao, {margem, papel});
            if (!gravou)
                DatabaseError::raise(nullptr, &conn);
        });
    } catch (const DatabaseError &e) {
        return falha(e.error());
    }
    return true;
}

} // namespace wk
