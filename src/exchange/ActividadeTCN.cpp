// The exchange service's activity shown in its alert window, and
// the handhelds' receipts and veterinary documents still pending.
#include "data/DatabaseError.h"
#include "exchange/ActividadeTCN.h"
#include "exchange/EntidadesTCN.h"
#include "exchange/LigacaoTCN.h"
#include "exchange/frmComNet_ALERT.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QLabel>

namespace wk {

const QString ActividadeTCN::kAlertaActividade = QStringLiteral("Favor de verificar o sistema TCN");
// The ordering makes the first row the error with the lowest NumRegisto, and Actividade shows that
// row's description alone.
const QString ActividadeTCN::kInstrucaoActividade =
    QStringLiteral("SELECT Erro_Comunicacao_Descricao FROM Actividade WHERE Erro_Comunicacao = ? ORDER BY NumRegisto");

namespace {

// The IS NULL tests are needed because NULL <> 'S' is not true in SQL, so an unmarked receipt
// would otherwise drop out. The values bind in the order Processado, EnviadoTCN, Vendedor.
const QString kSqlRecibosPendentes =
    QStringLiteral("SELECT NumRegisto FROM PDA_Recibos WHERE (Processado IS NULL OR Processado <> ?) "
                   "AND (EnviadoTCN IS NULL OR EnviadoTCN <> ?) AND Vendedor = ?");
const QString kSqlVetPendentes =
    QStringLiteral("SELECT NumRegisto FROM Vet_MovCliente WHERE (Integrado IS NULL OR Integrado <> ?) AND Utilizador = ?");
// Runs on the exchange database, unlike the two statements above, which run on the company's.
const QString kSqlRecebidoPendente = QStringLiteral(
    "SELECT NumRegisto FROM FicheirosRecebe WHERE Emissor = ? AND Receptor = ? AND Tipo = ? AND Processada = ?");

// One row of the company read by the statement, or a DatabaseError.
bool existeNaEmpresa(const QString &sql, const QVariantList &valores)
{
    const std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
    // With no connection there is no recordset to take an error from, so raise gets two nulls.
    if (!principal)
        DatabaseError::raise(nullptr, nullptr);
    Recordset rs;
    // One row is enough, since only its existence is asked.
    if (!rs.open(*principal, principal->dialect().firstRows(sql, 1), valores))
        DatabaseError::raise(rs, *principal);
    return !rs.isEOF();
}

// A received record of type strTipo from strEmissor to strReceptor still to
// be processed; false when the exchange database is out of reach.
bool recebidoPendente(const QString &strEmissor, const QString &strReceptor, const QString &strTipo)
{
    // Declared before the recordset, so it is destroyed after it and the connection outlives the
    // reading.
    LigacaoTCN ligacao;
    if (!ligacao.abre(false))
        return false;
    Recordset rs;
    // The values follow the placeholders: sender, receiver, type, then "N" for Processada. A
    // failed read throws here, while a failed opening above answers false.
    if (!rs.open(*ligacao.conn, ligacao.conn->dialect().firstRows(kSqlRecebidoPendente, 1),
                 {strEmissor, strReceptor, strTipo, QStringLiteral("N")}))
        DatabaseError::raise(rs, *ligacao.conn);
    return !rs.isEOF();
}

// Reads one field of a company table. VerRecibosPendentes and VerVetPendentes pass an empty key
// and value for TarvoComNet_Config, whose Codigo is read without choosing a row.
QString campoEmpresa(const QString &tabela, const QString &campo, const QString &chave, const QString &valor)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    return Orbo::SelectCampo_str(tabela, campo, chave, valor, {}, conn);
}

} // namespace

// Gives the statements with their placeholders unbound. The received-record statement is left out
// because it belongs to the exchange database.
QStringList ActividadeTCN::InstrucoesPendentes()
{
    return {kSqlRecibosPendentes, kSqlVetPendentes};
}

// Looks up the client's salesman and exchange identity and the company's code, then asks the
// company database before the exchange one. A waiting local receipt therefore answers true even
// when the exchange database is out of reach.
bool ActividadeTCN::VerRecibosPendentes(const QString &strClienteVendedor)
{
    const QString strCodigo = QStringLiteral("Codigo");
    const QString strVendedor = campoEmpresa(QStringLiteral("Clientes"), QStringLiteral("Vendedor"), strCodigo,
                                             strClienteVendedor);
    const QString strIdentidade = campoEmpresa(QStringLiteral("Clientes"), QStringLiteral("ID_TarvoComNet"),
                                               strCodigo, strClienteVendedor);
    const QString strEmpresa = campoEmpresa(QStringLiteral("TarvoComNet_Config"), strCodigo, {}, {});
    const QString sim = QStringLiteral("S");
    // Both flags are compared with "S": a receipt with Processado Null and EnviadoTCN "N" waits,
    // one with either flag at "S" does not.
    if (existeNaEmpresa(kSqlRecibosPendentes, {sim, sim, strVendedor}))
        return true;
    return recebidoPendente(strIdentidade, strEmpresa, QStringLiteral("5015"));
}

bool ActividadeTCN::VerVetPendentes(const QString &strClienteVendedor, const QString &strUtilizador)
{
    const QString strCodigo = QStringLiteral("Codigo");
    const QString strIdentidade = campoEmpresa(QStringLiteral("Clientes"), QStringLiteral("ID_TarvoComNet"),
                                               strCodigo, strClienteVendedor);
    const QString strEmpresa = campoEmpresa(QStringLiteral("TarvoComNet_Config"), strCodigo, {}, {});
    // The documents are matched by user, not by client; the client's identity serves only the
    // exchange query below.
    if (existeNaEmpresa(kSqlVetPendentes, {QStringLiteral("S"), strUtilizador}))
        return true;
    return recebidoPendente(strIdentidade, strEmpresa, QStringLiteral("5026"));
}

void ActividadeTCN::Actividade()
{
    // The company's exchange code; a blank one leaves the alert as it is.
    QString strCodigo;
    // Filled because LeIdentidade reads both fields; not used here.
    QString strContribuinte;
    if (!EntidadesTCN::LeIdentidade(strCodigo, strContribuinte) || strCodigo.trimmed().isEmpty())
        return;

    LigacaoTCN ligacao;
    if (!ligacao.abre(false))
        return;
    bool erro = false;
    QString strDescricao;
    {
        // The inner block ends the recordset before the alert window is touched, so the
        // description is copied out of it first.
        Recordset rs;
        // A service whose state cannot be read says nothing either way.
        if (!rs.open(*ligacao.conn, kInstrucaoActividade, {1}))
            return;
        // The row itself marks the error, not its text, so an error with an empty description
        // still raises the alert.
        erro = !rs.isEOF();
        if (erro)
            strDescricao = rs.text(0);
    }
    if (!erro) {
        frmComNet_ALERT::Descarrega();
        return;
    }
    // Mostra can hand back null, and then there are no labels to fill. An alert already shown gets
    // its texts set again on each check.
    if (frmComNet_ALERT *alerta = frmComNet_ALERT::Mostra()) {
        alerta->lblAlerta()->setText(kAlertaActividade);
        alerta->lblMensagem()->setText(strDescricao);
    }
}

} // namespace wk
