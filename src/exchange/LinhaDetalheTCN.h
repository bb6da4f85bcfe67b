#pragma once

#include <QList>
#include <QString>

namespace wk {

// The current detail line of a document record: the 39 slots a document
// builder fills for one line, in the line's order, and the line they make.
class LinhaDetalheTCN
{
public:
    QString strLinProduto, strLinDescricao, strLinQuantidade, strLinPreco, strLinDesconto1, strLinDesconto2,
        strLinDesconto3, strLinTabelaIva, strLinTaxaIva, strLinUnidade, strLinValorIva, strLinDescontoPerGeral,
        strLinValDescontoGeral, strLinValDesconto1, strLinValDesconto2, strLinValDesconto3, strLinTotalDesconto,
        strLinValDespesa, strLinDespesaPer, strLinValorIliq, strLinPortes, strLinObservacao, strLinOutUniCod,
        strLinOutUniQuant, strLinLote, strLinDataValidade, strLinDataFabrico, strLinTaxaIRS, strLinIncidIRS,
        strLinValorIRS, strLinImpostoComIva, strLinIvaImpostos, strLinImpostoSemIva, strLinPrecoAplicado,
        strLinVendedor, strLinLocalizacao, strLinArmazem, strLinReservado1, strLinReservado2;
    // The last detail line composed.
    QString strLinhaDetalhe;

    // The detail line of the slots (685 characters), kept in strLinhaDetalhe;
    // every slot is then empty. No CR LF is added. When a slot does not fit
    // its field the formatter's CampoRegistoError goes to the caller and the
    // slots keep their values.
    QString Gera_Linha_Detalhe_str();
    // Every slot emptied.
    void LimpaSlots();
    // The slot of each detail field, in the line's order.
    static const QList<QString LinhaDetalheTCN::*> &SlotsLinhaDetalhe();
};

} // namespace wk
