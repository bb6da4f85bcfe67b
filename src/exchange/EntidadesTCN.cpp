// The queries on exchange identities and received files, the company's own
// identity copied into the exchange database, and the entities left out of
// the exchange of a document type.
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/EntidadesTCN.h"
#include "exchange/FilaTCN.h"
#include "exchange/LigacaoTCN.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

namespace wk {

namespace {

const QString kSqlClienteTCN = QStringLiteral("SELECT NumRegisto FROM ClientesTCN WHERE Codigo = ?");
const QString kSqlNovoClienteTCN = QStringLiteral("INSERT INTO ClientesTCN (Codigo, Contribuinte) VALUES (?, ?)");
const QString kSqlContribuinteTCN = QStringLiteral("UPDATE ClientesTCN SET Contribuinte = ? WHERE NumRegisto = ?");
// Keyed by the record's own number, so no row limit is needed.
const QString kSqlSituacaoFicheiro = QStringLiteral("SELECT Processada FROM FicheirosRecebe WHERE NumRegisto = ?");

} // namespace

// Reads the company's exchange code and taxpayer number from the first identity row. Both outputs
// are cleared first, so a failure leaves no old values behind. True means only that the read
// worked: without a row it still returns true with both texts empty, which is why callers also
// test for a blank code.
bool EntidadesTCN::LeIdentidade(QString &strCodigo, QString &strContribuinte)
{
    strCodigo.clear();
    strContribuinte.clear();
    const std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
    if (!principal || !principal->isOpen())
        return false;
    Recordset rs;
    if (!rs.open(*principal, principal->dialect().firstRows(FilaTCN::kInstrucaoIdentidade, 1)))
        return false;
    if (!rs.isEOF()) {
        strCodigo = rs.text(0);
        strContribuinte = rs.text(1);
    }
    return true;
}

// Inserts the company's row in ClientesTCN or updates its taxpayer number. It reports nothing: a
// blank code, an unreachable database, a lacking table or a failed statement simply ends the work.
void EntidadesTCN::Actualiza_ClienteTCN_DB()
{
    QString strCodigo;
    QString strContribuinte;
    if (!LeIdentidade(strCodigo, strContribuinte) || strCodigo.trimmed().isEmpty())
        return;

    LigacaoTCN ligacao;
    if (!Orbo::Abre_Conn_TarvoComNet_bln(ligacao.conn, true))
        return;
    Connection &tcn = *ligacao.conn;
    if (!ServerCatalog::tableExists(tcn, QStringLiteral("ClientesTCN")))
        return;
    bool ok = false;
    // The ok flag tells a failed read from a lookup without a row. Both can leave the value null,
    // and without the check a failed read would lead to an INSERT for a code that may already be
    // there.
    const QVariant numRegisto = tcn.scalarQuietly(kSqlClienteTCN, {strCodigo}, &ok);
    if (!ok)
        return;
    // A null number means the code has no row yet; otherwise the row found is updated by its
    // number.
    if (numRegisto.isNull())
        tcn.executeQuietly(kSqlNovoClienteTCN, {strCodigo, strContribuinte});
    else
        tcn.executeQuietly(kSqlContribuinteTCN, {strContribuinte, numRegisto});
}

// An empty answer can mean that the exchange database did not open, that the record does not exist
// or that its state is empty. A failed read throws instead.
QString EntidadesTCN::VerSituacao_Ficheiro_str(qlonglong lngNumRegisto)
{
    LigacaoTCN ligacao;
    if (!Orbo::Abre_Conn_TarvoComNet_bln(ligacao.conn, true))
        return {};
    Recordset rs;
    if (!rs.open(*ligacao.conn, kSqlSituacaoFicheiro, {lngNumRegisto}))
        DatabaseError::raise(rs, *ligacao.conn);
    // A row whose Processada is Null answers as a missing one.
    return rs.isEOF() ? QString() : rs.text(0);
}

bool EntidadesTCN::Ver_Se_Existe_Entidade_bln(const QString &strCodigoTCN)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    // Selects the field by its own value, so a non-blank answer means that some row holds the
    // code.
    const auto encontra = [&](const char *tabela, const char *campo) {
        const QString nome = QString::fromLatin1(campo);
        return !Orbo::SelectCampo_str(QString::fromLatin1(tabela), nome, nome, strCodigoTCN, {}, conn)
                    .trimmed()
                    .isEmpty();
    };
    // The three identity lookups all run, as the exchange asks them.
    bool existe = false;
    // The lookup stands to the left of the ||, so a hit in Clientes does not skip the later
    // tables; the other order would.
    for (const char *tabela : {"Clientes", "Fornece", "Delegados"})
        existe = encontra(tabela, "ID_TarvoComNet") || existe;
    if (existe)
        return true;
    // A client's or supplier's own code, as long as the code field; a
    // delegate is known by its identity only.
    if (strCodigoTCN.size() == 10)
        return encontra("Clientes", "Codigo") || encontra("Fornece", "Codigo");
    return false;
}

const QString EntidadesTCN::kInstrucaoClienteTipo =
    QStringLiteral("SELECT COUNT(*) FROM TarvoComNet_ConfigClienteTipos WHERE Cliente = ? AND TipoMov = ?");

// True when the table holds no row for this client and movement type: a count of 0 gives true, 1
// or more gives false. No connection or a failed count also gives false, so false alone does not
// prove that a row exists.
bool EntidadesTCN::VerCliente_Tipo_bln(const QString &strCliente, const QString &strTipoMov)
{
    const std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
    if (!principal || !principal->isOpen())
        return false;
    bool ok = false;
    const QVariant linhas = principal->scalarQuietly(kInstrucaoClienteTipo, {strCliente, strTipoMov}, &ok);
    return ok && !linhas.isNull() && linhas.toLongLong() == 0;
}

} // namespace wk
