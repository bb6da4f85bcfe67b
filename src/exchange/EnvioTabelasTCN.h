#pragma once

#include <QString>
#include <QStringList>

namespace wk {

class TarvoComNet;

// The marked tables sent to the service: the rows of a table marked for a
// client, saved as XML files in the result-set persistence layout
// (RowsetXml) and queued as 9009.
class EnvioTabelasTCN
{
public:
    EnvioTabelasTCN() = delete;

    // Sends the rows of TarvoComNetTabelasEnviarRegistos marked under the key
    // strTabelaPrincipal + strEntidadeDestino as an XML file (RowsetXml) in
    // the temporary folder, "<strTabelaPrincipal>.xml", queued as 9009 with
    // strTabelaPrincipal as its text and the file as attachment (through
    // `tarvoComNet`'s queue writer). Known names (any case): PRODUTOS
    // (Existencia brought up to the stock first, a negative stock counting
    // as 0 and a negative Existencia left; and a second file
    // "<name>Imagens.xml" of the marked products' pictures), CLIENTES,
    // TABBONUSPATAMARES and TarvoComNetTabPortes; any other sends nothing. A
    // TarvoComNetTabelasEnviar row of the key with Automatico "N" refuses an
    // automatic request. No rows: no file (an older one removed). True when
    // the queue took at least one file. A database failure shows the error
    // box ("TarvoComNet", "Enviar Tabela para TARVO") and gives what was sent
    // so far.
    static bool Enviar_Tabela_Para_TARVO_bln(TarvoComNet &tarvoComNet, const QString &strTabelaPrincipal,
                                             const QString &strEntidadeDestino, bool blnPedidoAutomatico);
    static QStringList InstrucoesTabelasEnviar();
};

} // namespace wk
