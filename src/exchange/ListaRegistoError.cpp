/*
 * Builds the error's message once as UTF-8 for what() and once as a QString for mensagem(), both
 * from the same counts.
 */
#include "exchange/ListaRegistoError.h"

namespace wk {

const QString ListaRegistoError::kMensagem =
    QStringLiteral("A lista tem %1 linhas e o registo leva no máximo %2.");

ListaRegistoError::ListaRegistoError(qsizetype linhas, qsizetype maximo)
    : std::runtime_error(kMensagem.arg(linhas).arg(maximo).toStdString())
    , m_mensagem(kMensagem.arg(linhas).arg(maximo))
{
}

} // namespace wk
