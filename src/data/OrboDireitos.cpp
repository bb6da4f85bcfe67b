// Orbo: what a user may use.
#include "data/Orbo.h"

#include "data/DatabaseError.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

bool Orbo::TipoMov_Utilizador_bln(const QString &strTipoMov, const QString &strUtilizador)
{
    std::shared_ptr<Connection> conn = connPrincipal();
    if (!conn || !conn->isOpen())
        throw DatabaseError(ErrorInfo::objectClosed());

    Recordset rs;
    if (!rs.open(*conn, QStringLiteral("Select NumRegisto from TabTipoMovUtilizador where Tipo=? and Util=?"),
                 {strTipoMov, strUtilizador}, Recordset::Cursor::ForwardOnly)) {
        ErrorInfo error = rs.lastError() ? rs.lastError() : conn->lastError();
        if (!error)
            error = ErrorInfo::objectClosed();
        throw DatabaseError(error);
    }
    const bool listed = !rs.isEOF();
    rs.close();

    bool allowed = listed;
    if (!allowed) {
        // A user without rows may use every type.
        QString counter = QStringLiteral("NumRegisto");
        allowed = ContaRegistos_lng(QStringLiteral("TabTipoMovUtilizador"), counter, QStringLiteral(" and Util=?"),
                                    conn.get(), {}, false, {strUtilizador})
            == 0;
    }
    if (!allowed && !strTipoMov.trimmed().isEmpty())
        Dialogs::message(MessageIcon::Information,
                         QStringLiteral("Não pode Movimentar este Tipo de Movimento (") + strTipoMov + u')',
                         MessageButtons::Ok, QStringLiteral("A T E N Ç Ã O !"));
    return allowed;
}

} // namespace wk
