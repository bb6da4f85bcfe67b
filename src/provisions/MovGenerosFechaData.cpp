/*
 * Loads, saves and prints the closing texts of a delivery guide. Carrega builds on Le and fills in
 * the warehouse's places where the guide has none; Grava writes the texts back with the user and
 * the server's time. Imprime takes the layout from the provisions configuration and the lines from
 * Condicao, then hands both to the document print. The database steps here first ask ligacao for
 * an open connection, and a closed one becomes an empty result or an error.
 */
#include "provisions/MovGenerosFechaData.h"

#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "print/ImpressaoDocumento.h"
#include "provisions/GenerosConfigDados.h"

namespace wk {

namespace {

const QString kMainTable = QStringLiteral("MovProGeneros");

const QString kLeitura = QStringLiteral("Select Observa, LocalCarga, LocalDescarga, HoraCarga, HoraDescarga "
                                        "from MovGeneros where Numero=?");
const QString kArmazem = QStringLiteral("Select CARGA, desCARGA from Armazens where Codigo=?");
// The values are bound by position, so the list in Grava must follow this order, with the guide's
// number last.
const QString kGravacao = QStringLiteral("Update MovGeneros set Observa=?, LocalCarga=?, LocalDescarga=?, "
                                         "HoraCarga=?, HoraDescarga=?, Utilizador=?, DataSys=? where Numero=?");

// The main connection when it is open.
Connection *ligacao()
{
    // The pointer handed out does not own the connection; callers use it within one call and do
    // not store it.
    const std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    return conn && conn->isOpen() ? conn.get() : nullptr;
}

// The first row of a read-only select, or nothing when there is none or it
// cannot be read.
bool primeiraLinha(Connection &conn, Recordset &rs, const QString &select, const QVariantList &valores)
{
    // isEOF is asked only after a successful open. On true, rs stands on the row and the caller
    // can read its columns at once.
    return rs.open(conn, conn.dialect().firstRows(select, 1), valores, Recordset::Cursor::ForwardOnly) && !rs.isEOF();
}

} // namespace

QStringList MovGenerosFechaData::Instrucoes(const SqlDialect &dialecto)
{
    // The reads are wrapped in firstRows just as primeiraLinha does, so the statements checked are
    // the ones that run.
    return {dialecto.firstRows(kLeitura, 1), dialecto.firstRows(kArmazem, 1), kGravacao};
}

std::optional<MovGenerosFechaData::Textos> MovGenerosFechaData::Le(const QString &numero)
{
    Connection *conn = ligacao();
    if (!conn)
        return std::nullopt;
    Recordset rs;
    if (!primeiraLinha(*conn, rs, kLeitura, {numero}))
        return std::nullopt;
    Textos textos;
    textos.Observa = rs.text(QStringLiteral("Observa"));
    textos.LocalCarga = rs.text(QStringLiteral("LocalCarga"));
    textos.LocalDescarga = rs.text(QStringLiteral("LocalDescarga"));
    textos.HoraCarga = rs.text(QStringLiteral("HoraCarga"));
    textos.HoraDescarga = rs.text(QStringLiteral("HoraDescarga"));
    return textos;
}

MovGenerosFechaData::Textos MovGenerosFechaData::Carrega(const QString &numero, const QString &armazem)
{
    // A missing or unreadable header gives empty texts, which then go on to the warehouse's
    // proposal like a guide with blank places.
    Textos textos = Le(numero).value_or(Textos{});
    // Places holding just blanks count as empty. With LocalCarga blank and LocalDescarga "Cais 3"
    // the stored texts return unchanged, so a place typed by the user is not paired with one from
    // the warehouse.
    if (!textos.LocalCarga.trimmed().isEmpty() || !textos.LocalDescarga.trimmed().isEmpty())
        return textos;
    Connection *conn = ligacao();
    if (!conn)
        return textos;
    Recordset rs;
    // Both places are replaced together; Observa and the two hours keep what the guide had.
    if (primeiraLinha(*conn, rs, kArmazem, {armazem})) {
        textos.LocalCarga = rs.text(QStringLiteral("CARGA"));
        textos.LocalDescarga = rs.text(QStringLiteral("desCARGA"));
    }
    return textos;
}

bool MovGenerosFechaData::Grava(const QString &numero, const Textos &textos, const QString &utilizador,
                                ErrorInfo *erro)
{
    const auto falha = [erro](const ErrorInfo &causa) {
        if (erro)
            *erro = causa;
        return false;
    };
    Connection *conn = ligacao();
    if (!conn)
        return falha(ErrorInfo::objectClosed());
    // The time is fetched before the update, so a failing clock ends the save with the header
    // still unwritten.
    QDateTime agora;
    try {
        agora = Orbo::Get_DataSysServer(conn);
    } catch (const DatabaseError &e) {
        return falha(e.error());
    }
    if (!conn->execute(kGravacao, {textos.Observa, textos.LocalCarga, textos.LocalDescarga, textos.HoraCarga,
                                   textos.HoraDescarga, utilizador, agora, numero}))
        return falha(conn->lastError());
    return true;
}

CondicaoImpressao MovGenerosFechaData::Condicao(const QString &numero)
{
    CondicaoImpressao condicao;
    condicao.campos = {{QStringLiteral("Numero"), numero}};
    condicao.ordem = {QStringLiteral("NumRegisto")};
    return condicao;
}

bool MovGenerosFechaData::Imprime(const QString &numero)
{
    ImpressaoDocumento::Pedido pedido;
    // Without a connection or a configuration row strDocumento keeps its initial value, and the
    // print is still requested.
    if (Connection *conn = ligacao()) {
        if (const std::optional<GenerosConfigDados::Valores> config = GenerosConfigDados::Le(*conn))
            pedido.strDocumento = config->Papel;
    }
    pedido.strMainTable = kMainTable;
    pedido.condicao = Condicao(numero);
    return ImpressaoDocumento::Imprime(pedido);
}

} // namespace wk
