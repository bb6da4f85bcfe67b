/*
 * Keeps the description as UTF-8 for what() and as ErrorInfo for error().
 */
#include "certify/AssinaturaErro.h"

namespace wk {

AssinaturaErro::AssinaturaErro(const QString &descricao)
    : std::runtime_error(descricao.toStdString())
    , m_error(kNumero, descricao, QStringLiteral("Assinatura"))
{
}

} // namespace wk
