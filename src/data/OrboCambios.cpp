// Currency conversion keeping every decimal.
#include "data/Orbo.h"

#include "common/NumberReader.h"
#include "common/Session.h"
#include "data/TaxasCambio.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"

namespace wk {

namespace {

double numero(const QVariant &valor)
{
    // Only a variant that holds Money itself goes this way; one that merely converts to it falls
    // through.
    if (valor.canConvert<Money>() && valor.metaType() == QMetaType::fromType<Money>())
        return valor.value<Money>().toDouble();
    if (valor.metaType().id() == QMetaType::QString)
        return NumberReader::toDouble(valor.toString(), true);
    return valor.toDouble();
}

} // namespace

std::optional<double> OrboRegras::ConverteCambio_SEIS_Decimais(const QVariant &varValor, QString &strCambio,
                                                               const QString &Sentido)
{
    const Session &s = Session::instance();
    // strCambio is a reference, so the caller also sees the default currency filled in here, and
    // the test below then returns the value unchanged.
    if (strCambio.trimmed().isEmpty())
        strCambio = s.strCambioDefeito;
    const double valor = numero(varValor);
    if (strCambio.compare(s.strCambioDefeito, Qt::CaseInsensitive) == 0)
        return valor;

    Connection &connection = *Orbo::connPrincipal();
    const double rE = TaxasCambio::taxa(connection, s.strCambioEuro).toDouble();
    // Goes from the default currency through the euro: with rE 200 and rC 50, 400 becomes 400 /
    // 200 = 2, then 2 * 50 = 100. The euro itself needs only the division.
    if (Sentido == QStringLiteral("-")) {
        if (strCambio.compare(s.strCambioEuro, Qt::CaseInsensitive) == 0) {
            if (rE == 0)
                return std::nullopt;
            return valor / rE;
        }
        const double rC = TaxasCambio::taxa(connection, strCambio).toDouble();
        return rE == 0 ? 0.0 : (valor / rE) * rC;
    }
    // The reverse trip: with the same rates, 100 becomes 100 / 50 = 2, then 2 * 200 = 400.
    if (Sentido == QStringLiteral("+")) {
        if (strCambio == s.strCambioEuro)
            return valor * rE;
        const double rC = TaxasCambio::taxa(connection, strCambio).toDouble();
        return rC == 0 ? 0.0 : (valor / rC) * rE;
    }
    return std::nullopt;
}

} // namespace wk
