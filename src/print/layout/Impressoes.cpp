#include "print/layout/Impressoes.h"

namespace wk {

QString Impressoes::CamposCondicaoSQL(const QString &strTabela, const QString &strCondicao)
{
    Q_UNUSED(strTabela) Q_UNUSED(strCondicao)
    return {};
}

} // namespace wk
