/*
 * Builds the shared exchange object on its first use and assembles two lists out of those of the
 * role classes.
 */
#include "exchange/TarvoComNet.h"

namespace wk {

TarvoComNet &TarvoComNet::instance()
{
    static TarvoComNet tarvoComNet;
    return tarvoComNet;
}

QStringList TarvoComNet::Instrucoes()
{
    return TiposTransaccaoTCN::Instrucoes() + QStringList{kInstrucaoContribuinte, kInstrucaoCodigoTMP}
           + LeituraEmpresaTCN::Instrucoes();
}

// Each member pointer converts from base to derived, but a list of them does not, so the list is
// copied entry by entry, once.
const QList<QString TarvoComNet::*> &TarvoComNet::SlotsLinhaDetalhe()
{
    // The base's slots, as slots of this class.
    static const QList<QString TarvoComNet::*> lugares(LinhaDetalheTCN::SlotsLinhaDetalhe().cbegin(),
                                                       LinhaDetalheTCN::SlotsLinhaDetalhe().cend());
    return lugares;
}

} // namespace wk
