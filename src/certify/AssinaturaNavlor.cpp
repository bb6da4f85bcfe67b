/*
 * Ties the shared signature chain to the ship ledger: signing, the sequence check and the list of
 * statements all go through one CadeiaAssinatura. With a single table there is no kind letter to
 * translate, and so none to refuse.
 */
#include "certify/AssinaturaNavlor.h"

#include "certify/CadeiaAssinatura.h"
#include "certify/ChaveAssinatura.h"

namespace wk {

namespace {

const QString kLedger = QStringLiteral("NavlorMovNavios");

} // namespace

const CadeiaAssinatura &AssinaturaNavlor::cadeia()
{
    static const CadeiaAssinatura cadeia({QStringLiteral("NavlorTipos"), kLedger, false, false});
    return cadeia;
}

QStringList AssinaturaNavlor::Instrucoes(const SqlDialect &dialecto)
{
    return cadeia().Instrucoes(dialecto, kLedger);
}

bool AssinaturaNavlor::GerarAssinatura_bln(QString &Hash, int &HashControl, QString &NotaCertificacao,
                                           Connection &conn, const QString &strTipo, const QString &strNumero,
                                           const QString &strData, const QDateTime &DataSys, const Money &curTotal)
{
    // The chain takes the table on each call; it must be the one given to cadeia(), or signing and
    // the sequence check would look at different documents.
    return cadeia().GerarAssinatura(Hash, HashControl, NotaCertificacao, conn, strTipo, strNumero, strData, DataSys,
                                    curTotal, kLedger);
}

bool AssinaturaNavlor::VerificaSequencia_bln(Connection &conn, const QString &strTipo, const QString &strNumero,
                                             const QString &strData)
{
    return cadeia().VerificaSequencia(conn, strTipo, strNumero, strData);
}

ChaveRSA AssinaturaNavlor::CarregaChave()
{
    // The same key as Assinatura::CarregaChave gives: replacing it affects both.
    return ChaveAssinatura::CarregaChave();
}

} // namespace wk
