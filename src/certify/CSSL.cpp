#include "certify/CSSL.h"

#include "certify/AssinaturaErro.h"

namespace wk {

QString CSSL::Assina_Nova(const QString &, const ChaveRSA &)
{
    throw AssinaturaErro(QStringLiteral("O componente de assinatura não está disponível."));
}

} // namespace wk
