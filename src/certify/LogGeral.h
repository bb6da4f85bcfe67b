#pragma once

#include "platform/Money.h"
#include "platform/db/StoredProcedures.h"

#include <QString>

#include <memory>

namespace wk {

class Connection;

// The general log: who saved or deleted what in the code-table editors, and
// the cash rows the closing of a document writes. One call writes at most one
// entry, through the company database's procedure MeteNoLogGeral, and never
// reports anything: a failure only leaves the entry out.
class LogGeral
{
public:
    // Writes one entry unless the logged-in user's switch
    // (UtilConfGeral.ActivaLogGeral) holds 0 or cannot be read. A user code
    // that is blank logs the logged-in user; Tipo is trimmed, every other text
    // goes whole. A connection that is missing or closed becomes connPrincipal,
    // also in the caller's variable. Inside a transaction the steps run under
    // savepoints, so a failed entry never costs the caller its transaction.
    static void RegistaLogGeral(const QString &Modulo, const QString &Accao, const QString &Tipo,
                                const QString &Numero, const QString &Ano, const QString &Produto,
                                const QString &Terceiro, const QString &Observa, const QString &Descricao,
                                const Money &Valor, const QString &strUtilizador = {},
                                std::shared_ptr<Connection> *ConnLiga = nullptr);

    // The logged-in user's switch on a connection: off only for a stored 0;
    // a user without a row, or with a Null, is logged; a switch that cannot
    // be read logs nothing. Also the switch of the deleted-documents log.
    static bool LogActivo(Connection &connection);

    // The procedure MeteNoLogGeral: RETURN_VALUE, then @Utilizador, @Modulo,
    // @Accao, @Observa, @Descricao, @Valor, @Tipo, @Numero, @Ano, @Produto,
    // @Terceiro and @DataSys ("yyyy-mm-dd hh:mm:ss" or Null), one row of
    // LogGeral.
    static bool MeteNoLogGeral(Connection &connection, StoredProcedures::Parameters &params,
                               StoredProcedures::Result *result);
    // Registers MeteNoLogGeral in StoredProcedures (at start-up).
    static void RegistaProcedimentos();
};

} // namespace wk
