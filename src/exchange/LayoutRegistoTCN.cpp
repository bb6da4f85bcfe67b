/*
 * Holds the field tables of the exchange record's lines and turns a table plus a map of values
 * into fixed-width text. The tables are function-local statics handed out by reference, so callers
 * share one copy. FormataLinha_str walks a table in order and appends one field after another,
 * looking values up by field name, while Comprimento adds up the same widths. Neither reads
 * inicio: a field lands where the widths before it end, so the entries must stay contiguous and in
 * order. RegistoRecebidoTCN keeps its own positions for reading, which have to agree with these.
 */
#include "exchange/CampoRegistoTCN.h"
#include "exchange/LayoutRegistoTCN.h"

namespace wk {

// The reader tells a totals line from a detail line by this prefix. LayoutTotais repeats it as a
// plain literal, so the two must change together.
const QString LayoutRegistoTCN::kMarcaTotais = QStringLiteral("TOTAIS$$$$");
const QString LayoutRegistoTCN::kFimLinha = QStringLiteral("\r\n");

const QList<LayoutRegistoTCN::Campo> &LayoutRegistoTCN::LayoutCabecalho()
{
    // Each start is the previous start plus the previous width, as in 674 + 10 = 684 for
    // Reservado2. The shorter forms are cut by counting entries, so a field inserted before the
    // 33rd also shifts what kCamposCabecalhoCurto and kCamposCabecalhoVendedores select.
    static const QList<Campo> layout = {
        {"Emissor", 1, 10, 'E'},
        {"Receptor", 11, 10, 'E'},
        {"Data", 21, 10, 'E'},
        {"TipoTransaccao", 31, 4, '-'},
        {"NumDocumento", 35, 10, 'E'},
        {"CodigoEntidade", 45, 10, 'E'},
        {"Descricao", 55, 50, 'E'},
        {"Morada", 105, 50, 'E'},
        {"Local", 155, 50, 'E'},
        {"CodPostal", 205, 10, 'E'},
        {"Deferencia", 215, 20, 'E'},
        {"Contribuinte", 235, 12, 'E'},
        {"TipoDocumento", 247, 3, 'E'},
        {"CondPag", 250, 10, 'D'},
        {"DataVenc", 260, 10, 'E'},
        {"DescFinPer", 270, 20, 'D'},
        {"Entregou", 290, 20, 'D'},
        {"PagaComo", 310, 1, 'E'},
        {"ObservaExt", 311, 30, 'E'},
        {"Observa", 341, 100, 'E'},
        {"Utilizador", 441, 20, 'E'},
        {"Armazem", 461, 3, 'E'},
        {"Carga", 464, 60, 'E'},
        {"Descarga", 524, 60, 'E'},
        {"Matricula", 584, 30, 'E'},
        {"Caixa", 614, 2, 'E'},
        {"CodigoMorada", 616, 3, 'E'},
        {"Expedicao", 619, 3, 'E'},
        {"CliFor", 622, 1, 'E'},
        {"Indicador", 623, 1, 'E'},
        {"DescricaoTipoDoc", 624, 50, 'E'},
        {"Reservado1", 674, 10, '-'},
        {"Reservado2", 684, 14, '-'},
        {"Hash", 698, 300, 'E'},
        {"HashControl", 998, 10, 'D'},
        {"NotaCertificacao", 1008, 100, 'E'},
        {"DataSys", 1108, 54, 'E'},
    };
    return layout;
}

const QList<LayoutRegistoTCN::Campo> &LayoutRegistoTCN::LayoutPrefixoMensagem()
{
    // NumDocumento is '-' here but 'E' in the header: in a prefix it is cut to 10 characters and
    // its cleaned text is not handed back to the caller.
    static const QList<Campo> layout = {
        {"Emissor", 1, 10, 'E'},
        {"Receptor", 11, 10, 'E'},
        {"Data", 21, 10, 'E'},
        {"TipoTransaccao", 31, 4, '-'},
        {"NumDocumento", 35, 10, '-'},
    };
    return layout;
}

const QList<LayoutRegistoTCN::Campo> &LayoutRegistoTCN::LayoutPrefixoHora()
{
    // Same length as the message prefix but not interchangeable with it: the transaction code
    // comes before the date, which therefore starts at 25 instead of 21. Separador becomes two
    // blanks when no value is given.
    static const QList<Campo> layout = {
        {"Emissor", 1, 10, 'E'},
        {"Receptor", 11, 10, 'E'},
        {"TipoTransaccao", 21, 4, '-'},
        {"Data", 25, 10, 'E'},
        {"Separador", 35, 2, '-'},
        {"Hora", 37, 8, 'E'},
    };
    return layout;
}

const QList<LayoutRegistoTCN::Campo> &LayoutRegistoTCN::LayoutLinhaDetalhe()
{
    // LinhaDetalheTCN pairs these entries with its slots by index, not by name, so both lists must
    // keep the same order and length.
    static const QList<Campo> layout = {
        {"strLinProduto", 1, 15, 'E'},
        {"strLinDescricao", 16, 70, 'E'},
        {"strLinQuantidade", 86, 20, 'D'},
        {"strLinPreco", 106, 20, 'D'},
        {"strLinDesconto1", 126, 10, 'D'},
        {"strLinDesconto2", 136, 10, 'D'},
        {"strLinDesconto3", 146, 10, 'D'},
        {"strLinTabelaIva", 156, 2, 'E'},
        {"strLinTaxaIva", 158, 10, 'D'},
        {"strLinUnidade", 168, 20, 'E'},
        {"strLinValorIva", 188, 20, 'D'},
        {"strLinDescontoPerGeral", 208, 20, 'D'},
        {"strLinValDescontoGeral", 228, 20, 'D'},
        {"strLinValDesconto1", 248, 20, 'D'},
        {"strLinValDesconto2", 268, 20, 'D'},
        {"strLinValDesconto3", 288, 20, 'D'},
        {"strLinTotalDesconto", 308, 20, 'D'},
        {"strLinValDespesa", 328, 20, 'D'},
        {"strLinDespesaPer", 348, 20, 'D'},
        {"strLinValorIliq", 368, 20, 'D'},
        {"strLinPortes", 388, 20, 'D'},
        {"strLinObservacao", 408, 20, 'E'},
        {"strLinOutUniCod", 428, 20, 'E'},
        {"strLinOutUniQuant", 448, 20, 'D'},
        {"strLinLote", 468, 20, 'E'},
        {"strLinDataValidade", 488, 10, 'E'},
        {"strLinDataFabrico", 498, 10, 'E'},
        {"strLinTaxaIRS", 508, 20, 'D'},
        {"strLinIncidIRS", 528, 20, 'D'},
        {"strLinValorIRS", 548, 20, 'D'},
        {"strLinImpostoComIva", 568, 20, 'D'},
        {"strLinIvaImpostos", 588, 20, 'D'},
        {"strLinImpostoSemIva", 608, 20, 'D'},
        {"strLinPrecoAplicado", 628, 20, 'D'},
        {"strLinVendedor", 648, 2, 'E'},
        {"strLinLocalizacao", 650, 5, 'E'},
        {"strLinArmazem", 655, 3, 'E'},
        {"strLinReservado1", 658, 20, 'D'},
        {"strLinReservado2", 678, 8, 'E'},
    };
    return layout;
}

const QList<LayoutRegistoTCN::Campo> &LayoutRegistoTCN::LayoutTotais(bool gruposIva)
{
    static const QList<Campo> simples = {
        {"Marca", 1, 10, '-', "TOTAIS$$$$"},
        {"Valor", 11, 20, 'D'},
        {"Desconto", 31, 20, 'D'},
        {"IVA", 51, 20, 'D'},
        {"TotalDoc", 71, 20, 'D'},
    };
    // Built once, on the first call, from a copy of simples, which is declared first and so is
    // already initialised.
    static const QList<Campo> comGrupos = [] {
        // The names of the VAT groups' fields outlive the layout.
        static const char *const nomes[4][5] = {
            {"Valor1", "Desconto1", "TabIva1", "TaxIva1", "ValIva1"},
            {"Valor2", "Desconto2", "TabIva2", "TaxIva2", "ValIva2"},
            {"Valor3", "Desconto3", "TabIva3", "TaxIva3", "ValIva3"},
            {"Valor4", "Desconto4", "TabIva4", "TaxIva4", "ValIva4"},
        };
        QList<Campo> layout = simples;
        for (int k = 0; k < 4; ++k) {
            // A group takes 13 + 13 + 2 + 6 + 13 = 47 characters and the first follows the 90 of
            // the simple line, so the groups start at 91, 138, 185 and 232 and the last ends at
            // 278.
            const int inicio = 91 + 47 * k;
            layout.append({nomes[k][0], inicio, 13, 'D'});
            layout.append({nomes[k][1], inicio + 13, 13, 'D'});
            layout.append({nomes[k][2], inicio + 26, 2, 'E'});
            layout.append({nomes[k][3], inicio + 28, 6, 'D'});
            layout.append({nomes[k][4], inicio + 34, 13, 'D'});
        }
        return layout;
    }();
    return gruposIva ? comGrupos : simples;
}

int LayoutRegistoTCN::Comprimento(const QList<Campo> &layout, int campos)
{
    // A negative count means the whole layout, and a count beyond its end is capped, so at() below
    // stays in range.
    const qsizetype ate = campos < 0 ? layout.size() : qMin<qsizetype>(campos, layout.size());
    int comprimento = 0;
    for (qsizetype i = 0; i < ate; ++i)
        comprimento += layout.at(i).largura;
    return comprimento;
}

QString LayoutRegistoTCN::FormataLinha_str(const QList<Campo> &layout, QVariantMap &valores, int campos)
{
    const qsizetype ate = campos < 0 ? layout.size() : qMin<qsizetype>(campos, layout.size());
    QString linha;
    // The capped count is passed on, so the reserved size matches the fields written; for the
    // 33-field header it is 697.
    linha.reserve(Comprimento(layout, int(ate)));
    for (qsizetype i = 0; i < ate; ++i) {
        const Campo &campo = layout.at(i);
        const QString nome = QString::fromLatin1(campo.nome);
        const auto valor = valores.constFind(nome);
        // A field absent from the map is still written, as an empty text, because skipping it
        // would move the fields after it.
        const QString texto = valor == valores.cend() ? QString() : CampoRegistoTCN::TextoValor_str(*valor);
        if (campo.alinhamento == '-') {
            // Written as it is: the code's own characters, or the fixed text.
            QString proprio = CampoRegistoTCN::TextoRegisto_str(texto);
            // The fixed text is only a fallback: a non-empty value given for Marca replaces the
            // totals mark.
            if (proprio.isEmpty() && campo.fixo)
                proprio = QString::fromLatin1(campo.fixo);
            // The last argument also cuts a longer text to the width, so a '-' field can't push
            // later fields out of place.
            linha += proprio.leftJustified(campo.largura, u' ', true);
        } else if (campo.alinhamento == 'E' && valor != valores.cend()) {
            // The caller's value becomes the field's text, unpadded.
            QString limpo;
            CampoRegistoTCN::AcrescentaCampo(linha, texto, campo.largura, u'E', &limpo);
            // Only a name already in the map is updated, so missing fields add no keys. The insert
            // may invalidate the iterator valor, which is not used again before the next lookup.
            valores.insert(nome, limpo);
        } else {
            // Takes 'D' fields, whose values in the map stay as the caller gave them, and 'E'
            // fields without a value.
            CampoRegistoTCN::AcrescentaCampo(linha, texto, campo.largura, QChar::fromLatin1(campo.alinhamento));
        }
    }
    return linha;
}

} // namespace wk
