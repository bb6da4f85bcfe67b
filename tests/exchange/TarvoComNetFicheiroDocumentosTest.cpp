// The records of stored documents, on both engines: a customer document
// ("0002"), a supplier document ("0004") and a customer document for the head
// office ("5001" with its lines and their taxes, "5002" without), compared
// whole with their reference files, with the places where they differ, the
// arguments they hand back, and what no document, a missing exchange code,
// Null columns and hostile texts give.
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DataTables.h"
#include "exchange/RegistoTesteBase.h"
#include "exchange/RelatorioExportacao.h"
#include "exchange/TarvoComNet.h"
#include "platform/Money.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "support/BaseTarvoComNetTeste.h"
#include "support/HostileInputs.h"

#include <QDateTime>

namespace wk {
namespace {

// Amounts are written as text because a double literal such as 246.9 has no exact binary form. The
// QVariant holds a Money, not a string, so a Money is what goes to the bound parameter.
QVariant dinheiro(const char *texto)
{
    return QVariant::fromValue(Money::fromText(QString::fromLatin1(texto)));
}

// The characters of a line from position `inicio` (1 for the first), as the
// record's layouts count them.
QString campo(const QString &linha, int inicio, int largura)
{
    // Layout positions start at 1 and mid() counts from 0, hence the minus one: campo(l, 31, 4)
    // reads indexes 30 to 33. On a line that is too short mid() returns fewer characters, so a
    // comparison with padded text fails instead of reading past the end.
    return linha.mid(inicio - 1, largura);
}

// Fixture that fills a company with a few documents and runs the record builders on them. insere()
// writes the rows made by documentoCliente(), linha() and documentoFornecedor(), and constroi()
// calls one builder and keeps what it returns together with the arguments it changed. The builders
// run on the shared TarvoComNet::instance(), so its members outlive a call. Sizes and positions in
// the tests follow from these rows: a changed value here also means changed expectations and
// reference files.
class TarvoComNetFicheiroDocumentosTest : public RegistoTesteBase
{
protected:
    void SetUp() override
    {
        RegistoTesteBase::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so it has
        // to be checked here before any row is written.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The customer document "FA" 00000001/2026 of CLI9 with two product
        // lines, the first with a tax without VAT, the second with one with
        // VAT; the same client's "FA" 00000002/2026 without lines; the
        // supplier document "VF" F0000001/2026 of FOR1 with a line that its
        // record leaves out.
        executa(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, Modulo, AfectaFor) VALUES (?, ?, ?, ?)"),
                {"VF", "Factura de Fornecedor", "FO", "C+"});
        insere(QStringLiteral("MovCliente"), documentoCliente(QStringLiteral("00000001")));
        // The same header with an empty Hash and a HashControl of 0, and no product lines inserted
        // for it. It shows what 5001 writes when there is no signature and no detail.
        QVariantMap semLinhas = documentoCliente(QStringLiteral("00000002"));
        semLinhas.insert(QStringLiteral("Hash"), QString());
        semLinhas.insert(QStringLiteral("HashControl"), 0);
        insere(QStringLiteral("MovCliente"), semLinhas);
        // The salesman "V12" is one character longer than the two-character field of the detail
        // line, so 5001 must cut it to "V1".
        insere(QStringLiteral("MovProduto"),
               linha(QStringLiteral("FA"), QStringLiteral("00000001"), QStringLiteral("1"), QStringLiteral("P001"),
                     QStringLiteral("V12")));
        insere(QStringLiteral("MovProduto"),
               linha(QStringLiteral("FA"), QStringLiteral("00000001"), QStringLiteral("2"), QStringLiteral("P002"),
                     QString()));
        // Shares product P001 and identity 1 with the first customer line, but belongs to "VF"
        // F0000001. The 0004 record is expected to have two lines only, header and totals, so this
        // row must not show up there.
        insere(QStringLiteral("MovProduto"),
               linha(QStringLiteral("VF"), QStringLiteral("F0000001"), QStringLiteral("1"), QStringLiteral("P001"),
                     QString()));
        // A tax belongs to a line through the document's key plus Produto and Identifica. TabIVA
        // separates the sums: P001 has 12.5 without a VAT table; P002 has 4 under table "01", with
        // 0.92 of VAT (23% of 4), and 1.25 without one.
        const QString impostos = QStringLiteral(
            "INSERT INTO ImpostosMovProduto (Tipo, Numero, Ano, CliFor, Terceiro, Produto, Identifica, CodigoImposto, "
            "Imposto, ValorIVA, TabIVA, Processa) VALUES ('FA', '00000001', '2026', 'C', 'CLI9', ?, ?, ?, ?, ?, ?, "
            "'S')");
        executa(impostos, {"P001", "1", "ISP", dinheiro("12.5"), dinheiro("0"), ""});
        executa(impostos, {"P002", "2", "IEC", dinheiro("4"), dinheiro("0.92"), "01"});
        executa(impostos, {"P002", "2", "ECO", dinheiro("1.25"), dinheiro("0"), ""});
        insere(QStringLiteral("MovFornece"), documentoFornecedor());
    }

    // Builds the INSERT from the map. QVariantMap is ordered by key, and keys() and values()
    // follow that same order, so each column name meets its own value. Only the values are bound;
    // the table and column names go into the SQL text as they are and must be literals of the
    // tests.
    void insere(const QString &tabela, const QVariantMap &valores)
    {
        QStringList marcas;
        for (qsizetype i = 0; i < valores.size(); ++i)
            marcas << QStringLiteral("?");
        executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tabela, valores.keys().join(u','), marcas.join(u',')),
                valores.values());
    }

    // Header of a customer document; only the number varies. The amounts agree with each other,
    // 2469 - 246.9 + 511.08 = 2733.18, but they are those of a single line() of 1234.5 units, even
    // for the document with two lines or none. The totals line is therefore seen to come from
    // these columns and not from adding up the lines. Descarga is Null on purpose and must give a
    // blank field.
    static QVariantMap documentoCliente(const QString &numero)
    {
        return {
            {"Tipo", "FA"},
            {"Numero", numero},
            {"Ano", "2026"},
            {"Afecta", "D+"},
            {"Codigo", "CLI9"},
            {"Data", "2026-03-14"},
            {"Descricao", "Armadores do Tejo, Lda"},
            {"Morada", "Rua do Cais, 4"},
            {"Local", "Lisboa"},
            {"CodPostal", "1000-001"},
            {"Deferencia", "Navio Tejo"},
            {"Contribuinte", "501234567"},
            {"CondPag", 30},
            {"DataVenc", "2026-04-13"},
            {"DescFinPer", dinheiro("2.5")},
            {"Entregou", dinheiro("1500")},
            {"PagaComo", "N"},
            {"ObservaExt", "Escala 12"},
            {"Observa", "Atracagem no cais 3"},
            {"Utilizador", "01"},
            {"Armazem", "001"},
            {"Carga", "Lisboa"},
            {"Descarga", QVariant()},
            {"Matricula", "AA-00-00"},
            {"Caixa", "01"},
            {"CodigoMorada", "002"},
            {"Expedicao", "EXP"},
            {"Hash", "aGFzaC1kby1kb2N1bWVudG8="},
            {"HashControl", 1},
            {"NotaCertificacao", "ABCD-Processado por programa certificado"},
            {"DataSys", QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30))},
            {"Valor", dinheiro("2469")},
            {"Desconto", dinheiro("246.9")},
            {"IVA", dinheiro("511.08")},
            {"TotalDoc", dinheiro("2733.18")},
        };
    }

    // One product line with amounts that follow from each other: 1234.5 x 2 = 2469, less 10%
    // (246.9) leaves 2222.1, and 23% of that is 511.083. The identity and the product must match
    // the rows of ImpostosMovProduto for the line to find its taxes.
    static QVariantMap linha(const QString &tipo, const QString &numero, const QString &identifica,
                             const QString &produto, const QString &vendedor)
    {
        return {
            {"Tipo", tipo},
            {"Numero", numero},
            {"Ano", "2026"},
            {"Identifica", identifica},
            {"Codigo", produto},
            {"Descricao", "Reboque " + produto},
            {"QuantNormal", dinheiro("1234.5")},
            {"Preco", dinheiro("2")},
            {"PrecoAplicado", dinheiro("1.8")},
            {"DescontoPer1", dinheiro("10")},
            {"IvaTabela", "01"},
            {"IvaTaxa", dinheiro("23")},
            {"Unidade", "UN"},
            {"ValorIva", dinheiro("511.083")},
            {"ValDesconto1", dinheiro("246.9")},
            {"TotalDesconto", dinheiro("246.9")},
            {"ValorIliq", dinheiro("2222.1")},
            {"ObsLinha", "Cais 3"},
            {"Lote", "L7"},
            {"DataValidade", "2027-01-31"},
            {"Vendedor", vendedor},
            {"Localizacao", "A1"},
            {"Armazem", "001"},
        };
    }

    // Header of the supplier document. It sets no Entregou, Matricula, Caixa or Expedicao, and the
    // 0004 test expects "0" in the first of these fields and spaces in the others.
    static QVariantMap documentoFornecedor()
    {
        QVariantMap valores{
            {"Tipo", "VF"},
            {"Numero", "F0000001"},
            {"Ano", "2026"},
            {"Afecta", "C+"},
            {"Codigo", "FOR1"},
            {"Data", "2026-03-10"},
            {"Descricao", "Reboques do Sado, SA"},
            {"Morada", "Doca Seca"},
            {"Local", "Setúbal"},
            {"CodPostal", "2900-001"},
            {"Deferencia", "Reboque 4"},
            {"Contribuinte", "502345678"},
            {"CondPag", 60},
            {"DataVenc", "2026-05-09"},
            {"PagaComo", "T"},
            {"Utilizador", "01"},
            {"Armazem", "001"},
            {"CodigoMorada", "000"},
            {"Valor", dinheiro("1100")},
            {"Desconto", dinheiro("100")},
            {"IVA", dinheiro("236")},
            {"TotalDoc", dinheiro("1236")},
        };
        // One row for each VAT group: value, discount, VAT table, rate, VAT. In the first, (1000 -
        // 100) x 23% = 207. The last group is empty, yet it still takes its full width in the
        // record.
        const char *const grupos[4][5] = {
            {"1000", "100", "01", "23", "207"},
            {"100", "0", "02", "13", "13"},
            {"100", "0", "03", "6", "6"},
            {"0", "0", "", "0", "0"},
        };
        // The columns are numbered from 1, so row k fills Valor1 to Valor4 and their companions.
        // The suffix keeps them apart from the plain Valor and Desconto set above.
        for (int k = 0; k < 4; ++k) {
            const QString n = QString::number(k + 1);
            valores.insert("Valor" + n, dinheiro(grupos[k][0]));
            valores.insert("Desconto" + n, dinheiro(grupos[k][1]));
            valores.insert("TabIva" + n, QString::fromLatin1(grupos[k][2]));
            valores.insert("TaxIva" + n, dinheiro(grupos[k][3]));
            valores.insert("ValIva" + n, dinheiro(grupos[k][4]));
        }
        return valores;
    }

    using Construtor = QString (TarvoComNet::*)(QString &, QString &, const QString &, QString &, const QString &);

    // The record of a builder for this document, with the arguments as it
    // hands them back.
    struct Resultado
    {
        // The last three are passed to the builder by reference, so after the call they hold what
        // it wrote back, or the starting values if it left them alone.
        QString registo, emissor, receptor, numero;
    };
    // Runs one of the builders, chosen by member pointer, so that a test can loop over several
    // with the same checks. The year is fixed at 2026, the year of the documents in the fixture.
    static Resultado constroi(Construtor construtor, const QString &tipo, const QString &numero,
                              const QString &emissor = QStringLiteral("EMP1"))
    {
        // The builder writes into its arguments, so it gets the copies in the result and not the
        // caller's constants. The receiver starts empty: any text in it afterwards was put there
        // by the builder.
        Resultado r{QString(), emissor, QString(), numero};
        r.registo = (TarvoComNet::instance().*construtor)(r.emissor, r.receptor, tipo, r.numero,
                                                          QStringLiteral("2026"));
        return r;
    }
};

TEST_P(TarvoComNetFicheiroDocumentosTest, ACustomerDocumentForTheClientHasItsLinesWithoutTaxesNorSalesman)
{
    const Resultado r = constroi(&TarvoComNet::Ficheiro_0002_str, QStringLiteral("FA"), QStringLiteral("00000001"));
    // The size adds up from the lines: a header of 1161, two details of 685 each, the totals line,
    // and a two-character break between one line and the next. A field of the wrong width shows
    // here first.
    EXPECT_EQ(r.registo.size(), 2627);
    EXPECT_EQ(r.receptor, QStringLiteral("abc"));
    comparaComReferencia(r.registo, QStringLiteral("0002.txt"));

    const QStringList l = linhas(r.registo);
    // Fatal, because the at() calls below would run past the end of a shorter list. The four lines
    // are the header, two details and the totals.
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l.at(0).size(), 1161);
    EXPECT_EQ(campo(l.at(0), 31, 4), QStringLiteral("0002"));
    EXPECT_EQ(campo(l.at(0), 290, 20), QStringLiteral("1500").rightJustified(20));
    EXPECT_EQ(campo(l.at(0), 622, 2), QStringLiteral("CN"));
    // No signature for the client: Hash, HashControl and DataSys are blank,
    // the certification note is carried.
    EXPECT_EQ(campo(l.at(0), 698, 310), QString(310, u' '));
    EXPECT_EQ(campo(l.at(0), 1008, 40).trimmed(), QStringLiteral("ABCD-Processado por programa certificado"));
    EXPECT_EQ(campo(l.at(0), 1108, 54), QString(54, u' '));
    // Both detail lines were made from the same amounts, so the same text is expected in each.
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.at(i).size(), 685);
        // Detail numbers as FDNum writes them; the amounts of the header and
        // the totals never carry a thousands separator.
        EXPECT_EQ(campo(l.at(i), 86, 20), QStringLiteral("1,234.5000").rightJustified(20));
        EXPECT_EQ(campo(l.at(i), 126, 10), QStringLiteral("10.00").rightJustified(10));
        // The taxes of both lines are in ImpostosMovProduto, but the client's record must not show
        // them: three fields of 20, positions 568 to 627, all read 0.0000. The salesman at 648
        // stays blank too, although the first line has "V12".
        EXPECT_EQ(campo(l.at(i), 568, 60), QStringLiteral("0.0000").rightJustified(20).repeated(3));
        EXPECT_EQ(campo(l.at(i), 648, 2), QStringLiteral("  "));
    }
    // The totals are Valor, Desconto, IVA and TotalDoc of the document header, each
    // right-justified in 20. With two lines of 2469 a sum over the details would give 4938
    // instead.
    EXPECT_EQ(l.at(3), TarvoComNet::kMarcaTotais + QStringLiteral("2469").rightJustified(20)
                           + QStringLiteral("246.9").rightJustified(20) + QStringLiteral("511.08").rightJustified(20)
                           + QStringLiteral("2733.18").rightJustified(20));
}

TEST_P(TarvoComNetFicheiroDocumentosTest, ASupplierDocumentHasTheShortHeaderAndTheVatGroups)
{
    const Resultado r = constroi(&TarvoComNet::Ficheiro_0004_str, QStringLiteral("VF"), QStringLiteral("F0000001"));
    // 697 for the header, 2 for the line break and 278 for the totals line make 977; no break
    // follows the last line.
    EXPECT_EQ(r.registo.size(), 977);
    EXPECT_EQ(r.receptor, QStringLiteral("xyz"));
    comparaComReferencia(r.registo, QStringLiteral("0004.txt"));

    const QStringList l = linhas(r.registo);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0).size(), 697);
    EXPECT_EQ(campo(l.at(0), 31, 4), QStringLiteral("0004"));
    // The field that holds 1500 for the customer document. For a supplier it is a right-justified
    // 0 and not blank.
    EXPECT_EQ(campo(l.at(0), 290, 20), QString(19, u' ') + u'0');
    EXPECT_EQ(campo(l.at(0), 584, 32), QString(32, u' ')) << "Matricula, Caixa";
    EXPECT_EQ(campo(l.at(0), 616, 3), QStringLiteral("000"));
    EXPECT_EQ(campo(l.at(0), 619, 3), QStringLiteral("   ")) << "Expedicao";
    EXPECT_EQ(campo(l.at(0), 622, 2), QStringLiteral("FN"));
    EXPECT_EQ(campo(l.at(0), 624, 50).trimmed(), QStringLiteral("Factura de Fornecedor"));
    EXPECT_EQ(l.at(1).size(), 278);
    // The first VAT group, 13 + 13 + 2 + 6 + 13 = 47 characters from position 91. Four groups of
    // 47 after the first 90 characters fill the line exactly: 90 + 188 = 278.
    EXPECT_EQ(campo(l.at(1), 91, 47), QStringLiteral("1000").rightJustified(13) + QStringLiteral("100").rightJustified(13)
                                          + QStringLiteral("01") + QStringLiteral("23").rightJustified(6)
                                          + QStringLiteral("207").rightJustified(13));
}

TEST_P(TarvoComNetFicheiroDocumentosTest, ForTheHeadOfficeTheDocumentCarriesItsSignatureAndEachLineItsTaxes)
{
    const Resultado r = constroi(&TarvoComNet::Ficheiro_5001_str, QStringLiteral("FA"), QStringLiteral("00000001"));
    // The same size as the client's 0002 record of this document: the signature, the taxes and the
    // salesman fill fields that 0002 leaves blank or at zero, and move nothing.
    EXPECT_EQ(r.registo.size(), 2627);
    // The receiver is CodigoSEDE of TarvoComNet_Config, where 0002 takes ID_TarvoComNet of the
    // document's client.
    EXPECT_EQ(r.receptor, QStringLiteral("SEDE"));
    comparaComReferencia(r.registo, QStringLiteral("5001.txt"));

    const QStringList l = linhas(r.registo);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(campo(l.at(0), 11, 10), QStringLiteral("SEDE      "));
    EXPECT_EQ(campo(l.at(0), 31, 4), QStringLiteral("5001"));
    EXPECT_EQ(campo(l.at(0), 698, 300).trimmed(), QStringLiteral("aGFzaC1kby1kb2N1bWVudG8="));
    EXPECT_EQ(campo(l.at(0), 998, 10), QStringLiteral("         1"));
    EXPECT_EQ(campo(l.at(0), 1108, 54).trimmed(), QStringLiteral("14-03-2026 10:20:30"));
    // Taxes with a VAT table, their VAT, taxes without one; the salesman's
    // first two characters.
    const struct
    {
        // Index into the lines of the record, where 0 is the header, so 1 and 2 are the details.
        // The texts are the sums of the taxes inserted in SetUp(): the first line has only the
        // 12.5 without VAT, the second has all three.
        int linha;
        const char *comIva, *iva, *semIva, *vendedor;
    } esperado[] = {
        {1, "0.0000", "0.0000", "12.5000", "V1"},
        {2, "4.0000", "0.9200", "1.2500", "  "},
    };
    for (const auto &e : esperado) {
        SCOPED_TRACE(e.linha);
        const QString &linha = l.at(e.linha);
        EXPECT_EQ(campo(linha, 568, 20), QString::fromLatin1(e.comIva).rightJustified(20));
        EXPECT_EQ(campo(linha, 588, 20), QString::fromLatin1(e.iva).rightJustified(20));
        EXPECT_EQ(campo(linha, 608, 20), QString::fromLatin1(e.semIva).rightJustified(20));
        EXPECT_EQ(campo(linha, 648, 2), QString::fromLatin1(e.vendedor));
    }
    // The last line composed stays in the class.
    EXPECT_EQ(TarvoComNet::instance().strLinhaDetalhe, l.at(2));
    // The last line wrote 1.2500 as its taxes without VAT, yet the member is empty once the record
    // is done. The object is shared by every call, so a sum left in it could reach the next
    // record.
    EXPECT_TRUE(TarvoComNet::instance().strLinImpostoSemIva.isEmpty());
}

// Runs three builders over header-only records: 5002 on the document that does have lines, then
// 5001 and 0002 on the one that has none.
TEST_P(TarvoComNetFicheiroDocumentosTest, TheHeadOfficeRecordsWithoutLinesAreTheHeaderAndTheTotals)
{
    // 5002 never has lines; 5001 of a document without lines is 5002 under
    // its own code. An empty Hash gives spaces.
    const struct
    {
        Construtor construtor;
        // A null referencia means there is no file to compare with; the blank Hash field is
        // checked instead.
        const char *numero, *codigo, *referencia;
    } casos[] = {
        {&TarvoComNet::Ficheiro_5002_str, "00000001", "5002", "5002.txt"},
        {&TarvoComNet::Ficheiro_5001_str, "00000002", "5001", nullptr},
        {&TarvoComNet::Ficheiro_0002_str, "00000002", "0002", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        const Resultado r = constroi(c.construtor, QStringLiteral("FA"), QString::fromLatin1(c.numero));
        // The 1374 characters missing from 2627 are the two detail lines, each 685 plus its
        // two-character break.
        EXPECT_EQ(r.registo.size(), 1253);
        const QStringList l = linhas(r.registo);
        ASSERT_EQ(l.size(), 2);
        EXPECT_EQ(campo(l.at(0), 31, 4), QString::fromLatin1(c.codigo));
        EXPECT_TRUE(l.at(1).startsWith(TarvoComNet::kMarcaTotais));
        if (c.referencia)
            comparaComReferencia(r.registo, QString::fromLatin1(c.referencia));
        else
            EXPECT_EQ(campo(l.at(0), 698, 300), QString(300, u' '));
    }
}

// Each case asks a builder for a document it must not find: a number that does not exist, a
// document of the other kind of entity, or SQL text as number or type. A builder that ignored the
// entity or matched too widely would return a record.
TEST_P(TarvoComNetFicheiroDocumentosTest, NoDocumentGivesNothingAndLeavesTheArgumentsAlone)
{
    const struct
    {
        Construtor construtor;
        const char *nome, *tipo, *numero;
    } casos[] = {
        {&TarvoComNet::Ficheiro_0002_str, "0002 another year's number", "FA", "00000003"},
        {&TarvoComNet::Ficheiro_0002_str, "0002 a supplier's document", "VF", "F0000001"},
        {&TarvoComNet::Ficheiro_0004_str, "0004 a customer's document", "FA", "00000001"},
        {&TarvoComNet::Ficheiro_5001_str, "5001 a number that is SQL", "FA", "' OR 1=1 --"},
        {&TarvoComNet::Ficheiro_5002_str, "5002 a type that is SQL", "' OR 1=1 --", "00000001"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The spaces around the sender are there to reveal cleaning. A builder that trimmed its
        // arguments before knowing that the document exists would hand back "EMP1".
        const Resultado r = constroi(c.construtor, QString::fromLatin1(c.tipo), QString::fromLatin1(c.numero),
                                     QStringLiteral(" EMP1 "));
        // Qt treats a null and an empty QString as equal, so these two checks ask for no text, not
        // for null in particular.
        EXPECT_EQ(r.registo, QString());
        EXPECT_EQ(r.receptor, QString());
        EXPECT_EQ(r.emissor, QStringLiteral(" EMP1 "));
        EXPECT_EQ(r.numero, QString::fromLatin1(c.numero));
    }
}

// Each carriage return and line feed becomes one space, the ends are trimmed, and only then is the
// text cut to 10. "  SEDE\r\nLONGA-DEMAIS " becomes "SEDE  LONGA-DEMAIS" and then "SEDE  LONG";
// cutting first would have lost two more letters to the leading spaces.
TEST_P(TarvoComNetFicheiroDocumentosTest, TheSenderReceiverAndNumberComeBackAsTheRecordCarriesThem)
{
    executa(QStringLiteral("UPDATE TarvoComNet_Config SET CodigoSEDE = ?"), {QStringLiteral("  SEDE\r\nLONGA-DEMAIS ")});
    executa(QStringLiteral("UPDATE MovCliente SET Numero = ? WHERE Numero = '00000002'"),
            {QStringLiteral(" 2\r\nB")});
    // The number is passed exactly as it is stored, line break included, because the document is
    // looked up by the raw value. The cleaned "2  B" would not match the row, so cleaning has to
    // come after the search.
    const Resultado r = constroi(&TarvoComNet::Ficheiro_5002_str, QStringLiteral("FA"), QStringLiteral(" 2\r\nB"),
                                 QStringLiteral(" EMP1\r\nSEGUNDA-LINHA "));
    const QString cabecalho = linhas(r.registo).value(0);
    EXPECT_EQ(r.receptor, QStringLiteral("SEDE  LONG"));
    EXPECT_EQ(r.emissor, QStringLiteral("EMP1  SEGU"));
    EXPECT_EQ(r.numero, QStringLiteral("2  B"));
    // Sender and receiver both fill their 10 characters here, so joined without padding they are
    // exactly positions 1 to 20.
    EXPECT_EQ(campo(cabecalho, 1, 20), r.emissor + r.receptor);
    EXPECT_EQ(campo(cabecalho, 35, 10), QStringLiteral("2  B      "));
}

TEST_P(TarvoComNetFicheiroDocumentosTest, WhatTheCompanyLacksLeavesItsFieldBlank)
{
    // A client without an exchange code still gives the whole record, with a
    // blank receiver; so does a head office without a code. A type without a
    // description leaves 50 spaces; a Null column an empty field.
    executa(QStringLiteral("UPDATE Clientes SET ID_TarvoComNet = '' WHERE Codigo = 'CLI9'"));
    // Both codes are emptied because the loop below runs one builder that uses the client's code
    // and one that uses the head office's.
    executa(QStringLiteral("UPDATE TarvoComNet_Config SET CodigoSEDE = ''"));
    executa(QStringLiteral("DELETE FROM TabTipoMov WHERE Codigo = 'FA'"));
    executa(QStringLiteral("UPDATE MovCliente SET DescFinPer = NULL, Carga = NULL, Matricula = NULL"));
    for (Construtor construtor : {&TarvoComNet::Ficheiro_0002_str, &TarvoComNet::Ficheiro_5001_str}) {
        const Resultado r = constroi(construtor, QStringLiteral("FA"), QStringLiteral("00000001"));
        EXPECT_EQ(r.registo.size(), 2627);
        EXPECT_EQ(r.receptor, QString());
        const QString cabecalho = linhas(r.registo).value(0);
        EXPECT_EQ(campo(cabecalho, 11, 10), QString(10, u' '));
        // A Null percentage in the header is left blank, unlike the numbers of a detail line,
        // where Null is written as 0.
        EXPECT_EQ(campo(cabecalho, 270, 20), QString(20, u' ')) << "DescFinPer";
        EXPECT_EQ(campo(cabecalho, 464, 120), QString(120, u' ')) << "Carga, Descarga";
        EXPECT_EQ(campo(cabecalho, 584, 30), QString(30, u' ')) << "Matricula";
        EXPECT_EQ(campo(cabecalho, 624, 50), QString(50, u' ')) << "DescricaoTipoDoc";
    }
}

TEST_P(TarvoComNetFicheiroDocumentosTest, ANullColumnOfALineIsAnEmptyFieldOrZero)
{
    // A company whose product lines take Null: a line with nothing but its
    // document's key is still sent, its texts blank, its numbers 0, and with
    // no product nor identity it has no taxes of its own.
    TableSpec tabela = DataTables::movProduto();
    // The spec is a local copy, so making its columns nullable affects only the table created in
    // this test.
    QStringList nulas;
    for (ColumnSpec &coluna : tabela.columns) {
        coluna.nullable = true;
        // The identity column is left out because the database assigns it, and the three key
        // columns because the line is found through them.
        if (coluna.type != ColumnType::Identity && coluna.name != u"Tipo" && coluna.name != u"Numero"
            && coluna.name != u"Ano")
            nulas << coluna.name + QStringLiteral(" = NULL");
    }
    // Dropping the table also removes the lines from SetUp(), so the row inserted below is the
    // document's only one.
    executa(QStringLiteral("DROP TABLE MovProduto"));
    for (const QString &sql : company().dialect().createTable(tabela))
        executa(sql);
    executa(QStringLiteral("INSERT INTO MovProduto (Tipo, Numero, Ano) VALUES ('FA', '00000001', '2026')"));
    // The columns are set to Null explicitly, since an INSERT that omits a column takes its
    // default where it has one. No WHERE is needed with a single row in the table.
    executa(QStringLiteral("UPDATE MovProduto SET ") + nulas.join(QStringLiteral(", ")));

    QString esperada;
    // The expected line is built from the layout itself, so it follows the order and widths of the
    // fields. 'D' marks right-justified fields, which here are the numbers, except
    // strLinReservado1, which is right-justified but stays blank.
    for (const TarvoComNet::Campo &c : TarvoComNet::LayoutLinhaDetalhe()) {
        const QString nome = QString::fromLatin1(c.nome);
        QString valor;
        if (c.alinhamento == 'D' && nome != u"strLinReservado1") {
            // The discounts and the VAT rate have two decimals and the other numbers four: in a
            // field of 20, "0.0000" comes after 14 spaces.
            const bool duasCasas = QStringList{"strLinDesconto1", "strLinDesconto2", "strLinDesconto3", "strLinTaxaIva"}
                                       .contains(nome);
            valor = duasCasas ? QStringLiteral("0.00") : QStringLiteral("0.0000");
        }
        esperada += c.alinhamento == 'D' ? valor.rightJustified(c.largura) : QString(c.largura, u' ');
    }
    // The taxes of "FA" 00000001 are still in their table. 5001 must give this line none of them,
    // since it has no product or identity to match, so both builders produce the same text.
    for (Construtor construtor : {&TarvoComNet::Ficheiro_0002_str, &TarvoComNet::Ficheiro_5001_str}) {
        const Resultado r = constroi(construtor, QStringLiteral("FA"), QStringLiteral("00000001"));
        const QStringList l = linhas(r.registo);
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(l.at(1).toStdString(), esperada.toStdString()) << campo(l.at(0), 31, 4).toStdString();
    }
}

// Guards against a formatted amount being carried over from the line before. From the second case
// to the third only the discount changes, and the fourth returns to the values of the first.
TEST_P(TarvoComNetFicheiroDocumentosTest, EachLineCarriesItsOwnAmountsWhenTheyChangeFromLineToLine)
{
    // Four lines of "FA" 00000003/2026 whose amounts change, stay and come
    // back: each detail line has its own.
    insere(QStringLiteral("MovCliente"), documentoCliente(QStringLiteral("00000003")));
    const struct
    {
        QVariant quantidade, preco, desconto1, taxaIva;
        const char *quantidadeTexto, *precoTexto, *desconto1Texto, *taxaIvaTexto;
    } casos[] = {
        {dinheiro("1234.5"), dinheiro("2"), dinheiro("10"), dinheiro("23"), "1,234.5000", "2.0000", "10.00", "23.00"},
        {dinheiro("7"), dinheiro("2000.25"), dinheiro("0"), dinheiro("6"), "7.0000", "2,000.2500", "0.00", "6.00"},
        {dinheiro("7"), dinheiro("2000.25"), dinheiro("2.5"), dinheiro("6"), "7.0000", "2,000.2500", "2.50", "6.00"},
        {dinheiro("1234.5"), dinheiro("2"), dinheiro("10"), dinheiro("23"), "1,234.5000", "2.0000", "10.00", "23.00"},
    };
    int n = 0;
    for (const auto &caso : casos) {
        QVariantMap valores = linha(QStringLiteral("FA"), QStringLiteral("00000003"), QString::number(++n),
                                    QStringLiteral("P001"), QString());
        // insert() replaces the value that linha() set. The derived amounts, such as ValorIliq,
        // keep their old values and no longer agree with these, which is why only the four changed
        // fields are checked.
        valores.insert(QStringLiteral("QuantNormal"), caso.quantidade);
        valores.insert(QStringLiteral("Preco"), caso.preco);
        valores.insert(QStringLiteral("DescontoPer1"), caso.desconto1);
        valores.insert(QStringLiteral("IvaTaxa"), caso.taxaIva);
        insere(QStringLiteral("MovProduto"), valores);
    }
    const Resultado r = constroi(&TarvoComNet::Ficheiro_0002_str, QStringLiteral("FA"), QStringLiteral("00000003"));
    const QStringList l = linhas(r.registo);
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const QString &d = l.at(i + 1);
        EXPECT_EQ(campo(d, 86, 20), QString::fromLatin1(casos[i].quantidadeTexto).rightJustified(20));
        EXPECT_EQ(campo(d, 106, 20), QString::fromLatin1(casos[i].precoTexto).rightJustified(20));
        EXPECT_EQ(campo(d, 126, 10), QString::fromLatin1(casos[i].desconto1Texto).rightJustified(10));
        EXPECT_EQ(campo(d, 158, 10), QString::fromLatin1(casos[i].taxaIvaTexto).rightJustified(10));
    }
}

TEST_P(TarvoComNetFicheiroDocumentosTest, HostileTextsKeepEveryFieldsWidthAndReachNoOtherRow)
{
    // The client of the document is "'OR 1=1 --": no client has that code,
    // so no other client's exchange code is sent.
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        // With no WHERE, every row takes the text, and each round overwrites the one before. The
        // code is exactly 10 characters long, so it fills its field in the header with no padding.
        executa(QStringLiteral("UPDATE MovCliente SET Codigo = ?, Descricao = ?, Observa = ?"),
                {QStringLiteral("'OR 1=1 --"), h.text, h.text});
        executa(QStringLiteral("UPDATE MovProduto SET Descricao = ?, ObsLinha = ?"), {h.text, h.text});
        executa(QStringLiteral("UPDATE MovFornece SET Descricao = ?, Deferencia = ?"), {h.text, h.text});
        for (Construtor construtor : {&TarvoComNet::Ficheiro_0002_str, &TarvoComNet::Ficheiro_5001_str}) {
            const Resultado r = constroi(construtor, QStringLiteral("FA"), QStringLiteral("00000001"));
            EXPECT_EQ(r.registo.size(), 2627);
            const QStringList l = linhas(r.registo);
            // A line break that came through from the text would add a line here, even if the
            // total size stayed right.
            ASSERT_EQ(l.size(), 4);
            const QString esperado = TarvoComNet::TextoRegisto_str(h.text);
            EXPECT_EQ(campo(l.at(0), 45, 10), QStringLiteral("'OR 1=1 --"));
            // left() cuts a long text and leftJustified() pads a short one, so the expected field
            // has its exact width in both cases.
            EXPECT_EQ(campo(l.at(0), 55, 50), esperado.left(50).leftJustified(50));
            EXPECT_EQ(campo(l.at(0), 341, 100), esperado.left(100).leftJustified(100));
            EXPECT_EQ(campo(l.at(1), 16, 70), esperado.left(70).leftJustified(70));
            EXPECT_EQ(campo(l.at(1), 408, 20), esperado.left(20).leftJustified(20));
        }
        // Checked for 0002 alone, because only there does the receiver depend on the document's
        // client; 5001 always addresses the head office.
        EXPECT_EQ(constroi(&TarvoComNet::Ficheiro_0002_str, QStringLiteral("FA"), QStringLiteral("00000001")).receptor,
                  QString());
        const Resultado f = constroi(&TarvoComNet::Ficheiro_0004_str, QStringLiteral("VF"), QStringLiteral("F0000001"));
        EXPECT_EQ(f.registo.size(), 977);
        // Read from the whole record without splitting it, since position 215 lies within the
        // header, its first line.
        EXPECT_EQ(campo(f.registo, 215, 20), TarvoComNet::TextoRegisto_str(h.text).left(20).leftJustified(20));
    }
    // Each character outside Windows-1252 is one "?".
    EXPECT_EQ(TarvoComNet::TextoRegisto_str(QStringLiteral("Ωμέγα 船")), QStringLiteral("????? ?"));
}

// Follows the 5001 record through Gera_Ficheiro_bln() into a second database: the row in
// FicheirosEnviar must carry the right addresses, and its content, once decrypted, must equal the
// reference file that the direct call to the builder is compared with.
TEST_P(TarvoComNetFicheiroDocumentosTest, TheQueueWriterQueuesTheHeadOfficeRecordUnderItsReceiver)
{
    BaseTarvoComNetTeste tcn(server(), adminLogin(), adminPassword(), isPostgres());
    ASSERT_TRUE(tcn.cria());
    ASSERT_TRUE(tcn.aponta(company(), QStringLiteral("EMP1"), QStringLiteral("500000000"), QStringLiteral("SEDE")));
    Session::instance().strCodigoUtilizador = QStringLiteral("01");

    TarvoComNet::DadosFicheiro d;
    d.strTipoTrans = QStringLiteral("5001");
    d.strTipoDOC = QStringLiteral("FA");
    d.strNumeroDOC = QStringLiteral("00000001");
    d.strAnoDoc = QStringLiteral("2026");
    d.strCodigoEntidade = QStringLiteral("CLI9");
    d.strCliFor = QStringLiteral("C");
    RelatorioExportacao relatorio;
    const bool enviado = TarvoComNet::instance().Gera_Ficheiro_bln(d, {}, &relatorio);
    // The session is global, so the user is cleared before the assertion below: a failed ASSERT
    // leaves the test at once and would pass the user on to later tests.
    Session::instance().strCodigoUtilizador.clear();
    ASSERT_TRUE(enviado) << relatorio.texto().toStdString();

    Recordset rs;
    ASSERT_TRUE(rs.open(tcn.db(), QStringLiteral("SELECT Emissor, Receptor, Tipo, NumDocumento, Conteudo FROM "
                                                 "FicheirosEnviar")));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(QStringList({rs.text(QStringLiteral("Emissor")), rs.text(QStringLiteral("Receptor")),
                           rs.text(QStringLiteral("Tipo")), rs.text(QStringLiteral("NumDocumento"))}),
              QStringList({"EMP1", "SEDE", "5001", "00000001"}));
    // Conteudo is stored encrypted and has to be decrypted before it can be compared.
    comparaComReferencia(EDiv::instance().Decrypt_Novo(rs.text(QStringLiteral("Conteudo"))),
                         QStringLiteral("5001.txt"));
    rs.moveNext();
    EXPECT_TRUE(rs.isEOF()) << "one row";
}

// The TEST_P cases above only run once the suite is instantiated, here with the database engine as
// the parameter.
WK_DB_ENGINES(TarvoComNetFicheiroDocumentosTest);

} // namespace
} // namespace wk
