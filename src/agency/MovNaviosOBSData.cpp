#include "agency/MovNaviosOBSData.h"

#include "data/Orbo.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

namespace wk {

QString MovNaviosOBSData::Le(qint64 numRegisto)
{
    const std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return {};
    bool ok = false;
    const QVariant descricao = conn->scalarQuietly(
        conn->dialect().firstRows(QStringLiteral("Select Descricao from NavlorMovNavios where NumRegisto=?"), 1),
        {numRegisto}, &ok);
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
    if (conn->execute(QStringLiteral("Update NavlorMovNavios set Descricao=? where NumRegisto=?"),
                      {descricao, numRegisto}))
        return true;
    if (erro)
        *erro = conn->lastError();
    return false;
}

} // namespace wk
