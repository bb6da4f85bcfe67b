/*
 * Keeps one process-wide progress callback and forwards the senders' progress to it.
 */
#include "exchange/ProgressoEnvioTCN.h"

namespace wk {

namespace {

ProgressoEnvioTCN::ProgressoEnvio &progressoInstalado()
{
    // Created on first use and empty until set; installing an empty function turns the display off
    // again.
    static ProgressoEnvioTCN::ProgressoEnvio progresso;
    return progresso;
}

} // namespace

void ProgressoEnvioTCN::setProgressoEnvio(ProgressoEnvio progresso)
{
    progressoInstalado() = std::move(progresso);
}

void ProgressoEnvioTCN::MostraProgressoEnvio(const QString &legenda, const QString &texto, int valor, int maximo)
{
    if (progressoInstalado())
        progressoInstalado()(legenda, texto, valor, maximo);
}

} // namespace wk
