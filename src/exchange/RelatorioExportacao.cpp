/*
 * Keeps the queue writer's report in memory: start() begins the text afresh and takes back the
 * red, append() lengthens it, while the record and a failure stay until a later call replaces
 * them.
 */
#include "exchange/RelatorioExportacao.h"

#include "exchange/TarvoComNet.h"

namespace wk {

RelatorioExportacao::~RelatorioExportacao() = default;

void RelatorioExportacao::start(const QString &linha)
{
    m_vermelho = false;
    m_texto = linha + TarvoComNet::kFimLinha;
}

void RelatorioExportacao::append(const QString &linha)
{
    m_texto += linha + TarvoComNet::kFimLinha;
}

void RelatorioExportacao::red()
{
    m_vermelho = true;
}

void RelatorioExportacao::record(const QString &registo)
{
    m_registo = registo;
}

void RelatorioExportacao::failure(const ErrorInfo &erro)
{
    m_falhou = true;
    m_erro = erro;
}

} // namespace wk
