/*
 * Tells whether the configuration table holds no row pairing a client with a movement type, by
 * counting the matching rows on the main connection.
 */
#include "data/Orbo.h"
#include "exchange/TarvoComNet.h"
#include "platform/db/Connection.h"

namespace wk {

const QString TarvoComNet::kInstrucaoClienteTipo =
    QStringLiteral("SELECT COUNT(*) FROM TarvoComNet_ConfigClienteTipos WHERE Cliente = ? AND TipoMov = ?");

bool TarvoComNet::VerCliente_Tipo_bln(const QString &strCliente, const QString &strTipoMov)
{
    const std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
    if (!principal || !principal->isOpen())
        return false;
    bool ok = false;
    const QVariant linhas = principal->scalarQuietly(kInstrucaoClienteTipo, {strCliente, strTipoMov}, &ok);
    // A failed count or a Null gives false too, so false alone does not prove that a row exists.
    return ok && !linhas.isNull() && linhas.toLongLong() == 0;
}

} // namespace wk
