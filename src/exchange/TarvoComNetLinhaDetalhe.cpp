/*
 * Builds one detail line of an exchange record from the line's string members. A layout gives the
 * width and alignment of each field, and a parallel list of member pointers says which member
 * fills it. Once the line is built the members are emptied, so a caller fills them, generates the
 * line, and starts again for the next one.
 */
#include "exchange/TarvoComNet.h"

namespace wk {

// The order is part of the record format: entry i supplies the text for entry i of
// LayoutLinhaDetalhe, so a field added, removed or moved in one list needs the same change in the
// other. The pointers hold no object's data, so one list serves all instances.
const QList<QString TarvoComNet::*> &TarvoComNet::SlotsLinhaDetalhe()
{
    static const QList<QString TarvoComNet::*> lugares = {
        &TarvoComNet::strLinProduto,          &TarvoComNet::strLinDescricao,
        &TarvoComNet::strLinQuantidade,       &TarvoComNet::strLinPreco,
        &TarvoComNet::strLinDesconto1,        &TarvoComNet::strLinDesconto2,
        &TarvoComNet::strLinDesconto3,        &TarvoComNet::strLinTabelaIva,
        &TarvoComNet::strLinTaxaIva,          &TarvoComNet::strLinUnidade,
        &TarvoComNet::strLinValorIva,         &TarvoComNet::strLinDescontoPerGeral,
        &TarvoComNet::strLinValDescontoGeral, &TarvoComNet::strLinValDesconto1,
        &TarvoComNet::strLinValDesconto2,     &TarvoComNet::strLinValDesconto3,
        &TarvoComNet::strLinTotalDesconto,    &TarvoComNet::strLinValDespesa,
        &TarvoComNet::strLinDespesaPer,       &TarvoComNet::strLinValorIliq,
        &TarvoComNet::strLinPortes,           &TarvoComNet::strLinObservacao,
        &TarvoComNet::strLinOutUniCod,        &TarvoComNet::strLinOutUniQuant,
        &TarvoComNet::strLinLote,             &TarvoComNet::strLinDataValidade,
        &TarvoComNet::strLinDataFabrico,      &TarvoComNet::strLinTaxaIRS,
        &TarvoComNet::strLinIncidIRS,         &TarvoComNet::strLinValorIRS,
        &TarvoComNet::strLinImpostoComIva,    &TarvoComNet::strLinIvaImpostos,
        &TarvoComNet::strLinImpostoSemIva,    &TarvoComNet::strLinPrecoAplicado,
        &TarvoComNet::strLinVendedor,         &TarvoComNet::strLinLocalizacao,
        &TarvoComNet::strLinArmazem,          &TarvoComNet::strLinReservado1,
        &TarvoComNet::strLinReservado2,
    };
    return lugares;
}

QString TarvoComNet::Gera_Linha_Detalhe_str()
{
    const QList<Campo> &layout = LayoutLinhaDetalhe();
    const QList<QString TarvoComNet::*> &lugares = SlotsLinhaDetalhe();
    // Every field written in place over a line of the layout's length.
    QString linha(Comprimento(layout), Qt::Uninitialized);
    qsizetype escritos = 0;
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const Campo &campo = layout.at(i);
        // The returned count moves the write position: after a first field that reports 10, the
        // second starts at offset 10.
        escritos += EscreveCampo(linha.data() + escritos, this->*lugares.at(i), campo.largura,
                                 QChar::fromLatin1(campo.alinhamento));
    }
    // Cuts off any tail that was not written, which would otherwise hold undefined characters.
    linha.truncate(escritos);
    // Emptied only after all fields are written, so that a member left unset for the next line
    // gives an empty field and not this line's value.
    for (QString TarvoComNet::*lugar : lugares)
        (this->*lugar).clear();
    strLinhaDetalhe = linha;
    return linha;
}

} // namespace wk
