#pragma once

#include <QString>

#include <functional>

namespace wk {

// The progress window the table senders show (frmProcessando, installed by
// the program).
class ProgressoEnvioTCN
{
public:
    ProgressoEnvioTCN() = delete;

    // Its caption, its label, the bar's value and maximum; a value of -1
    // closes it.
    using ProgressoEnvio = std::function<void(const QString &legenda, const QString &texto, int valor, int maximo)>;
    static void setProgressoEnvio(ProgressoEnvio progresso);
    // The installed progress window's state (nothing when none is installed).
    static void MostraProgressoEnvio(const QString &legenda, const QString &texto, int valor, int maximo);
};

} // namespace wk
