// ArquivoPDA: the record kinds of the handheld files as data. The layouts
// first (fields in record order), then the three variants, each a list of
// kinds in file order; the veterinary file reuses the sales layouts.
#include "exchange/handheld/ArquivoPDA.h"

namespace wk {

namespace {

using Campo = ArquivoPDA::Campo;
using A = ArquivoPDA::Alinhamento;
using C = ArquivoPDA::Conversao;

// Text on the left, text on the right, an amount on the right, a number of
// decimals.
Campo esq(const char *coluna, int largura)
{
    // Spaces go after the text: "AB" in a width of 4 becomes "AB" and two spaces. The width is the
    // longest trimmed text the field takes, and one character more makes the writer throw
    // CampoRegistoError instead of cutting.
    return {QString::fromLatin1(coluna), largura, A::Esquerda, C::Texto};
}
// Differs from num in the conversion alone: the text goes out as the column gives it, with the
// spaces in front, so "30" in a width of 6 becomes four spaces and "30". It suits codes and
// one-digit settings, which must not be rewritten as amounts.
Campo dir(const char *coluna, int largura)
{
    return {QString::fromLatin1(coluna), largura, A::Direita, C::Texto};
}
// The amount is written in its shortest form with a point, then pushed to the right: 12.5 in a
// width of 6 becomes two spaces and "12.5". The sign and the point take room too, so 100.25 just
// fills a width of 6 and -100.25 overflows it. A Null stays blank; it does not become 0.
Campo num(const char *coluna, int largura)
{
    return {QString::fromLatin1(coluna), largura, A::Direita, C::Numero};
}
// The width is fixed at 1, so the column must hold a whole number from 0 to 9. A stored "2.00" is
// reduced to "2" and fits, while 10 or 2.5 needs more than one character and stops the export with
// CampoRegistoError.
Campo dec(const char *coluna)
{
    return {QString::fromLatin1(coluna), 1, A::Direita, C::Decimais};
}

// A: the handheld's configuration, the same in every file (560 characters).
const QList<Campo> kConfiguracao{
    esq("Armazem", 3),
    dir("TabDescontosMandaDataVazia", 1),
    dir("TipoPreco", 1),
    dir("Preco", 1),
    dir("TipoDesconto", 1),
    dir("Desconto1", 1),
    dir("Desconto2", 1),
    dir("Desconto3", 1),
    dec("DecimaisPreco"),
    dec("DecimaisQuantidade"),
    dec("DecimaisGeral"),
    esq("VendedorDescricao", 30),
    esq("Fornecedor_CodigoTCN", 4),
    esq("Fornecedor_Contribuinte", 9),
    esq("NomeEmpresa", 50),
    esq("AlteraPrecos", 1),
    esq("AlteraDescontos", 1),
    esq("TipoREC", 3),
    esq("UltNumeroREC", 8),
    esq("MovimentaClientesBloqueados", 1),
    esq("Cabecalho1", 50),
    esq("Cabecalho2", 50),
    esq("Cabecalho3", 50),
    esq("Cabecalho4", 50),
    esq("Cabecalho5", 50),
    esq("Cabecalho6", 50),
    esq("Cabecalho7", 50),
    esq("TipoREC1", 3),
    esq("UltNumeroREC1", 8),
    esq("AlterarNumeroRecibo", 1),
    esq("PermiteEliminarRecibos", 1),
    esq("PermiteMovimentarPrecoVendaZero", 1),
    esq("FornecedorDefault", 10),
    esq("ProdutoDefault", 15),
    esq("Subcentro", 50),
};

// Clients (500 characters), in the sales and the veterinary file.
const QList<Campo> kClientes{
    esq("Codigo", 10),       esq("Descricao", 50),    esq("Deferencia", 20),    esq("Morada", 50),
    esq("Localidade", 50),   esq("CodigoPostal", 41), esq("Contribuinte", 15),  dir("Situacao", 1),
    esq("Telefone", 30),     esq("Telemovel", 30),    esq("Fax", 30),           esq("Email", 75),
    dir("Precario", 1),      num("LimiteCredito", 15), num("Desconto1", 6),     num("Desconto2", 6),
    num("Desconto3", 6),     num("Saldo", 15),        esq("NumDravin", 10),     dir("DecValor", 1),
    dir("DecDesc", 1),       dir("DecIva", 1),        dir("DecMerLin", 1),      dir("DecDescLin", 1),
    dir("DecIvaLin", 1),     dir("DecMerGeral", 1),   dir("DecDescGeral", 1),   dir("DecIvaGeral", 1),
    dir("DecTotalGeral", 1), dir("ArreValor", 1),     dir("ArreDesc", 1),       dir("ArreIva", 1),
    dir("ArreMerLin", 1),    dir("ArreDescLin", 1),   dir("ArreIvaLin", 1),     dir("ArreMerGeral", 1),
    dir("ArreDescGeral", 1), dir("ArreIvaGeral", 1),  dir("ArreTotalGeral", 1), dir("FormulaIVA", 1),
    dir("Diversos", 1),      dir("CodigoPostal_Codigo", 10), dir("CondPag", 6),
};

// Products (291 characters); sale prices 5 to 7 after the cost prices.
const QList<Campo> kProdutos{
    esq("Codigo", 15),          esq("Descricao", 50),      esq("Situacao", 1),       esq("Unidade", 3),
    esq("IvaIncluido", 1),      num("TaxaIva", 6),         num("PrecoVenda1", 15),   num("PrecoVenda2", 15),
    num("PrecoVenda3", 15),     num("PrecoVenda4", 15),    num("Desconto1", 6),      num("Desconto2", 6),
    num("Desconto3", 6),        esq("Lote", 1),            num("Existencia", 15),    num("QtyConverteEtiquetas", 15),
    num("UltPrecoCompra", 15),  num("UltPrecoCusto", 15),  num("PrecoMedioCusto", 15), num("PrecoVenda5", 15),
    num("PrecoVenda6", 15),     num("PrecoVenda7", 15),    num("ValorImposto", 15),
};
// The veterinary file's products: the VAT code after them (293 characters).
const QList<Campo> kProdutosVet = kProdutos + QList<Campo>{dir("TabIva", 2)};

// Stock per product, warehouse and batch (69 characters).
const QList<Campo> kExistencias{
    esq("Produto", 15),     esq("Armazem", 3),       esq("Lote", 10), esq("DataFabrico", 10),
    esq("DataValidade", 10), num("Existencia", 15), esq("Localizacao", 5),
};

// Client documents (106) and product movements (132).
const QList<Campo> kMovCliente{
    esq("Cliente", 10), esq("Data", 10),  esq("DataVenc", 10),   esq("Tipo", 35),
    esq("Numero", 8),   esq("Afecta", 2), num("TotalDoc", 15),   num("SaldoDoc", 15),
};
// The lengths given with these layouts count the kind's letter but not the CR LF: here the fields
// add up to 131 and the letter makes 132. Adding, removing or widening a field moves every later
// position in the record, so whatever reads the file must change with it.
const QList<Campo> kMovProduto{
    esq("Cliente", 10),  esq("Produto", 15),   esq("Data", 10),      esq("Tipo", 35),     esq("Numero", 8),
    esq("AfectaStk", 2), esq("AfectaCli", 2),  num("Quantidade", 15), num("Preco", 15),  num("Desconto1", 6),
    num("Desconto2", 6), num("Desconto3", 6),  esq("Bonus", 1),
};

// Promotional prices and discounts (86), bonuses (66), bonus tiers (61),
// objectives (51).
const QList<Campo> kTabDescontos{
    esq("Cliente", 10),   esq("Produto", 15),   esq("Armazem", 3),    esq("DataInicial", 10), esq("DataFinal", 10),
    esq("PrecoDesc", 1),  num("PrecoDigit", 15), num("Desc1Digit", 6), num("Desc2Digit", 6),  num("Desc3Digit", 6),
    esq("DescCli", 1),    esq("DescPro", 1),    esq("PrecoPro", 1),
};
// Codigo has the same width here and in kBonusPatamares, so a code that fits one record fits the
// other. Keep the two widths equal when changing either.
const QList<Campo> kBonus{
    esq("Codigo", 15),  esq("Armazem", 3),  esq("DataInicial", 10),       esq("DataFinal", 10),
    esq("Cliente", 10), esq("Produto", 15), esq("FormulaAcumulativa", 1), esq("FormulaPatamar", 1),
};
// Both limits are amounts, and a missing one leaves its 15 positions blank, which keeps a Null
// apart from a stored 0, written as 14 spaces and "0".
const QList<Campo> kBonusPatamares{
    esq("Codigo", 15), num("LimiteMinimo", 15), num("LimiteMaximo", 15), num("BonusQuantidade", 15),
};
// Dates are copied as the text the table holds, here and in the other layouts. Ten characters take
// a day such as 2024-01-31; a value with a time behind it would be longer and throw.
const QList<Campo> kObjectivos{
    esq("DataInicial", 10), esq("DataFinal", 10), esq("Produto", 15), num("Quantidade", 15),
};

// Payment forms (27) and client products (26).
const QList<Campo> kPagaComo{esq("Codigo", 1), esq("Descricao", 25)};
// The kind that uses this layout sorts by Produto, the second field, so the lines of one client
// need not follow each other in the file.
const QList<Campo> kClienteProdutos{esq("Cliente", 10), esq("Produto", 15)};

// Works (141) and their employees (55).
const QList<Campo> kObras{
    esq("ObraNumero", 10),       esq("ObraDescricao", 50),  esq("Cliente", 10),
    esq("ClienteDescricao", 50), esq("ObraDataInicio", 10), esq("ObraDataPrevista", 10),
};
// The code has only four positions, so an employee code of five characters stops the whole file,
// not just this line.
const QList<Campo> kEmpregados{esq("Empregado", 4), esq("Descricao", 50)};

// Animals (187), semen (190), movement types (256), veterinary salesmen (59),
// animal movements (215).
const QList<Campo> kAnimais{
    esq("NumSanitario", 11), esq("Descricao", 50),          esq("Tipo", 50),           esq("Raca", 50),
    esq("Activo", 3),        esq("ProprietarioActual", 10), esq("DiasQuebraParto", 6), esq("DiasGestacao", 6),
};
// The first five fields match kAnimais in column, width and order; the records part ways from
// position 166 on, counting the letter as position 1.
const QList<Campo> kSemen{
    esq("NumSanitario", 11), esq("Descricao", 50),   esq("Tipo", 50),    esq("Raca", 50),
    esq("Activo", 3),        esq("Fornecedor", 10),  esq("Produto", 15),
};
// UltHash takes 200 of the 255 field characters. It must be written whole, and since padding never
// cuts, a text of 201 characters raises the overflow error instead of going out shortened.
const QList<Campo> kTiposMovimento{
    esq("Tipo", 3),       esq("Descricao", 30), esq("UltNumero", 8),  esq("UltData", 10),
    esq("UltHash", 200),  esq("AfectaCli", 2),  esq("AfectaStk", 2),
};
// This layout has no field for the salesman the file is made for: its kind lists the rows of all
// salesmen, each named by its own Codigo.
const QList<Campo> kVendedoresVet{
    esq("Codigo", 2), esq("Descricao", 50), esq("ArmazemINS", 3), esq("CodigoInseminador", 3),
};
// The odd spelling NumSanitario_ANIMAl is the column name sent in the SELECT, and the kind's sort
// order repeats it. Change both places together, and only along with the table.
const QList<Campo> kMovAnimais{
    esq("Data", 10),         esq("Cliente", 10),            esq("Movimento", 3),         esq("NumSanitario_ANIMAl", 11),
    esq("NumSanitario_Semen", 11), esq("Patologia", 50),    esq("Produto", 15),          esq("ProdutoDescricao", 50),
    num("Quantidade", 15),   num("Preco", 15),              num("DescontoPer1", 6),      num("DescontoPer2", 6),
    num("DescontoPer3", 6),  num("IvaTaxa", 6),
};

// Builds a kind with both switches off: one line per row, and only the salesman's rows. A kind
// that needs otherwise sets its switch on the result. The caption must end in an open bracket,
// because Legenda_str adds the count and the closing one: "Tabela de Obras (" with 3 rows becomes
// "Tabela de Obras (3)".
ArquivoPDA::Tipo tipo(char letra, const char *tabela, const char *ordem, const char *legenda,
                      const QList<Campo> &campos)
{
    ArquivoPDA::Tipo t;
    t.letra = QChar::fromLatin1(letra);
    // Table, sort order and column names are joined into the SQL text as they are, not bound, so
    // they must be constants of this code and never user input.
    t.tabela = QString::fromLatin1(tabela);
    t.ordem = QString::fromLatin1(ordem);
    // The captions hold accented letters and are read as UTF-8; read as Latin-1, each such letter
    // would show as two wrong characters.
    t.legenda = QString::fromUtf8(legenda);
    t.campos = campos;
    return t;
}

ArquivoPDA::Tipo configuracao()
{
    // The sort order is exactly NumRegisto, which Instrucao_str recognises so as not to name it
    // twice. With one line taken, it also makes the row with the lowest number the one written.
    ArquivoPDA::Tipo t = tipo('A', "PDA_Config", "NumRegisto", "Tabela de Configurações", kConfiguracao);
    // Stops the reading after the first row and keeps the caption free of a count, which is why
    // this caption has no open bracket. A salesman without a row gets no A line at all.
    t.umaLinha = true;
    return t;
}

} // namespace

// The list lives until the program ends and is never changed, so the pointers DaTransaccao hands
// out stay valid.
const QList<ArquivoPDA::Variante> &ArquivoPDA::Variantes()
{
    // Built on the first call from the layouts above, so no static initialiser of another source
    // file may call this: the layouts might not be constructed yet.
    static const QList<Variante> variantes = [] {
        // A letter has meaning only within its variant: H is this kind in 5025 but the product
        // movements in 5014.
        Tipo vendedoresVet = tipo('H', "PDA_Vet_Vendedores", "Codigo", "Tabela de Vendedores VET (", kVendedoresVet);
        // Drops the salesman from the WHERE clause and from the bound values, which must go
        // together. Conta_lng still counts the one salesman's rows, so the caption can show fewer
        // than the file holds.
        vendedoresVet.todosVendedores = true;
        // The position in the list, not the letter, sets the place in the file: in 5014 the kinds
        // E and F come after I. A must stay first. Each counted kind also moves the export's
        // progress bar one step.
        return QList<Variante>{
            {QStringLiteral("5014"),
             QStringLiteral("Tabelas_PDA.txt"),
             QStringLiteral("Tabela para PDA"),
             {
                 configuracao(),
                 tipo('B', "PDA_Clientes", "Descricao", "Tabela de Clientes (", kClientes),
                 tipo('C', "PDA_Produtos", "Descricao", "Tabela de Produtos (", kProdutos),
                 tipo('D', "PDA_ArmazensExistencia", "Produto", "Tabela de Existências (", kExistencias),
                 tipo('G', "PDA_MovCliente", "Cliente, Data", "Tabela de Movimentos de Clientes (", kMovCliente),
                 tipo('H', "PDA_MovProduto", "Cliente, Produto, Data", "Tabela de Movimentos de Produtos (",
                      kMovProduto),
                 tipo('I', "PDA_TabDescontos", "Cliente, Produto", "Tabela de Preços/Descontos (Promoções) (",
                      kTabDescontos),
                 tipo('E', "PDA_Bonus", "Codigo", "Tabela de Bónus (", kBonus),
                 tipo('F', "PDA_BonusPatamares", "Codigo", "Tabela de Bónus (Patamares) (", kBonusPatamares),
                 tipo('J', "PDA_TabObjectivos", "Produto", "Tabela de Objectivos (", kObjectivos),
                 tipo('L', "PDA_PagaComo", "Codigo", "Tabela de Formas de Pagamento (", kPagaComo),
                 tipo('M', "PDA_ClienteProdutos", "Produto", "Tabela de Cliente / Produtos (", kClienteProdutos),
             }},
            {QStringLiteral("5016"),
             QStringLiteral("Tabelas_PDA_REC.txt"),
             QStringLiteral("Tabela para PDA (Quorvane)"),
             {
                 configuracao(),
                 tipo('B', "PDA_Obras", "ObraNumero", "Tabela de Obras (", kObras),
                 tipo('C', "PDA_ObrasEmpregados", "Empregado", "Tabela de Empregados (", kEmpregados),
             }},
            {QStringLiteral("5025"),
             QStringLiteral("Tabelas_PDA_VET.txt"),
             QStringLiteral("Tabela para PDA"),
             {
                 configuracao(),
                 tipo('B', "PDA_Clientes", "Descricao", "Tabela de Clientes (", kClientes),
                 tipo('C', "PDA_Produtos", "Descricao", "Tabela de Produtos (", kProdutosVet),
                 tipo('D', "PDA_PagaComo", "Codigo", "Tabela de Formas de Pagamento (", kPagaComo),
                 tipo('E', "PDA_Vet_TabAnimais", "NumSanitario", "Tabela de Animais (", kAnimais),
                 tipo('F', "PDA_Vet_TabSemen", "NumSanitario", "Tabela de Sémen (", kSemen),
                 tipo('G', "PDA_Vet_TabTipoMov", "Tipo", "Tabela de Tipos de Movimento (", kTiposMovimento),
                 vendedoresVet,
                 tipo('I', "PDA_Vet_MovProduto", "NumSanitario_ANIMAl, Data", "Tabela de Movimentos de Animais (",
                      kMovAnimais),
                 tipo('J', "PDA_ArmazensExistencia", "Produto", "Tabela de Existências (", kExistencias),
             }},
        };
    }();
    return variantes;
}

} // namespace wk
