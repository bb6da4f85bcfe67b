#include "exchange/CampoRegistoError.h"

namespace wk {

const QString CampoRegistoError::kMensagem =
    QStringLiteral("O valor \"%1\" não cabe no campo de %2 caracteres do registo.");

CampoRegistoError::CampoRegistoError(const QString &valor, int largura)
    : std::runtime_error(kMensagem.arg(valor).arg(largura).toStdString())
    , m_mensagem(kMensagem.arg(valor).arg(largura))
{
}

} // namespace wk
