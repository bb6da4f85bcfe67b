/*
 * Answers two small reads on the caller's connection, the rate formula and the rate of one
 * currency, each through a recordset that lives only for the call.
 */
#include "data/TaxasCambio.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

namespace wk {

int TaxasCambio::formula(Connection &connection)
{
    if (!connection.isOpen())
        return 0;
    Recordset rs;
    if (!rs.open(connection,
                 connection.dialect().firstRows(
                     QStringLiteral("SELECT FormulaCalcCambioB FROM ParamGeral ORDER BY NumRegisto"), 1))
        || rs.isEOF())
        return 0;
    return rs.toInt(QStringLiteral("FormulaCalcCambioB"));
}

Money TaxasCambio::taxa(Connection &connection, const QString &codigo)
{
    if (!connection.isOpen())
        return Money();
    Recordset rs;
    if (!rs.open(connection, QStringLiteral("SELECT Valor FROM Cambios WHERE Codigo = ?"), {codigo}))
        return Money();
    // An unknown code counts as par: multiplying or dividing an amount by 1 leaves it as it is.
    if (rs.isEOF())
        return Money(1);
    return rs.money(QStringLiteral("Valor"));
}

} // namespace wk
