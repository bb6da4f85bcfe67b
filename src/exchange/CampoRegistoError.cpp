#include "exchange/CampoRegistoError.h"

namespace wk {

const QString CampoRegistoError::kMensagem =
    QStringLiteral("O valor \"%1\" não cabe no campo de %2 caracteres do registo.");
const QString CampoRegistoError::kMensagemTabela =
    QStringLiteral("O valor \"%1\" da coluna %2 da tabela %3 (registo %4) não cabe no campo de %5 caracteres.");

namespace {

// The value as the message shows it: its first 40 characters.
QString mostrado(const QString &valor)
{
    return valor.size() > 40 ? valor.left(40) + QStringLiteral("...") : valor;
}

} // namespace

// One arg() call for every value, so that a value holding "%1" stays as it is.
CampoRegistoError::CampoRegistoError(const QString &valor, int largura)
    : std::runtime_error(kMensagem.arg(mostrado(valor), QString::number(largura)).toStdString())
    , m_mensagem(kMensagem.arg(mostrado(valor), QString::number(largura)))
{
}

CampoRegistoError::CampoRegistoError(const QString &valor, int largura, const QString &tabela,
                                     const QString &coluna, const QString &registo)
    : std::runtime_error(
          kMensagemTabela.arg(mostrado(valor), coluna, tabela, registo, QString::number(largura)).toStdString())
    , m_mensagem(kMensagemTabela.arg(mostrado(valor), coluna, tabela, registo, QString::number(largura)))
    , m_tabela(tabela)
    , m_coluna(coluna)
    , m_registo(registo)
{
}

} // namespace wk
