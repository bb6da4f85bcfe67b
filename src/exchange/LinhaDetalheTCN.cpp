/*
 * Composes a document's detail line from the slots a builder has filled. Gera_Linha_Detalhe_str
 * takes widths and alignments from LayoutRegistoTCN and the texts from the slots, matched by
 * position. It then empties the slots, so values left unset for the next line come out as empty
 * fields instead of repeating this line's.
 */
#include "exchange/LinhaDetalheTCN.h"

#include "exchange/CampoRegistoTCN.h"
#include "exchange/LayoutRegistoTCN.h"

namespace wk {

const QList<QString LinhaDetalheTCN::*> &LinhaDetalheTCN::SlotsLinhaDetalhe()
{
    using L = LinhaDetalheTCN;
    // Pointers to members, not to strings, so one shared list serves every object. Swapping two
    // entries would put their values in each other's columns without any error.
    static const QList<QString L::*> lugares = {
        &L::strLinProduto,
        &L::strLinDescricao,
        &L::strLinQuantidade,
        &L::strLinPreco,
        &L::strLinDesconto1,
        &L::strLinDesconto2,
        &L::strLinDesconto3,
        &L::strLinTabelaIva,
        &L::strLinTaxaIva,
        &L::strLinUnidade,
        &L::strLinValorIva,
        &L::strLinDescontoPerGeral,
        &L::strLinValDescontoGeral,
        &L::strLinValDesconto1,
        &L::strLinValDesconto2,
        &L::strLinValDesconto3,
        &L::strLinTotalDesconto,
        &L::strLinValDespesa,
        &L::strLinDespesaPer,
        &L::strLinValorIliq,
        &L::strLinPortes,
        &L::strLinObservacao,
        &L::strLinOutUniCod,
        &L::strLinOutUniQuant,
        &L::strLinLote,
        &L::strLinDataValidade,
        &L::strLinDataFabrico,
        &L::strLinTaxaIRS,
        &L::strLinIncidIRS,
        &L::strLinValorIRS,
        &L::strLinImpostoComIva,
        &L::strLinIvaImpostos,
        &L::strLinImpostoSemIva,
        &L::strLinPrecoAplicado,
        &L::strLinVendedor,
        &L::strLinLocalizacao,
        &L::strLinArmazem,
        &L::strLinReservado1,
        &L::strLinReservado2,
    };
    return lugares;
}

void LinhaDetalheTCN::LimpaSlots()
{
    for (QString LinhaDetalheTCN::*lugar : SlotsLinhaDetalhe())
        (this->*lugar).clear();
}

QString LinhaDetalheTCN::Gera_Linha_Detalhe_str()
{
    const QList<LayoutRegistoTCN::Campo> &layout = LayoutRegistoTCN::LayoutLinhaDetalhe();
    const QList<QString LinhaDetalheTCN::*> &lugares = SlotsLinhaDetalhe();
    // Every field written in place over a line of the layout's length.
    QString linha(LayoutRegistoTCN::Comprimento(layout), Qt::Uninitialized);
    qsizetype escritos = 0;
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const LayoutRegistoTCN::Campo &campo = layout.at(i);
        // The returned count moves the write position, so the next field starts right where this
        // one ended.
        escritos += CampoRegistoTCN::EscreveCampo(linha.data() + escritos, this->*lugares.at(i), campo.largura,
                                                  QChar::fromLatin1(campo.alinhamento));
    }
    // The buffer began uninitialised; anything past the last written character is dropped.
    linha.truncate(escritos);
    // Reached only when no field threw, which is why a failed line keeps its slots and the
    // previous strLinhaDetalhe.
    LimpaSlots();
    strLinhaDetalhe = linha;
    return linha;
}

} // namespace wk
