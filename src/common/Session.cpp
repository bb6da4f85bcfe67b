/*
 * Keeps the single set of session variables, built at the first call, and empties the connection
 * variables in place through pointers to them, closing those still open.
 */
#include "common/Session.h"

#include "platform/db/Connection.h"

namespace wk {

Session &Session::instance()
{
    static Session one;
    return one;
}

void Session::reset()
{
    instance() = Session();
}

void Session::FechaLigacoes()
{
    for (std::shared_ptr<Connection> *conn :
         {&connPrincipal, &connEmpresaSemTimeout, &connEmpresaTimeout15, &connContabilidade, &connTarvoComNet,
          &connVersao}) {
        if (*conn && (*conn)->isOpen())
            (*conn)->close();
        conn->reset();
    }
}

} // namespace wk
