#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace wk {

class Connection;

// Prices kept on the stock lines of MovProduto.
class PRECOS
{
public:
    // From the latest stock entry (AfectaStk "E+") of the product in the
    // warehouse, on or before strData ("yyyy-mm-dd"; blank: any date), newest
    // by Data then NumRegisto: the value of the last flag that is true, in the
    // order Armazem_UPCompra, Armazem_UPCusto, Armazem_PMCusto, Preco, as
    // Money. The integer 0 when there is no such line or no flag is set.
    // An empty or closed Conn gets connPrincipal (not reopened). A failing
    // read throws DatabaseError.
    static QVariant UltimoPrecoArmazem_var(std::shared_ptr<Connection> &Conn, const QString &strProduto,
                                           const QString &strArmazem, const QString &strData,
                                           bool blnUPCompra, bool blnUPCusto, bool blnPMCusto, bool blnPreco);
};

} // namespace wk
