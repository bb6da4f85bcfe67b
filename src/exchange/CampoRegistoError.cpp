#include "exchange/CampoRegistoError.h"

namespace wk {

const QString CampoRegistoError::kMensagem =
    QStringLiteral("O valor \"%1\" não cabe no campo de %2 caracteres do registo.");

namespace {

// The value as the message shows it: its first 40 characters.
QString mostrado(const QString &valor)
{
    return valor.size() > 40 ? valor.left(40) + QStringLiteral("...") : valor;
}

} // namespace

CampoRegistoError::CampoRegistoError(const QString &valor, int largura)
    : std::runtime_error(kMensagem.arg(mostrado(valor)).arg(largura).toStdString())
    , m_mensagem(kMensagem.arg(mostrado(valor)).arg(largura))
{
}

} // namespace wk
