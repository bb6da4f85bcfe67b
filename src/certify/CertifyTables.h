#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables of the posted documents' ledgers: the client,
// supplier, cash and bank movements that closing a document writes and the
// business rules read (overdue documents, credit, deletion guards), the
// general log and the log of deleted documents.
class CertifyTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec movCliente();
    static TableSpec movFornece();
    static TableSpec movCaixa();
    static TableSpec movBanco();
    static TableSpec logGeral();
    static TableSpec logMovTerceiro();
    static TableSpec logMovProduto();
};

} // namespace wk
