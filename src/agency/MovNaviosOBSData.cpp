/*
 * Reads and rewrites the description of one ship-ledger row, after checking that the connection is
 * open. Le turns any failure into an empty text, while Grava reports it through erro.
 */
#include "agency/MovNaviosOBSData.h"

#include "data/Orbo.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

namespace wk {

namespace {

const QString kLeitura = QStringLiteral("Select Descricao from NavlorMovNavios where NumRegisto=?");
const QString kGravacao = QStringLiteral("Update NavlorMovNavios set Descricao=? where NumRegisto=?");

} // namespace

QStringList MovNaviosOBSData::Instrucoes(const SqlDialect &dialecto)
{
    return {dialecto.firstRows(kLeitura, 1), kGravacao};
}

QString MovNaviosOBSData::Le(qint64 numRegisto)
{
    const std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return {};
    bool ok = false;
    const QVariant descricao = conn->scalarQuietly(conn->dialect().firstRows(kLeitura, 1), {numRegisto}, &ok);
    // An empty text can therefore mean an empty description, no row or a failed read.
    return ok ? descricao.toString() : QString();
}

bool MovNaviosOBSData::Grava(qint64 numRegisto, const QString &descricao, ErrorInfo *erro)
{
    const std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen()) {
        if (erro)
            *erro = ErrorInfo::objectClosed();
        return false;
    }
    // The values follow the statement's order, description first. True means that the statement
    // ran, not that it found a row.
    if (conn->execute(kGravacao, {descricao, numRegisto}))
        return true;
    if (erro)
        *erro = conn->lastError();
    return false;
}

} // namespace wk
