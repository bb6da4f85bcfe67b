#pragma once

#include "platform/Money.h"

#include <QString>

namespace wk {

class TarvoComNet;

// The product table of a client's order-taking program, one "<Pro>" line a
// product with the client's prices and discounts of today, queued as 5019 to
// the client's exchange identity.
class EnvioTabelaEncoTCN
{
public:
    EnvioTabelaEncoTCN() = delete;

    // Queues as 5019 (through `tarvoComNet`'s queue writer), to the client's
    // exchange identity, one "<Pro>" line a product (LinhaProduto_str) of the
    // statement SelectEnviar of the TarvoComNetTabelasEnviar_EncoTCN row
    // strClienteDestino + strTabelaEnviar, when its Activo is "SIM" in any
    // case and the table is one of the company's; only PRODUTOS (any case)
    // builds lines. The statement must be one SELECT (else kConsultaRecusada)
    // and runs on a connection of its own made read-only
    // (Connection::makeReadOnly); each product's price and discounts are the
    // client's of today (OrboRegras::GET_PrecosProdutos_cur,
    // GET_DescontosProdutos, then the discount tables). True when the queue
    // took the lines. A blank client or identity, an inactive row or an
    // unknown table: false, nothing shown; a failure: the error box
    // ("TarvoComNet", "Enviar Tabela para TARVO").
    static bool Enviar_Tabela_Para_EncoTCN_bln(TarvoComNet &tarvoComNet, const QString &strClienteDestino,
                                               const QString &strTabelaEnviar);
    // One "<Pro>" line (137 characters with its CR LF): the identity (10),
    // code (15) and description (50) on the left, then the price without and
    // with VAT (15 each) and the three discounts (6 each) as amounts with two
    // decimals, the VAT table (1) and the VAT rate as plain text (6) on the
    // right. An amount longer than its field throws CampoRegistoError.
    static QString LinhaProduto_str(const QString &strIdentidade, const QString &strCodigo, const QString &strDescricao,
                                    Money curSemIva, Money curComIva, Money curDesc1, Money curDesc2, Money curDesc3,
                                    const QString &strTabIva, Money curTaxaIva);
    // The price without and with VAT: with blnMedic the price includes the
    // purchase rate; else with blnIncluido it includes curTaxa; else VAT at
    // curTaxa is added. Four decimals, half to even.
    static void PrecosComIva(Money curPreco, bool blnIncluido, Money curTaxa, bool blnMedic, Money curTaxaCompra,
                             Money &curSemIva, Money &curComIva);
    static const QString kConsultaRecusada;
};

} // namespace wk
