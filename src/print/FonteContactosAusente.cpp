/*
 * Answers every read by throwing, so callers never get an empty list that looks like an empty
 * folder.
 */
#include "print/FonteContactosAusente.h"

#include "platform/ErrorInfo.h"

namespace wk {

const QString FonteContactosAusente::kDescricaoErro =
    QStringLiteral("A aplicação de contactos não está instalada.");

QList<FonteContactos::Item> FonteContactosAusente::Itens()
{
    throw ErrorInfo(kNumeroErro, kDescricaoErro, QStringLiteral("FonteContactos"));
}

} // namespace wk
