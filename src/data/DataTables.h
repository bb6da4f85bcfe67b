#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables kept by the utility routines: per-user values by
// form and key (UtilConfig_Div), where the data-exchange service lives
// (TarvoComNet_Config), the link to the sibling product WDorvex, the
// movement types (TabTipoMov), the product lines of documents (MovProduto) and
// the lines kept apart with the same columns (HistoricoGuias), and the
// program's own jobs (Tarefas, TarefasPassos, TarefasPedidos; JobRunner).
class DataTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec utilConfigDiv();
    static TableSpec tarvoComNetConfig();
    static TableSpec wDorvex();
    static TableSpec tabTipoMov();
    static TableSpec movProduto();
    static TableSpec historicoGuias();
    static TableSpec autorizaMov();
    static TableSpec movClienteGuias();
    static TableSpec tarefas();
    static TableSpec tarefasPassos();
    static TableSpec tarefasPedidos();
};

} // namespace wk
