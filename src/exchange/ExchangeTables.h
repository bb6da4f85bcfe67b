#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables of the data exchange kept by this area: the
// transaction types the company knows (TarvoComNet_TiposTransaccoes), one row
// a code with the description the sender gives it and the one a receiver
// shows; the types each user may send (TarvoComNet_ConfigUtil); the clients
// taken out of the exchange of a movement type
// (TarvoComNet_ConfigClienteTipos); the equivalences between the product
// codes of received files and the company's own
// (TarvoComNetProdutosEquivalencias); the handhelds' receipts (PDA_Recibos)
// and the veterinary client documents (Vet_MovCliente) still to be handled;
// what the table senders send (TarvoComNetTabelasEnviar,
// TarvoComNetTabelasEnviarRegistos, TarvoComNetTabelasEnviar_EncoTCN) and the
// carriage rates (TarvoComNetTabPortes).
class ExchangeTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec tarvoComNetTiposTransaccoes();
    static TableSpec tarvoComNetConfigUtil();
    static TableSpec tarvoComNetConfigClienteTipos();
    static TableSpec tarvoComNetProdutosEquivalencias();
    static TableSpec pdaRecibos();
    static TableSpec vetMovCliente();
    static TableSpec tarvoComNetTabelasEnviar();
    static TableSpec tarvoComNetTabelasEnviarRegistos();
    static TableSpec tarvoComNetTabelasEnviarEncoTCN();
    static TableSpec tarvoComNetTabPortes();
};

} // namespace wk
