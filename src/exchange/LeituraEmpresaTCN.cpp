// The company reads every record builder shares: a statement's
// rows read whole, the first value of a statement, an entity's exchange
// code and the head office's.
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/FilaTCN.h"
#include "exchange/LeituraEmpresaTCN.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

namespace wk {

namespace {

// The exchange code of an entity of each kind, by its code.
const std::pair<const char *, QString> kCodigosEntidade[] = {
    {"C", QStringLiteral("SELECT ID_TarvoComNet FROM Clientes WHERE Codigo = ? ORDER BY NumRegisto")},
    {"F", QStringLiteral("SELECT ID_TarvoComNet FROM Fornece WHERE Codigo = ? ORDER BY NumRegisto")},
    {"D", QStringLiteral("SELECT ID_TarvoComNet FROM Delegados WHERE Codigo = ? ORDER BY NumRegisto")},
};
const QString kSqlCodigoSede = QStringLiteral("SELECT CodigoSede FROM TarvoComNet_Config ORDER BY NumRegisto");

} // namespace

void LeituraEmpresaTCN::AbreLeitura(Recordset &rs, const QString &sql, const QVariantList &valores)
{
    // Every row read at the opening: the builders read further rows (the
    // supplier, the product) while they go through the lines, and a
    // connection streams one result at a time.
    Connection &principal = Orbo::connPrincipalAberta();
    if (!rs.open(principal, sql, valores, Recordset::Cursor::Static))
        DatabaseError::raise(rs, principal);
}

QString LeituraEmpresaTCN::PrimeiroValor_str(const QString &sql, const QVariantList &valores)
{
    Connection &principal = Orbo::connPrincipalAberta();
    Recordset rs;
    if (!rs.open(principal, principal.dialect().firstRows(sql, 1), valores))
        DatabaseError::raise(rs, principal);
    return rs.isEOF() ? QString() : rs.text(0);
}

bool LeituraEmpresaTCN::ReceptorEntidade(QString &strReceptor, const QString &strCodigoEntidade,
                                         const QString &strCliFor)
{
    for (const auto &[tipo, sql] : kCodigosEntidade) {
        if (strCliFor == QLatin1String(tipo)) {
            strReceptor = PrimeiroValor_str(sql, {strCodigoEntidade});
            return true;
        }
    }
    return false;
}

QString LeituraEmpresaTCN::CodigoSede_str()
{
    return PrimeiroValor_str(kSqlCodigoSede, {});
}

QStringList LeituraEmpresaTCN::Instrucoes()
{
    QStringList instrucoes;
    for (const auto &[tipo, sql] : kCodigosEntidade)
        instrucoes << sql;
    return instrucoes << kSqlCodigoSede << FilaTCN::kInstrucaoDescricaoEnvia;
}

} // namespace wk
