// The handheld table files, on both engines: the kinds' layouts and order in
// each variant, each variant's whole text for one salesman of a fixture of two
// against its reference (one row of edge values or more per kind), Null as an
// empty field, a value too long for its field, hostile texts in every text
// field and as salesman codes, the captions' counts and the file's
// Windows-1252 bytes.
#include "exchange/CampoRegistoError.h"
#include "exchange/handheld/ArquivoPDA.h"
#include "exchange/handheld/TabelasPDA.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "support/HostileInputs.h"

#include "../RegistoTesteBase.h"

#include <gtest/gtest.h>

#include <utility>

namespace wk {
namespace {

using Valores = QList<std::pair<const char *, QVariant>>;

// Money is parsed from text, so an amount such as 1234.5678 reaches the database as written and
// not by way of a double.
QVariant m(const char *texto)
{
    return QVariant::fromValue(Money::fromText(QString::fromLatin1(texto)));
}
// UTF-8, not Latin-1 as in m(): read as Latin-1, each accented letter would become two characters
// and shift every field after it.
QVariant t(const char *texto)
{
    return QString::fromUtf8(texto);
}
// A default QVariant is bound as SQL NULL, which the tables keep apart from the empty text t("")
// gives.
const QVariant kNulo;

// The transaction must be one DaTransaccao knows, as its result is used unchecked. It is needed
// beside the letter because letters repeat between variants: F is PDA_BonusPatamares in 5014 and
// PDA_Vet_TabSemen in 5025. The reference points into the variant's own list.
const ArquivoPDA::Tipo &tipoDe(const char *transaccao, char letra)
{
    const ArquivoPDA::Variante *variante = ArquivoPDA::DaTransaccao(QString::fromLatin1(transaccao));
    for (const ArquivoPDA::Tipo &tipo : variante->tipos) {
        if (tipo.letra == QChar::fromLatin1(letra))
            return tipo;
    }
    // A letter the variant lacks ends the test with an exception, since there is no kind to return
    // a reference to.
    throw std::out_of_range("kind");
}

// The length of each kind's line before CR LF, its table and the order of
// the kinds in each file: the layouts as data against the records' lengths.
TEST(ArquivoPDALayoutsTest, EveryKindHasItsLengthItsTableAndItsPlaceInTheFile)
{
    const struct
    {
        const char *transaccao;
        const char *ficheiro;
        const char *letras;
        // The length counts the kind's letter: PDA_PagaComo is 1 for the L, 1 for Codigo and 25
        // for Descricao, 27 in all. The entries stand in the order of letras, because the loop
        // below pairs them by index.
        QList<std::pair<const char *, int>> tipos; // table, length before CR LF
    } casos[] = {
        {"5014",
         "Tabelas_PDA.txt",
         "ABCDGHIEFJLM",
         {{"PDA_Config", 560},
          {"PDA_Clientes", 500},
          {"PDA_Produtos", 291},
          {"PDA_ArmazensExistencia", 69},
          {"PDA_MovCliente", 106},
          {"PDA_MovProduto", 132},
          {"PDA_TabDescontos", 86},
          {"PDA_Bonus", 66},
          {"PDA_BonusPatamares", 61},
          {"PDA_TabObjectivos", 51},
          {"PDA_PagaComo", 27},
          {"PDA_ClienteProdutos", 26}}},
        {"5016", "Tabelas_PDA_REC.txt", "ABC", {{"PDA_Config", 560}, {"PDA_Obras", 141}, {"PDA_ObrasEmpregados", 55}}},
        {"5025",
         "Tabelas_PDA_VET.txt",
         "ABCDEFGHIJ",
         {{"PDA_Config", 560},
          {"PDA_Clientes", 500},
          {"PDA_Produtos", 293},
          {"PDA_PagaComo", 27},
          {"PDA_Vet_TabAnimais", 187},
          {"PDA_Vet_TabSemen", 190},
          {"PDA_Vet_TabTipoMov", 256},
          {"PDA_Vet_Vendedores", 59},
          {"PDA_Vet_MovProduto", 215},
          {"PDA_ArmazensExistencia", 69}}},
    };
    QMap<QString, TableSpec> tabelas;
    for (const TableSpec &tabela : TabelasPDA::tables())
        tabelas.insert(tabela.name, tabela);
    // The three variants have 12, 3 and 10 kinds, 25 together. PDA_Config is in all three and four
    // more tables are in two of them, which leaves 19 distinct names. A new table has to be
    // counted here.
    EXPECT_EQ(tabelas.size(), 19);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.transaccao);
        const ArquivoPDA::Variante *variante = ArquivoPDA::DaTransaccao(QString::fromLatin1(caso.transaccao));
        // ASSERT and not EXPECT, because the lines below dereference the pointer.
        ASSERT_NE(variante, nullptr);
        EXPECT_EQ(variante->ficheiro, QString::fromLatin1(caso.ficheiro));
        QString letras;
        for (const ArquivoPDA::Tipo &tipo : variante->tipos)
            letras += tipo.letra;
        EXPECT_EQ(letras, QString::fromLatin1(caso.letras));
        // The loop indexes both lists with the same i, so a difference in size has to stop the
        // test before at(i) runs past the shorter one.
        ASSERT_EQ(variante->tipos.size(), caso.tipos.size());
        for (qsizetype i = 0; i < caso.tipos.size(); ++i) {
            const ArquivoPDA::Tipo &tipo = variante->tipos.at(i);
            SCOPED_TRACE(tipo.letra.toLatin1());
            EXPECT_EQ(tipo.tabela, QString::fromLatin1(caso.tipos.at(i).first));
            // Starts at 1 for the letter, which is written before the fields and is not among
            // tipo.campos.
            int comprimento = 1;
            for (const ArquivoPDA::Campo &campo : tipo.campos) {
                comprimento += campo.largura;
                // Every column a record writes is declared in its table.
                const QList<ColumnSpec> &colunas = tabelas.value(tipo.tabela).columns;
                // A kind whose table is not declared fails here too: value() then gives an empty
                // TableSpec, in which no column is found.
                EXPECT_TRUE(std::any_of(colunas.begin(), colunas.end(),
                                        [&](const ColumnSpec &c) { return c.name == campo.coluna; }))
                    << campo.coluna.toStdString();
            }
            EXPECT_EQ(comprimento, caso.tipos.at(i).second);
        }
    }
    // The code is matched whole. A trailing blank or an unknown number gives a null pointer, not
    // the nearest variant.
    EXPECT_EQ(ArquivoPDA::DaTransaccao(QStringLiteral("5014 ")), nullptr);
    EXPECT_EQ(ArquivoPDA::DaTransaccao(QStringLiteral("5015")), nullptr);
}

// A value wider than its field, text or amount: no line, the table, the
// column and the row named; one exactly as wide fills the field.
TEST(ArquivoPDALayoutsTest, AValueTooLongForItsFieldNamesTableColumnAndRow)
{
    const ArquivoPDA::Tipo &pagaComo = tipoDe("5014", 'L');
    // The values go in the order of the kind's fields. The 25 digits fill Descricao to its last
    // place, so the line has no padding before CR LF.
    EXPECT_EQ(ArquivoPDA::Linha_str(pagaComo, {t("1"), t("1234567890123456789012345")}),
              QStringLiteral("L11234567890123456789012345\r\n"));
    try {
        // "12" has two characters for a field of one, while "C%1" fits its own, so the error can
        // only come from Codigo. The 7 is the row number the error has to carry.
        ArquivoPDA::Linha_str(pagaComo, {t("12"), t("C%1")}, 7);
        FAIL() << "no error";
    } catch (const CampoRegistoError &e) {
        EXPECT_EQ(e.tabela(), QStringLiteral("PDA_PagaComo"));
        EXPECT_EQ(e.coluna(), QStringLiteral("Codigo"));
        EXPECT_EQ(e.registo(), QStringLiteral("7"));
        EXPECT_EQ(e.mensagem(), QStringLiteral("O valor \"12\" da coluna Codigo da tabela PDA_PagaComo (registo 7) "
                                               "não cabe no campo de 1 caracteres."));
    }
    const ArquivoPDA::Tipo &patamares = tipoDe("5014", 'F');
    // An amount is not rounded or cut to fit. The value has 16 characters as written and raises
    // the same error type as a text does.
    EXPECT_THROW(ArquivoPDA::Linha_str(patamares, {t("1"), m("12345678901234.5"), m("0"), m("0")}, 1),
                 CampoRegistoError);
}

// The tests fill the tables through insere() and read them back at two levels: Texto_str for the
// lines of one kind, Ficheiro_str for a variant's whole text. The base class gives the company's
// connection, the execution of statements and the comparison with the reference files.
class ArquivoPDATest : public RegistoTesteBase
{
protected:
    // Adds one row for a salesman. Columns left out of valores are left out of the statement too,
    // which is how the tests get Nulls without naming them. With Codigo alone it runs INSERT INTO
    // PDA_PagaComo (Vendedor,Codigo) VALUES (?,?); an empty list still gives a valid row holding
    // just the salesman.
    void insere(const char *tabela, const QString &vendedor, const Valores &valores)
    {
        // The three lists grow together, with Vendedor first in each, so that the nth mark
        // receives the nth value.
        QStringList colunas{QStringLiteral("Vendedor")};
        QStringList marcas{QStringLiteral("?")};
        QVariantList dados{vendedor};
        for (const auto &[coluna, valor] : valores) {
            colunas << QString::fromLatin1(coluna);
            marcas << QStringLiteral("?");
            dados << valor;
        }
        // Only table and column names, literals of this file, go into the statement's text. The
        // values are bound, so a salesman code such as C%1 or O'V does not pass through arg() or
        // need quoting.
        executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(QString::fromLatin1(tabela), colunas.join(u','), marcas.join(u',')),
                dados);
    }

    // The text is in characters, before any encoding; the transaction has to be a known one, as in
    // tipoDe().
    QString ficheiro(const char *transaccao, const QString &vendedor)
    {
        return ArquivoPDA::Ficheiro_str(company(), *ArquivoPDA::DaTransaccao(QString::fromLatin1(transaccao)),
                                        vendedor);
    }

    // The fixture: salesman V1 with edge values in every table, V2 with rows
    // of its own that V1's files must not carry (but the veterinary salesmen).
    void preencheDoisVendedores()
    {
        // Cabecalho1 has blanks before, inside and after its text, and Cabecalho3 to Cabecalho6
        // are left out, so Cabecalho7 shows whether the empty ones still take up their width. The
        // three numbers of decimals are 2, 3 and 2, so quantities differ from the others.
        insere("PDA_Config", "V1",
               {{"Armazem", t("A1")}, {"TabDescontosMandaDataVazia", t("S")}, {"TipoPreco", t("1")},
                {"Preco", t("2")}, {"TipoDesconto", t("D")}, {"Desconto1", t("1")}, {"Desconto2", t("2")},
                {"Desconto3", t("3")}, {"DecimaisPreco", 2}, {"DecimaisQuantidade", 3}, {"DecimaisGeral", 2},
                {"VendedorDescricao", t("João Conceição")}, {"Fornecedor_CodigoTCN", t("EMP1")},
                {"Fornecedor_Contribuinte", t("501234567")}, {"NomeEmpresa", t("Navegação D'Ávila, Lda")},
                {"AlteraPrecos", t("S")}, {"AlteraDescontos", t("N")}, {"TipoREC", t("REC")},
                {"UltNumeroREC", 1234}, {"MovimentaClientesBloqueados", t("N")},
                {"Cabecalho1", t("  Rua  do Cais, 4  ")}, {"Cabecalho2", t("Lisboa")}, {"Cabecalho7", t("Fim")},
                {"TipoREC1", t("RE1")}, {"UltNumeroREC1", 7}, {"AlterarNumeroRecibo", t("S")},
                {"PermiteEliminarRecibos", t("N")}, {"PermiteMovimentarPrecoVendaZero", t("S")},
                {"FornecedorDefault", t("FOR1")}, {"ProdutoDefault", t("GASOLEO")}, {"Subcentro", t("Norte")}});
        insere("PDA_Config", "V2", {{"Armazem", t("B2")}, {"VendedorDescricao", t("Vendedor Dois")}});

        // The client with the lower code has the later name, Zeta before Alfa, so ordering by code
        // and ordering by description give different files. Desconto2 is missing between two
        // filled discounts and Saldo is negative.
        insere("PDA_Clientes", "V1",
               {{"Codigo", t("CL01")}, {"Descricao", t("Zeta Navegação  ")}, {"Deferencia", t("Exmo. Sr.")},
                {"Morada", t("Rua D'Ouro, 1")}, {"Localidade", t("Lisboa")}, {"CodigoPostal", t("1100-001 Lisboa")},
                {"Contribuinte", t("501234567")}, {"Situacao", t("A")}, {"Telefone", t("210000000")},
                {"Fax", t("")}, {"Email", t("")}, {"Precario", t("1")}, {"LimiteCredito", m("5000")},
                {"Desconto1", m("12")}, {"Desconto3", m("2.5")}, {"Saldo", m("-1234.5")}, {"NumDravin", t("D1")},
                {"DecValor", 2}, {"DecDesc", 2}, {"DecIva", 2}, {"DecMerLin", 2}, {"DecDescLin", 2},
                {"DecIvaLin", 2}, {"DecMerGeral", 2}, {"DecDescGeral", 2}, {"DecIvaGeral", 2},
                {"DecTotalGeral", 2}, {"ArreValor", t("0")}, {"ArreDesc", t("0")}, {"ArreIva", t("0")},
                {"ArreMerLin", t("1")}, {"ArreDescLin", t("1")}, {"ArreIvaLin", t("1")}, {"ArreMerGeral", t("2")},
                {"ArreDescGeral", t("2")}, {"ArreIvaGeral", t("2")}, {"ArreTotalGeral", t("2")},
                {"FormulaIVA", t("1")}, {"Diversos", t("N")}, {"CodigoPostal_Codigo", t("1100-001")},
                {"CondPag", t("30D")}});
        // Everything but the code and the description is Null, so this line is mostly padding
        // beside the full one above.
        insere("PDA_Clientes", "V1", {{"Codigo", t("CL02")}, {"Descricao", t("Alfa")}});
        insere("PDA_Clientes", "V2", {{"Codigo", t("CL99")}, {"Descricao", t("Beta")}});

        // Both salesmen get the same product but for its code, P1 or P9, so a row of V2 in V1's
        // file is recognised by its code alone.
        for (const char *vendedor : {"V1", "V2"}) {
            // The comparison goes through QByteArray because == between two char pointers would
            // compare addresses.
            const bool v1 = QByteArray(vendedor) == "V1";
            // The prices cover four decimal places, a negative and a zero. PrecoVenda3 and
            // PrecoVenda4 are left out, so a zero price and a Null one both occur in the line.
            insere("PDA_Produtos", vendedor,
                   {{"Codigo", t(v1 ? "P1" : "P9")}, {"Descricao", t("")}, {"Situacao", t("A")},
                    {"Unidade", t("UN")}, {"IvaIncluido", t("S")}, {"TaxaIva", m("23")},
                    {"PrecoVenda1", m("1.5")}, {"PrecoVenda2", m("1234.5678")}, {"Desconto1", m("5")},
                    {"Lote", t("N")}, {"Existencia", m("12")}, {"QtyConverteEtiquetas", m("1")},
                    {"UltPrecoCompra", m("0.75")}, {"UltPrecoCusto", m("0.8")}, {"PrecoMedioCusto", m("0.7725")},
                    {"PrecoVenda5", m("3")}, {"PrecoVenda6", m("-2")}, {"PrecoVenda7", m("0")},
                    {"ValorImposto", m("0.1")}, {"TabIva", t("1")}});
        }
        // Leading blanks and accented letters in the description: a width counted in UTF-8 bytes
        // would leave this line short.
        insere("PDA_Produtos", "V1",
               {{"Codigo", t("P2")}, {"Descricao", t("   Óleo ç ã é")}, {"TaxaIva", m("6")}, {"TabIva", t("23")}});

        // The three stock rows go in as P2/A2, P1/B1, P1/A1, the reverse of product and warehouse
        // order, so a file in order of insertion differs from one in order of key.
        insere("PDA_ArmazensExistencia", "V1",
               {{"Produto", t("P2")}, {"Armazem", t("A2")}, {"Lote", t("L2")}, {"DataFabrico", t("2024-01-01")},
                {"DataValidade", t("2026-12-31")}, {"Existencia", m("3")}, {"Localizacao", t("X1")}});
        insere("PDA_ArmazensExistencia", "V1",
               {{"Produto", t("P1")}, {"Armazem", t("B1")}, {"Lote", t("L1")}, {"Existencia", m("12")}});
        // A negative amount below one, and an empty lot that sits between a filled warehouse and a
        // quantity.
        insere("PDA_ArmazensExistencia", "V1",
               {{"Produto", t("P1")}, {"Armazem", t("A1")}, {"Lote", t("")}, {"Existencia", m("-0.5")}});
        insere("PDA_ArmazensExistencia", "V2", {{"Produto", t("P9")}, {"Armazem", t("A9")}});

        insere("PDA_MovCliente", "V1",
               {{"Cliente", t("CL01")}, {"Data", t("2024-03-01")}, {"DataVenc", t("")}, {"Tipo", t("FAC")},
                {"Numero", 123}, {"Afecta", t("D+")}, {"TotalDoc", m("-12.5")}, {"SaldoDoc", m("0")}});
        // Inserted second but first by client and by date. The blanks around CL00 are part of the
        // stored value, and Factura is a longer type than FAC.
        insere("PDA_MovCliente", "V1",
               {{"Cliente", t(" CL00 ")}, {"Data", t("2024-02-01")}, {"DataVenc", t("2024-03-01")},
                {"Tipo", t("Factura")}, {"Numero", 7}, {"Afecta", t("C-")}, {"TotalDoc", m("100")},
                {"SaldoDoc", m("50.25")}});
        insere("PDA_MovCliente", "V2", {{"Cliente", t("CL99")}, {"Tipo", t("FAC")}});

        // Insertion, date alone and product with date give three different orders here. By date
        // the rows are P1, P2, P1; by product and then date they are P1 of the 1st, P1 of the 5th,
        // P2.
        const struct
        {
            const char *produto, *data;
        } movimentos[] = {{"P2", "2024-03-02"}, {"P1", "2024-03-05"}, {"P1", "2024-03-01"}};
        for (const auto &mov : movimentos)
            insere("PDA_MovProduto", "V1",
                   {{"Cliente", t("CL01")}, {"Produto", t(mov.produto)}, {"Data", t(mov.data)}, {"Tipo", t("FAC")},
                    {"Numero", 123}, {"AfectaStk", t("S-")}, {"AfectaCli", t("D+")}, {"Quantidade", m("2")},
                    {"Preco", m("1.5")}, {"Desconto1", m("10")}, {"Desconto3", m("0")}, {"Bonus", t("N")}});

        // PrecoDesc is an empty text beside a filled PrecoDigit, and Desc2Digit is a zero, not a
        // Null.
        insere("PDA_TabDescontos", "V1",
               {{"Cliente", t("CL01")}, {"Produto", t("P1")}, {"Armazem", t("A1")}, {"DataInicial", t("2024-01-01")},
                {"DataFinal", t("2024-12-31")}, {"PrecoDesc", t("")}, {"PrecoDigit", m("1234.5")},
                {"Desc1Digit", m("5")}, {"Desc2Digit", m("0")}, {"DescCli", t("S")}, {"DescPro", t("N")},
                {"PrecoPro", t("S")}});

        // Code 2 goes in before code 1, so the order of insertion is not the order of the codes.
        for (const char *codigo : {"2", "1"})
            insere("PDA_Bonus", "V1",
                   {{"Codigo", t(codigo)}, {"Armazem", t("A1")}, {"DataInicial", t("2024-01-01")},
                    {"DataFinal", t("2024-12-31")}, {"Cliente", t("CL01")}, {"Produto", t("P1")},
                    {"FormulaAcumulativa", t("S")}, {"FormulaPatamar", t("N")}});
        // The tiers of the two bonuses are interleaved, so lines grouped by code differ from lines
        // in order of insertion. The limit 99.5 has a fraction while the others are whole.
        const struct
        {
            const char *codigo, *minimo, *maximo, *bonus;
        } patamares[] = {{"2", "1", "10", "1"}, {"1", "1", "10", "1"}, {"1", "11", "20", "3"}, {"2", "11", "99.5", "4"}};
        for (const auto &p : patamares)
            insere("PDA_BonusPatamares", "V1",
                   {{"Codigo", t(p.codigo)}, {"LimiteMinimo", m(p.minimo)}, {"LimiteMaximo", m(p.maximo)},
                    {"BonusQuantidade", m(p.bonus)}});

        insere("PDA_TabObjectivos", "V1",
               {{"DataInicial", t("")}, {"DataFinal", t("")}, {"Produto", t("P1")}, {"Quantidade", m("100")}});

        // A Null description in the same table as a filled one; code 2 again goes in first.
        insere("PDA_PagaComo", "V1", {{"Codigo", t("2")}, {"Descricao", kNulo}});
        insere("PDA_PagaComo", "V1", {{"Codigo", t("1")}, {"Descricao", t("Dinheiro")}});
        insere("PDA_PagaComo", "V2", {{"Codigo", t("9")}, {"Descricao", t("Outro")}});

        // CLI01 goes in before CL01, though the digit 0 sorts before the letter I, so sorting by
        // client swaps the two rows.
        insere("PDA_ClienteProdutos", "V1", {{"Cliente", t("CLI01")}, {"Produto", t("P2")}});
        insere("PDA_ClienteProdutos", "V1", {{"Cliente", t("CL01")}, {"Produto", t("P1")}});

        insere("PDA_Obras", "V1",
               {{"ObraNumero", t("123")}, {"ObraDescricao", t("Obra do cais")}, {"Cliente", t("CLIENTE001")},
                {"ClienteDescricao", t("Cliente Dez")}, {"ObraDataInicio", t("2024-03-01")},
                {"ObraDataPrevista", t("2024-06-30")}});
        insere("PDA_Obras", "V2", {{"ObraNumero", t("999")}});
        // The employee number has a blank on each side, to show in the reference what becomes of
        // them in the field.
        insere("PDA_ObrasEmpregados", "V1", {{"Empregado", t(" 12 ")}, {"Descricao", t("Operário D'Ávila")}});

        insere("PDA_Vet_TabAnimais", "V1",
               {{"NumSanitario", t("PT123456789")}, {"Descricao", t("Mimosa")}, {"Tipo", t("Bovino")},
                {"Raca", t("Holstein")}, {"Activo", t("SIM")}, {"ProprietarioActual", t("CL01")},
                {"DiasQuebraParto", 45}, {"DiasGestacao", 283}});
        insere("PDA_Vet_TabSemen", "V1",
               {{"NumSanitario", t("PT987")}, {"Descricao", t("Touro")}, {"Tipo", t("Bovino")},
                {"Raca", t("Frísia")}, {"Activo", t("SIM")}, {"Fornecedor", t("FOR1")},
                {"Produto", t("SEMEN01")}});
        // UltHash is a run of 172 characters, the longest value of the fixture, in a line of 256.
        insere("PDA_Vet_TabTipoMov", "V1",
               {{"Tipo", t("INS")}, {"Descricao", t("Inseminação")}, {"UltNumero", 41},
                {"UltData", t("2024-03-01")}, {"UltHash", QString(172, u'Q')}, {"AfectaCli", t("D+")},
                {"AfectaStk", t("S-")}});
        // V2 goes in before V1, so the two lines, present in both salesmen's veterinary files, do
        // not come in the order of their codes by insertion.
        insere("PDA_Vet_Vendedores", "V2",
               {{"Codigo", t("V2")}, {"Descricao", t("Vendedor Dois")}, {"ArmazemINS", t("A2")},
                {"CodigoInseminador", t("I02")}});
        insere("PDA_Vet_Vendedores", "V1",
               {{"Codigo", t("V1")}, {"Descricao", t("Vendedor Um")}, {"ArmazemINS", t("A1")},
                {"CodigoInseminador", t("I01")}});
        // The rows go in as the exact reverse of animal and date order: PT2 of the 2nd, PT2 of the
        // 1st, then PT1.
        const struct
        {
            const char *animal, *data;
        } animais[] = {{"PT2", "2024-03-02"}, {"PT2", "2024-03-01"}, {"PT1", "2024-01-01"}};
        for (const auto &a : animais)
            insere("PDA_Vet_MovProduto", "V1",
                   {{"Data", t(a.data)}, {"Cliente", t("CL01")}, {"Movimento", t("INS")},
                    {"NumSanitario_ANIMAl", t(a.animal)}, {"NumSanitario_Semen", t("PT987")}, {"Patologia", t("")},
                    {"Produto", t("P1")}, {"ProdutoDescricao", t("Dose")}, {"Quantidade", m("12.5")},
                    {"Preco", m("20")}, {"DescontoPer1", m("10")}, {"DescontoPer2", m("0")}, {"IvaTaxa", m("23")}});
    }
};

// Each variant's whole text for V1 against its reference; the veterinary
// salesmen's H rows are every salesman's, so V2's veterinary file has them too.
TEST_P(ArquivoPDATest, EachVariantsFileHoldsTheSalesmansRowsInTheKindsOrder)
{
    preencheDoisVendedores();
    comparaComReferencia(ficheiro("5014", QStringLiteral("V1")), QStringLiteral("pda_5014_V1.txt"));
    comparaComReferencia(ficheiro("5016", QStringLiteral("V1")), QStringLiteral("pda_5016_V1.txt"));
    comparaComReferencia(ficheiro("5025", QStringLiteral("V1")), QStringLiteral("pda_5025_V1.txt"));
    // V2 has no animals, semen, movement types or veterinary movements, so this reference also
    // covers a variant in which several kinds have no rows.
    comparaComReferencia(ficheiro("5025", QStringLiteral("V2")), QStringLiteral("pda_5025_V2.txt"));
    // Every line ends with CR LF, the last one included.
    EXPECT_TRUE(ficheiro("5014", QStringLiteral("V1")).endsWith(QStringLiteral("\r\n")));
}

// A row of Nulls: empty fields (an empty number of decimals too), as a row of
// empty texts with 0 decimals gives them but for those three digits.
TEST_P(ArquivoPDATest, ANullGivesAnEmptyField)
{
    const ArquivoPDA::Tipo &a = tipoDe("5014", 'A');
    insere("PDA_Config", "V1", {});
    // The 559 blanks after the letter also show that the salesman's code, the one value the row
    // holds, is not written in the A line.
    EXPECT_EQ(ArquivoPDA::Texto_str(company(), a, QStringLiteral("V1")),
              u'A' + QString(560 - 1, u' ') + QStringLiteral("\r\n"));
    insere("PDA_Config", "V3",
           {{"Armazem", t("")}, {"DecimaisPreco", 0}, {"DecimaisQuantidade", 0}, {"DecimaisGeral", 0}});
    // The letter, ten blanks and the three zeros make 14 characters, and 546 blanks bring the line
    // to 560. A number of decimals that is 0 is therefore written as a digit, while the Null above
    // stays blank.
    EXPECT_EQ(ArquivoPDA::Texto_str(company(), a, QStringLiteral("V3")),
              u'A' + QString(10, u' ') + QStringLiteral("000") + QString(560 - 14, u' ') + QStringLiteral("\r\n"));
    // No configuration row: no A line.
    EXPECT_EQ(ArquivoPDA::Texto_str(company(), a, QStringLiteral("V9")), QString());

    insere("PDA_Vet_MovProduto", "V1", {{"Cliente", t("CL01")}});
    // The letter, ten blanks for what precedes Cliente and the four characters of CL01 make 15;
    // the other 200 are blank, the amounts included, as a Null amount is not written as 0.
    EXPECT_EQ(ArquivoPDA::Texto_str(company(), tipoDe("5025", 'I'), QStringLiteral("V1")),
              QStringLiteral("I          CL01") + QString(215 - 15, u' ') + QStringLiteral("\r\n"));
}

// An amount too wide for its field stops the kind and the file: the error
// names the table, the column and the row; nothing is returned.
TEST_P(ArquivoPDATest, AValueTooLongStopsTheFileNamingTableColumnAndRow)
{
    // The first product is sound, so the failure comes after a line could already be built, and
    // that line must not reach the caller.
    insere("PDA_Produtos", "V1", {{"Codigo", t("P1")}, {"Descricao", t("Bom")}, {"Desconto1", m("5")}});
    // 12345.5 has seven characters and Desconto1 takes six.
    insere("PDA_Produtos", "V1", {{"Codigo", t("P2")}, {"Descricao", t("Largo")}, {"Desconto1", m("12345.5")}});
    // insere() does not set NumRegisto; the database gives it, so the test reads it back instead
    // of assuming a number.
    const QString chave = company()
                              .scalar(QStringLiteral("SELECT NumRegisto FROM PDA_Produtos WHERE Codigo = ?"),
                                          {QStringLiteral("P2")})
                              .toString();
    // A marker: the assignment in the try block happens only if the call returns, so the text is
    // unchanged after an exception.
    QString texto = QStringLiteral("por tocar");
    try {
        texto = ficheiro("5014", QStringLiteral("V1"));
        FAIL() << "no error";
    } catch (const CampoRegistoError &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("O valor \"12345.5\" da coluna Desconto1 da tabela PDA_Produtos "
                                               "(registo %1) não cabe no campo de 6 caracteres.")
                                    .arg(chave));
        EXPECT_EQ(e.registo(), chave);
    }
    EXPECT_EQ(texto, QStringLiteral("por tocar"));
}

// Salesman codes that LIKE or a quote would confuse, and the hostile texts:
// each gets its own rows only, the widths kept whatever the values hold.
TEST_P(ArquivoPDATest, AHostileSalesmanCodeGetsOnlyItsOwnRows)
{
    // Taken as a LIKE pattern, C%1 would also match CX1 and C_1, and C_1 would match CX1 and C%1.
    // C%10 begins with another code. O'V with its quote doubled is the code O''V, so quoting a
    // value that is also bound would find the wrong salesman.
    QStringList vendedores{QStringLiteral("C%1"), QStringLiteral("CX1"), QStringLiteral("C%10"),
                           QStringLiteral("C_1"),  QStringLiteral("O'V"), QStringLiteral("O''V")};
    // The codes must all differ, hostile ones included: a repeated one would have two rows, and
    // the count of 1 expected below would fail.
    vendedores += hostileTexts();
    // Each row's description is its salesman's code, as much as the field takes.
    for (const QString &vendedor : vendedores) {
        insere("PDA_PagaComo", vendedor, {{"Codigo", t("1")}, {"Descricao", vendedor.left(25)}});
        insere("PDA_Vet_Vendedores", vendedor, {{"Codigo", t("XX")}, {"Descricao", vendedor.left(50)}});
    }
    const ArquivoPDA::Tipo &pagaComo = tipoDe("5014", 'L');
    const ArquivoPDA::Tipo &vendedoresVet = tipoDe("5025", 'H');
    // A second loop, so that each code is queried while the rows of all the others are already in
    // the tables.
    for (const QString &codigo : vendedores) {
        SCOPED_TRACE(codigo.left(20).toStdString());
        // For C%1 the line is L1, the code and 22 blanks. Any other salesman's row would add a
        // second line to the text.
        EXPECT_EQ(ArquivoPDA::Texto_str(company(), pagaComo, codigo),
                  QStringLiteral("L1") + codigo.left(25).leftJustified(25) + QStringLiteral("\r\n"));
        EXPECT_EQ(ArquivoPDA::Conta_lng(pagaComo, codigo), 1);
        // Every salesman's H rows, each 59 wide, the count the salesman's own.
        const QStringList h = linhas(ArquivoPDA::Texto_str(company(), vendedoresVet, codigo));
        EXPECT_EQ(h.size(), vendedores.size());
        for (const QString &linha : h)
            EXPECT_EQ(linha.size(), 59) << linha.toStdString();
        // The caption's 1 beside the many lines just read shows that the count and the text select
        // rows differently for this kind.
        EXPECT_EQ(ArquivoPDA::Legenda_str(vendedoresVet, ArquivoPDA::Conta_lng(vendedoresVet, codigo)),
                  QStringLiteral("Tabela de Vendedores VET (1)"));
    }
}

// Every text field of every kind holding each hostile text, bound as a value:
// the line keeps the kind's width with the text in its field, or, for a text
// longer than the field, the error names the table, the column and the row
// and nothing is returned.
TEST_P(ArquivoPDATest, HostileTextsInEveryTextFieldKeepTheLinesWidthOrNameTheirRow)
{
    QMap<QString, TableSpec> tabelas;
    for (const TableSpec &tabela : TabelasPDA::tables())
        tabelas.insert(tabela.name, tabela);
    // Counts the fields really tried, because the filter below could otherwise skip them all and
    // leave the test passing with nothing checked.
    int campos = 0;
    for (const ArquivoPDA::Variante &variante : ArquivoPDA::Variantes()) {
        for (const ArquivoPDA::Tipo &tipo : variante.tipos) {
            int comprimento = 1;
            for (const ArquivoPDA::Campo &campo : tipo.campos)
                comprimento += campo.largura;
            // Position 0 holds the letter. For PDA_PagaComo, Codigo starts at 1 and Descricao at
            // 2, so its text is read back with mid(2, 25).
            int posicao = 1;
            for (const ArquivoPDA::Campo &campo : tipo.campos) {
                const int inicio = posicao;
                // Advanced before the filter's continue, since a skipped field still takes its
                // place in the line.
                posicao += campo.largura;
                // The reference to a member of the temporary TableSpec keeps the whole temporary
                // alive until the end of the loop's body, so the iterators into it stay valid.
                const QList<ColumnSpec> &colunas = tabelas.value(tipo.tabela).columns;
                const auto coluna = std::find_if(colunas.begin(), colunas.end(),
                                                 [&](const ColumnSpec &c) { return c.name == campo.coluna; });
                // The test for end() comes first because the next one dereferences the iterator.
                // Fields with another conversion are skipped, as their text need not come back as
                // it was stored.
                if (coluna == colunas.end() || coluna->type != ColumnType::Text
                    || campo.conversao != ArquivoPDA::Conversao::Texto)
                    continue;
                ++campos;
                for (const HostileInput &hostil : hostileInputs()) {
                    SCOPED_TRACE(variante.transaccao.toStdString() + " " + tipo.tabela.toStdString() + "."
                                 + campo.coluna.toStdString() + " " + hostil.name);
                    // The table must hold a single row: the checks expect one line, and the H kind
                    // reads every salesman's rows, so a DELETE limited to V1 would not do in
                    // general.
                    executa(QStringLiteral("DELETE FROM %1").arg(tipo.tabela));
                    // Table and column come from the layouts and are put in the text; the hostile
                    // value is bound.
                    executa(QStringLiteral("INSERT INTO %1 (Vendedor, %2) VALUES (?, ?)")
                                .arg(tipo.tabela, campo.coluna),
                            {QStringLiteral("V1"), hostil.text});
                    // With the table just emptied, the highest number is the number of the row
                    // inserted above.
                    const QString chave =
                        company().scalar(QStringLiteral("SELECT MAX(NumRegisto) FROM %1").arg(tipo.tabela)).toString();
                    QString texto = QStringLiteral("por tocar");
                    // A text exactly as wide as the field belongs to this branch; the error is
                    // expected from one character more.
                    if (hostil.text.size() <= campo.largura) {
                        texto = ArquivoPDA::Texto_str(company(), tipo, QStringLiteral("V1"));
                        const QStringList l = linhas(texto);
                        // ASSERT, because first() below needs a line to exist.
                        ASSERT_EQ(l.size(), 1);
                        EXPECT_EQ(l.first().size(), comprimento);
                        // trimmed() removes the padding on whichever side it is. A hostile text
                        // that fits must therefore not begin or end with white space itself, or
                        // the comparison fails.
                        EXPECT_EQ(l.first().mid(inicio, campo.largura).trimmed(), hostil.text);
                        EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
                        continue;
                    }
                    try {
                        texto = ArquivoPDA::Texto_str(company(), tipo, QStringLiteral("V1"));
                        // Unlike FAIL, this does not return from the test, so the remaining texts
                        // and fields are still tried.
                        ADD_FAILURE() << "no error";
                    } catch (const CampoRegistoError &e) {
                        EXPECT_EQ(e.tabela(), tipo.tabela);
                        EXPECT_EQ(e.coluna(), campo.coluna);
                        EXPECT_EQ(e.registo(), chave);
                    }
                    EXPECT_EQ(texto, QStringLiteral("por tocar"));
                }
            }
        }
    }
    // Every variant's text fields were filled, not none.
    EXPECT_GT(campos, 100);
}

// The captions' counts: the salesman's rows with NumRegisto above 0; A's
// caption has none. The progress callback runs once a row read.
TEST_P(ArquivoPDATest, TheCaptionCountsTheSalesmansRowsAndEveryRowIsReported)
{
    preencheDoisVendedores();
    // The letter F appears under two transactions, with four tiers in one and a single semen row
    // in the other, so a kind looked up in the wrong variant gives another caption.
    const struct
    {
        const char *transaccao;
        char letra;
        const char *legenda;
    } casos[] = {
        {"5014", 'A', "Tabela de Configurações"},
        {"5014", 'B', "Tabela de Clientes (2)"},
        {"5014", 'I', "Tabela de Preços/Descontos (Promoções) (1)"},
        {"5014", 'F', "Tabela de Bónus (Patamares) (4)"},
        {"5016", 'C', "Tabela de Empregados (1)"},
        {"5025", 'F', "Tabela de Sémen (1)"},
        {"5025", 'H', "Tabela de Vendedores VET (1)"},
        {"5025", 'J', "Tabela de Existências (3)"},
    };
    for (const auto &caso : casos) {
        const ArquivoPDA::Tipo &tipo = tipoDe(caso.transaccao, caso.letra);
        // The count is passed for A as well, although its caption leaves it out.
        EXPECT_EQ(ArquivoPDA::Legenda_str(tipo, ArquivoPDA::Conta_lng(tipo, QStringLiteral("V1"))),
                  QString::fromUtf8(caso.legenda));
    }
    // This local hides the helper linhas() that other tests use to split a text into lines.
    int linhas = 0;
    const QString texto = ArquivoPDA::Ficheiro_str(company(), *ArquivoPDA::DaTransaccao(QStringLiteral("5025")),
                                                   QStringLiteral("V1"), [&linhas] { ++linhas; });
    EXPECT_EQ(linhas, texto.count(QStringLiteral("\r\n")));
}

// The file's bytes: Windows-1252, one byte a character, widths in characters.
TEST_P(ArquivoPDATest, TheFileIsWindows1252)
{
    insere("PDA_PagaComo", "V1", {{"Codigo", t("1")}, {"Descricao", t("ção é")}});
    const QByteArray bytes = ArquivoPDA::Bytes(ficheiro("5014", QStringLiteral("V1")));
    // Five characters and 20 blanks fill the 25 of Descricao; in UTF-8 the same text would take
    // three bytes more. The o after \xE3 is no hexadecimal digit, so the escape ends there; a
    // letter from a to f in its place would be read as part of it.
    EXPECT_EQ(bytes, QByteArray("L1\xE7\xE3o \xE9") + QByteArray(20, ' ') + QByteArray("\r\n"));
}

// Runs each TEST_P above once per engine. The two layout tests are plain TESTs, as they need no
// database.
WK_DB_ENGINES(ArquivoPDATest);

} // namespace
} // namespace wk
