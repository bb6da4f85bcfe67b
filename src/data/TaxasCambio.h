#pragma once

#include "platform/Money.h"

#include <QString>

namespace wk {

class Connection;

// What a currency conversion reads of the company: the rate formula of
// ParamGeral and the rates of Cambios. Neither shows a message or throws.
class TaxasCambio
{
public:
    // FormulaCalcCambioB of the first ParamGeral row: 0 divides by a
    // currency's rate on the way to the base, anything else multiplies. No
    // row, or a read that fails, gives 0.
    static int formula(Connection &connection);
    // Valor of the Cambios row of the code (bound; letter case ignored): 1
    // when there is no such row, 0 when the read fails.
    static Money taxa(Connection &connection, const QString &codigo);
};

} // namespace wk
