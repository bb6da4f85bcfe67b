// Currency conversion of amounts.
#include "data/Calculos.h"

#include "common/Session.h"
#include "data/Orbo.h"
#include "data/TaxasCambio.h"
#include "platform/MoneyOverflow.h"
#include "platform/db/Connection.h"

namespace wk {

Money Calculos::ConverteMoeda(Money curValor, QString &strCambio, const QString &strSentido)
{
    const Session &s = Session::instance();
    // strCambio is a reference, so the default currency also replaces the blank in the caller's
    // variable.
    if (strCambio.trimmed().isEmpty())
        strCambio = s.strCambioDefeito;
    if (strCambio.compare(s.strCambioDefeito, Qt::CaseInsensitive) == 0)
        return curValor;

    Connection &connection = *Orbo::connPrincipal();
    const bool divide = TaxasCambio::formula(connection) == 0;
    // Rate of the reference currency, needed in both directions.
    const Money rE = TaxasCambio::taxa(connection, s.strCambioEuro);
    // A conversion by a rate of 0, or beyond the amount's range, gives 0.
    try {
        if (strSentido == QStringLiteral("-")) {
            if (strCambio.compare(s.strCambioEuro, Qt::CaseInsensitive) == 0)
                return divide ? curValor / rE : curValor * rE;
            const Money rC = TaxasCambio::taxa(connection, strCambio);
            // The amount passes through the base currency: 10 with rE 2 and rC 3 gives 10 / 2 * 3
            // = 15 when dividing, or 10 * 2 / 3 = 6.6667 otherwise.
            return divide ? (curValor / rE) * rC : (curValor * rE) / rC;
        }
        if (strSentido == QStringLiteral("+")) {
            // Here the reference currency is only its code as written.
            if (strCambio == s.strCambioEuro)
                return divide ? curValor * rE : curValor / rE;
            const Money rC = TaxasCambio::taxa(connection, strCambio);
            // The order of operations matters, as the intermediate is rounded: 10 with rC 3 and rE
            // 2 gives 3.3333 * 2 = 6.6666, not 6.6667.
            return divide ? (curValor / rC) * rE : (curValor * rC) / rE;
        }
    } catch (const MoneyOverflow &) {
    }
    // Reached when strSentido is neither sign or after a caught MoneyOverflow.
    return Money();
}

} // namespace wk
