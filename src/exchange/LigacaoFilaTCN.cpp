/*
 * Writes queue rows over the session's exchange connection: abre must have succeeded before grava,
 * and larga drops the connection after a failure.
 */
#include "exchange/LigacaoFilaTCN.h"

#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

namespace wk {

bool LigacaoFilaTCN::abre()
{
    guardada_ = false;
    fila_ = Orbo::Conn_TarvoComNet_Sessao(true, false, &guardada_);
    return fila_ != nullptr;
}

bool LigacaoFilaTCN::grava(const QString &instrucao, QVariantList &valores, int indiceDataSys)
{
    const auto grava = [&](Connection &conn) {
        // Set inside the lambda so that a retry is stamped again, from the fresh connection's
        // clock.
        valores[indiceDataSys] = Orbo::Get_DataSysServer(&conn);
        if (!conn.execute(instrucao, valores))
            throw DatabaseError(conn.lastError());
    };
    if (guardada_) {
        try {
            grava(*fila_);
        } catch (const DatabaseError &) {
            fila_ = Orbo::Conn_TarvoComNet_Sessao(true, true);
            if (!fila_)
                return false;
            // Outside the try's reach: a second failure goes to the caller.
            grava(*fila_);
        }
    } else {
        grava(*fila_);
    }
    return true;
}

void LigacaoFilaTCN::larga()
{
    if (fila_)
        Orbo::Fecha_Conneccao(Session::instance().connTarvoComNet);
}

} // namespace wk
