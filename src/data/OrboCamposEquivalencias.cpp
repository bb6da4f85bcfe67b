/*
 * Turns a column or table name into the Portuguese caption shown for it. The captions sit in two
 * constant arrays: one matched on the whole name, one on how the name begins. The first lookup
 * that gets past the prefixes expands the whole-name array into a hash, which later calls share. A
 * lookup upper-cases the name, tries the prefixes, then the hash, and hands back the name it was
 * given when neither knows it, so a new column or table works without an entry, only without a
 * caption.
 */
#include "data/Orbo.h"

#include <QHash>

namespace wk {

namespace {

// One entry, or a numbered run of them: with `ate` above 0 the row stands
// for the keys `chave` + n and the captions `legenda` + n + `sufixo`, for n
// from `de` to `ate`.
struct Equivalencia
{
    // Read as Latin-1, so keep keys to plain ASCII. Case is free in kEquivalencias, where porChave
    // upper-cases it, but a key in kPrefixos is compared as written and must already be upper
    // case.
    const char *chave;
    // UTF-16 text, so accented letters survive as typed. In a numbered run the number is joined on
    // directly, so any space before it belongs here: "Desc. " gives "Desc. 1", while "IVA Intr."
    // gives "IVA Intr.1".
    const char16_t *legenda;
    // First number of a run, read only when ate is not 0.
    int de = 0;
    // Last number of a run, itself included. Left at 0, the row is a single entry and both de and
    // sufixo are ignored.
    int ate = 0;
    // Follows the number in a run's captions: DESCONTOCOMPRA with " (%)" gives "Desc.Compra 2 (%)"
    // for n = 2.
    const char16_t *sufixo = u"";
};

// Column names, then table names, then a few more column names.
const Equivalencia kEquivalencias[] = {
    {"CODIGO", u"Código"},
    {"CODPOST", u"Código Postal"},
    {"CODPOSTAL", u"Código Postal"},
    {"DEFERENCIA", u"Deferência"},
    {"DESCRICAO", u"Descrição"},
    {"DESCRICAONAVLOR", u"Descrição A.M."},
    {"CORRESPONDENCIA", u"Correspondência"},
    {"NUMERO", u"Número"},
    {"CONDPAG", u"C.Pag."},
    {"DATAVENC", u"Dt.Vencim."},
    {"DESCFINPER", u"Desc. %"},
    {"DESCFINVAL", u"Desc. V."},
    {"TOTALDOC", u"Total Doc."},
    {"SALDODOC", u"Saldo. Doc."},
    // AFECTA: a prefix entry (kPrefixos).
    {"MODULO", u"Módulo"},
    {"PAGACOMO", u"Formas de Pagamento"},
    {"VALOR", u"Incidência ", 1, 4},
    {"DESCONTO", u"Desc. ", 1, 4},
    {"VALIVA", u"V. IVA ", 1, 4},
    {"TAXIVA", u"Tx.IVA ", 1, 4},
    {"TABIVA", u"Tb.IVA ", 1, 4},
    {"OBSERVAEXT", u"Obs. Extracto"},
    {"OBSERVA", u"Observações"},
    {"CAMBIO", u"Câmbio"},
    {"VALCAMBIO", u"V.Câmbio"},
    {"ARMAZEM", u"Arm."},
    {"INCIDIRS", u"Inc. IRS"},
    {"VALORIRS", u"Val. IRS"},
    {"IVAINTRA", u"IVA Intr.", 1, 4},
    {"EXPEDICAO", u"Expedição"},
    {"REFERENCIAMB", u"Ref. MB"},
    {"SITUACAO", u"Situação"},
    {"SERVICO", u"Serviços"},
    {"GRUPO", u"Grupo"},
    {"FAMILIA", u"Família"},
    {"SUBFAMILIA", u"Subfamília"},
    {"FORNECEEXTERNO", u"Fornecedor Ext."},
    {"FORNECELOCAL", u"Fornecedor Local"},
    {"CODIGOPROFORNECEEXTERNO", u"Ref.Prod.Fornecedor Ext."},
    {"CODIGOPROFORNECELOCAL", u"Ref.Prod.Fornecedor Local"},
    {"PRECOMEDIOCUSTO", u"Prç Médio Custo"},
    {"ULTPRECOCOMPRA", u"U.P.Compra"},
    {"ULTPRECOCUSTO", u"U.P.Custo"},
    {"ULTPRECOFACTURA", u"U.P.Venda"},
    {"UNIDADECOMPRA", u"Unid.Compra"},
    {"UNIDADEVENDA", u"Unid.Venda"},
    {"PRECOVENDA", u"Prç Venda ", 1, 7},
    {"MARGEM", u"Margem ", 1, 7},
    {"DESCONTOCOMPRA", u"Desc.Compra ", 1, 4, u" (%)"},
    {"DESCONTOVENDA", u"Desc.Venda ", 1, 4, u" (%)"},
    {"IVATABVENDA", u"Tb IVA Vendas"},
    {"IVATAXAVENDA", u"Tx IVA Vendas"},
    {"IVATABCOMPRA", u"Tb IVA Compras"},
    {"IVATAXACOMPRA", u"Tx IVA Compras"},
    {"ACTUALIZAPRECO", u"Act. Preços"},
    {"REFERENCIA", u"Prod.c/ Ref."},
    {"STKMAXIMO", u"Stock Máximo"},
    {"STKMINIMO", u"Stock Mínino"},
    {"STKPONTOENCOMENDA", u"Ponto Encomenda"},
    // VENDEDOR: a prefix entry (kPrefixos).
    {"DESPESAUNIDADE", u"Desp. Unidade"},
    {"DESPESAUNIDADEPERC", u"Desp. Unidade %"},
    {"CTRLEXISTENCIA", u"Ctrl Exist."},
    {"LOTE", u"Ctrl Lotes"},
    {"OUTUNIDADES", u"Outras Unidades"},
    {"CONTACONTABIL", u"Conta Contabilidade"},
    {"TAXAIRS", u"Tx IRS"},
    {"MEDIC", u"Medicamento"},
    {"ESPECIAL", u"Especial (Combustível)"},
    {"ACTUALIZATUDO", u"Act. Preços (s/Condições)"},
    {"ACTUALIZAPORUPCOMPRA", u"Act. Preços por U.P.Compra"},
    {"ACTUALIZAPORUPCUSTO", u"Act. Preços por U.P.Custo"},
    {"ACTUALIZAPORPMC", u"Act. Preços por P.M.C."},
    {"ENCPENDCLIENTE", u"Enc. Pendentes (Clientes)"},
    {"ENCPENDCASA", u"Enc. Pendentes (Casa)"},
    {"REFLEXAO", u"Reflexão"},
    {"DATASYS", u"Data de Alteração"},
    {"PROPOEDESPESA", u"Propõe Despesa"},
    {"DESPVALOR", u"Valor da Despesa"},
    {"DESPPERCENT", u"% da Despesa"},
    {"CONVERTEUNIDADE", u"Converte Unidade"},
    {"CONVERTEUNIDADEVAL", u"Converte Unidade (Valor)"},
    {"FOTO", u"Fotografia"},
    {"FOTOWEB", u"Fotografia Web"},
    {"FORMULALOTE", u"Fórmula para Lotes"},
    {"CONTROLADATAVALIDADE_FABRICO", u"Tipo de Controlo de Datas (Lotes)"},
    {"QTYCONVERTEETIQUETAS", u"Qty para Conversão de Etiquetas"},
    {"ULTPRECOCOMPRACIVA", u"U.P.Compra com IVA"},
    {"DATAULTCOMPRA", u"Data da Última Compra"},
    {"DATAULTVENDA", u"Data da Última Venda"},
    {"BONUS", u"Bónus"},
    {"LIMITEMINIMO", u"Limite Mínimo"},
    {"LIMITEMAXIMO", u"Liminte Máximo"},
    {"BONUSQUANTIDADE", u"Bónus (Qty)"},
    {"CLIENTES", u"Clientes"},
    {"PRODUTOS", u"Produtos"},

    {"TarvoComNetTabPortes", u"Tab. de Portes"},
    {"TabBonusPatamares", u"Tab. de Bónus"},
    {"Armazens", u"Armazéns"},
    {"Cambios", u"Câmbios"},
    {"ClientesMoradas", u"Clientes (Moradas)"},
    {"ClientesMoradasListagens", u"Clientes (Moradas-Listagens)"},
    {"ClientesTabIva", u"Clientes (Tabela IVA)"},
    {"ConfigVend", u"Configurações - Vendedores"},
    {"ConfigImpDoc", u"Configurações - Documentos"},
    {"ConfigTransf", u"Configurações - Transferências"},
    {"ContaBan", u"Contas Bancárias"},
    {"EtiqZebra", u"Etiquetas - Zebra"},
    {"Fornece", u"Fornecedores"},
    {"ForneceMoradas", u"Fornecedores - Moradas"},
    {"ForneceMoradasListagens", u"Fornecedores (Moradas-Listagens)"},
    {"HistoricoObs", u"Histórico - Observações"},
    {"HistorioObsCli", u"Histórico - Observações de Clientes"},
    {"ImpostosConfig", u"Outros impostos"},
    {"ImpTaloes", u"Impressoras de Talões"},
    {"Localizacao", u"Localização"},
    {"ParamGeral", u"Configurações Gerais"},
    {"PCampos", u"Configurações - Impressão de Documentos (Linhas)"},
    {"PDocumentos", u"Configurações - Impressão de Documentos (Documentos)"},
    {"ProdutosSTKMaximos", u"Produtos - Stocks Máximos"},
    {"ProdutosAPV", u"Produtos - Definições para Sociedade Ponto Verde"},
    {"ProdutosAPVRelatorio", u"Produtos - S.P.V. - Relatorio"},
    {"ProdutosCodigosBarras", u"Produtos - Código de Barras"},
    {"ProdutosFacturaRest", u"Produtos - Restauração"},
    {"ProdutosImpostos", u"Produtos - Definição de impostos"},
    {"ProdutosOutrosDados", u"Produtos - Outros Dados"},
    {"Referencias", u"Referências"},
    {"TabDescontos", u"Definição de Descontos - Clientes"},
    {"TabDescontosFor", u"Definição de Descontos - Fornecedores"},
    {"TabGrupoCli", u"Grupos de Clientes"},
    {"TabGrupoFor", u"Grupos de Fornecedores"},
    {"TabGrupoPro", u"Grupos de Produtos"},
    {"TabIVA", u"Tab. IVA"},
    {"TabLotes", u"Tab. Lotes"},
    {"TabPostal", u"Tab. Códigos Postal"},
    {"TabProdutoLotePreco", u"Produtos - Preços por Lote"},
    {"TabSexo", u"Tab. Sexo"},
    {"TabSituacao", u"Tab. Situações"},
    {"TabSubFamCli", u"Subfamílias de Clientes"},
    {"TabSubFamFor", u"Subfamílias de Fornecedores"},
    {"TabSubFamPro", u"Subfamílias de Produtos"},
    {"TabFamCli", u"Famílias de Clientes"},
    {"TabFamFor", u"Famílias de Fornecedores"},
    {"TabFamPro", u"Famílias de Produtos"},
    {"TabTipoMov", u"Tipos de Movimento"},
    {"TabTipoMovUtilizador", u"Tipos de Movimento por utilizador"},
    {"TabUnidades", u"Unidades"},
    {"TabVendedor", u"Vendedores"},
    {"UtilConfGeral", u"Configurações - Utilizadores"},
    {"VendEncCab", u"Vendedores - Encomendas"},
    {"VendEncCli", u"Vendedores - Encomendas (Linhas)"},
    {"PontosCartoes", u"Pontos - Cartões"},
    {"PontosClienteProduto", u"Pontos - Cliente/Produto"},
    {"PontosConfig", u"Pontos - Configurações"},
    {"PontosHistorico", u"Pontos - Histórico"},
    {"PontosHistoricoProdutos", u"Pontos - Histórico (Produtos)"},
    {"PontosTiposCartoes", u"Pontos - Tipos Cartões"},
    {"PontosTiposClientes", u"Pontos - Configurações por Clientes/Tipo Movimento"},
    {"QuantNormal", u"Quantidade"},
    {"Preco", u"Preço"},
    {"ClienteDescricao", u"Descrição do Cliente"},
    {"CodigoPostal", u"Cód. Postal"},
    {"TotalIliquido", u"T. Ilíquido"},
    {"TotalDesconto", u"T. Desconto"},
    {"TotalIva", u"T. IVA"},
    {"TotalGeral", u"T. Geral"},
};

// The two entries that match every name beginning with their key.
const Equivalencia kPrefixos[] = {
    {"AFECTA", u"Afectação"},
    {"VENDEDOR", u"Vendedor"},
};

// The whole-name entries by upper-cased key, the numbered runs spelt out.
const QHash<QString, QString> &porChave()
{
    // Built by the lambda on the first call and kept until the program ends, so the reference
    // returned stays valid. C++ makes the initialisation of a local static run once even if
    // several threads arrive together, and the const hash is only read afterwards.
    static const QHash<QString, QString> tabela = [] {
        QHash<QString, QString> t;
        for (const Equivalencia &e : kEquivalencias) {
            // Table names are written in mixed case in the array, but lookups arrive in upper
            // case, so "TabPostal" has to be stored as "TABPOSTAL" to be found.
            const QString chave = QString::fromLatin1(e.chave).toUpper();
            const QString legenda = QString::fromUtf16(e.legenda);
            if (e.ate == 0) {
                // insert replaces the value of a key already present, so if two rows give the same
                // upper-cased key, the later row wins. Columns and tables share this one key
                // space.
                t.insert(chave, legenda);
                continue;
            }
            // The run does not add the bare key. TABIVA from 1 to 4 stores TABIVA1 to TABIVA4,
            // with captions "Tb.IVA 1" to "Tb.IVA 4", which leaves plain TABIVA free for the table
            // entry "Tab. IVA".
            for (int n = e.de; n <= e.ate; ++n)
                t.insert(chave + QString::number(n), legenda + QString::number(n) + QString::fromUtf16(e.sufixo));
        }
        return t;
    }();
    return tabela;
}

} // namespace

// Matching ignores the case of strNomeCampo but not spaces, and a table-qualified name is not
// split, so pass the bare name.
QString Orbo::Campos_Equivalencias_str(const QString &strNomeCampo)
{
    const QString nome = strNomeCampo.toUpper();
    // Prefixes come first, so they hide any whole-name row that begins the same way: a name such
    // as VENDEDOR2 gives "Vendedor" without reaching the hash. The match is only at the start, so
    // TABVENDEDOR passes on and finds "Vendedores". The first matching row wins, which matters if
    // one prefix ever begins with another.
    for (const Equivalencia &e : kPrefixos)
        if (nome.startsWith(QLatin1String(e.chave)))
            return QString::fromUtf16(e.legenda);
    // The fallback is strNomeCampo, not nome, so an unknown name keeps the caller's own upper and
    // lower case. A number outside a run is unknown too: PRECOVENDA8 comes back as it is, since
    // that run ends at 7.
    return porChave().value(nome, strNomeCampo);
}

} // namespace wk
