#pragma once

#include "data/Orbo.h"

#include <memory>

namespace wk {

class Connection;

// An operation's own connection to the exchange database, closed and released
// on every way out (Orbo::Fecha_Conneccao).
struct LigacaoTCN
{
    std::shared_ptr<Connection> conn;
    LigacaoTCN() = default;
    LigacaoTCN(const LigacaoTCN &) = delete;
    LigacaoTCN &operator=(const LigacaoTCN &) = delete;
    ~LigacaoTCN() { Orbo::Fecha_Conneccao(conn); }
    // Opens it as the first row of TarvoComNet_Config names it.
    bool abre(bool blnMostraMensagemErro) { return Orbo::Abre_Conn_TarvoComNet_bln(conn, blnMostraMensagemErro); }
};

} // namespace wk
