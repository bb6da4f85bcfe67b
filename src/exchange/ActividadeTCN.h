#pragma once

#include <QString>
#include <QStringList>

namespace wk {

// The activity check: the exchange service's activity shown in its alert
// window, and the handhelds' receipts and veterinary documents still
// pending.
class ActividadeTCN
{
public:
    ActividadeTCN() = delete;

    // Brings the service alert (frmComNet_ALERT) in line with the exchange
    // database's Actividade: loaded and shown (once) with "Favor de verificar
    // o sistema TCN" and the first error's text while a row has
    // Erro_Comunicacao 1, unloaded when none has. A blank company code, an
    // exchange database out of reach (no message) or a failing read leave
    // the alert as it is. Its exchange connection is its own, closed on
    // every way out.
    static void Actividade();
    static const QString kAlertaActividade; // "Favor de verificar o sistema TCN"
    static const QString kInstrucaoActividade;
    // True when a receipt of the salesman of client strClienteVendedor
    // (PDA_Recibos, Vendedor equal to the client's, neither Processado nor
    // EnviadoTCN "S", Null counting as not) waits, or else when the exchange
    // database holds a received 5015 from the client's exchange identity to
    // the company's code with Processada "N". False, without a message, when
    // the exchange database is out of reach. A failing read throws
    // DatabaseError; the exchange connection is closed on every way out.
    static bool VerRecibosPendentes(const QString &strClienteVendedor);
    // The same for the veterinary documents of user strUtilizador
    // (Vet_MovCliente, Integrado not "S") and received 5026 records.
    static bool VerVetPendentes(const QString &strClienteVendedor, const QString &strUtilizador);
    // The statements on the company.
    static QStringList InstrucoesPendentes();
};

} // namespace wk
