/*
 * Checks the balance of agency documents by shipowner and ship: `Documentos` reads the documents
 * with the sums of their item lines, and `Imprime` groups them on landscape pages, in detail or as
 * a summary. The fixture writes a document's header and its lines under the same key, which is how
 * the sums find them. Layout tests compare whole pages with reference files and repeat some items
 * in the code, and the filter test compares the read documents as text. The running document
 * number lives in the fixture, so expected numbers depend on the order of the inserts within a
 * test.
 */
#include "agency/ListagemBalanco.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "print/cPrinter.h"
#include "support/HostileInputs.h"

#include "ListagemTestEnv.h"
#include "PaginasImpressas.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using Filtros = ListagemBalanco::Filtros;

// Shipowner, ship, start and end date. An empty field does not narrow, so this is the first half
// of March for all shipowners and ships.
const Filtros kMarco{QString(), QString(), QStringLiteral("01-03-2025"), QStringLiteral("15-03-2025")};

// A company with shipowners, ships and agency documents with their item
// lines; the balance printed on 15-03-2025 with 2 decimals.
class ListagemBalancoTest : public ListagemTestEnv
{
protected:
    // The name ends up in the group heading, as in "Armador : 0000000001  Armadores do Atlântico".
    // Documents may also name a shipowner that was not added here.
    void armador(const QString &codigo, const QString &nome)
    {
        executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Situacao) VALUES (?, ?, 'A')"),
                {codigo, nome});
    }

    // A closed document (numbered in order; `aberto`: number and year
    // empty) with one item line per pair of revenue and expense.
    void documento(const QString &cliente, const QString &navio, const QString &data,
                   const QList<std::pair<const char *, const char *>> &linhas, bool aberto = false,
                   const QString &tipo = QStringLiteral("FA"))
    {
        // The counter moves only for closed documents, so an open one uses up no number: in the
        // filter test the third document is open and the fourth gets 00000003.
        const QString numero = aberto ? QString() : QStringLiteral("%1").arg(++m_numero, 8, 10, QLatin1Char('0'));
        // Taken from the first four characters, so `data` is yyyy-MM-dd. An empty date gives an
        // empty year.
        const QString ano = aberto ? QString() : data.left(4);
        executa(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, DataArrival, "
                               "HoraArrival, DataSaling, HoraSaling, CallingPort) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?)"),
                {cliente, navio, tipo, numero, ano, data, QStringLiteral("2025-02-27"), QStringLiteral("08:15"),
                 QStringLiteral("2025-03-02"), QStringLiteral("17:40"), QStringLiteral("Funchal")});
        // The lines repeat the header's Cliente, Navio, Tipo, Numero and Ano; a line that differed
        // in one of them would belong to another document. An empty list leaves a document whose
        // sums are 0 and 0.
        for (const auto &[receita, despesa] : linhas) {
            const auto montante = [](const char *v) {
                return QVariant::fromValue(Money::fromText(QString::fromLatin1(v)));
            };
            executa(QStringLiteral("INSERT INTO NavlorMovItem (Cliente, Navio, Tipo, Numero, Ano, Codigo, Receita, "
                                   "Despesa) VALUES (?, ?, ?, ?, ?, '001', ?, ?)"),
                    {cliente, navio, tipo, numero, ano, montante(receita), montante(despesa)});
        }
    }

    // The balance under `filtros` as page items, before the printer numbers
    // the pages, on a landscape printer object as the window starts it.
    QStringList imprime(const Filtros &filtros, bool resumo)
    {
        // No value means a failed read. It is reported below, and printing then goes on with an
        // empty list.
        const auto documentos = ListagemBalanco::Documentos(*Orbo::connPrincipal(), filtros);
        EXPECT_TRUE(documentos.has_value());
        cPrinter printer;
        QString ecran = QStringLiteral("S");
        EXPECT_EQ(printer.init(nullptr, QStringLiteral("Impressão de Documentos"), 1, ecran,
                               ListagemBalanco::kPaisagem),
                  0);
        EXPECT_EQ(printer.mY(), 203);
        // The same list of documents serves both layouts; `resumo` alone chooses between detail
        // (false) and summary (true).
        ListagemBalanco(printer, *Orbo::connPrincipal(), QStringLiteral("Balanço de Movimentos (Armador/Navio)"),
                        filtros, resumo)
            .Imprime(documentos.value_or(QList<ListagemBalanco::Documento>()));
        // The pages are taken from the printer while it still exists, as it is local to this
        // function.
        return test::paginasDoPrinter(printer);
    }

    QStringList lidos(const Filtros &filtros)
    {
        return lidosComo(ListagemBalanco::Documentos(*Orbo::connPrincipal(), filtros),
                         [](const ListagemBalanco::Documento &d) {
                             // An open document leaves its number empty, which shows as two blanks
                             // in a row: "0000000002 00007  2025-03-15 0 0".
                             return QStringList{d.Cliente, d.Navio, d.Numero, d.Data, d.Receita.toString(),
                                                d.Despesa.toString()}
                                 .join(u' ');
                         });
    }

    // Google Test builds a new fixture object for each test, so the numbering starts again at
    // 00000001.
    int m_numero = 0;
};

TEST_P(ListagemBalancoTest, OneDocumentInDetailAndInSummary)
{
    armador(QStringLiteral("0000000001"), QStringLiteral("Armadores do Atlântico"));
    navio(QStringLiteral("00012"), QStringLiteral("Atlântida"));
    // The two item lines make one row with the balance 100 - 150 = -50.00. As the only document,
    // it is also the ship's total.
    documento(QStringLiteral("0000000001"), QStringLiteral("00012"), QStringLiteral("2025-03-03"),
              {{"100", "0"}, {"0", "150"}});

    const QStringList detalhe = imprime(kMarco, false);
    test::comparaComReferencia(detalhe, QStringLiteral("Balanco_UmDocumento.txt"));
    EXPECT_EQ(detalhe.front(), QStringLiteral("página 1 297.0x210.0"));
    // These items are in the reference too. Spelled out here, they make a failure name the exact
    // text and position that moved, and they hold even if the reference file is replaced.
    for (const char *linha : {
             "texto 20.00 35.00 \"Armador : 0000000001  Armadores do Atlântico\" Times New Roman 12 negrito",
             "texto 40.00 41.00 \"Navio : 00012  Atlântida\" Times New Roman 10 negrito",
             "texto-direita 279.00 47.00 \"-50.00\" Times New Roman 10",
             "texto 200.00 51.00 \"Total do Navio\" Times New Roman 10 negrito",
             "texto-direita 279.00 52.00 \"-50.00\" Times New Roman 10 negrito",
             "texto 200.00 55.00 \"Total do Cliente\" Times New Roman 10 negrito",
             "linha 10.00 188.00 280.00 188.00 0.10",
         })
        EXPECT_TRUE(detalhe.contains(QString::fromUtf8(linha))) << linha;

    // Without rows for the documents, the ship's heading and its total share the line at y 37. In
    // detail the heading is at y 41 and the total at y 51.
    const QStringList resumo = imprime(kMarco, true);
    test::comparaComReferencia(resumo, QStringLiteral("Balanco_UmDocumentoResumo.txt"));
    EXPECT_TRUE(
        resumo.contains(QStringLiteral("texto 40.00 37.00 \"Navio : 00012  Atlântida\" Times New Roman 10 negrito")));
    EXPECT_TRUE(resumo.contains(QStringLiteral("texto 200.00 37.00 \"Total do Navio\" Times New Roman 10 negrito")));
    // The summary groups by ship alone and prints no shipowner heading.
    EXPECT_TRUE(resumo.filter(QStringLiteral("Armador : ")).isEmpty());
}

TEST_P(ListagemBalancoTest, GroupsAndTheirTotalsMatchTheirReferences)
{
    // Shipowner 1 with two ships (codes differing only in case are one
    // ship), shipowner 2 with the second ship again and a ship NavlorNavios
    // lacks; a shipowner Clientes lacks; an open document, one without lines,
    // one of zero amounts, one with a negative balance; no start date.
    armador(QStringLiteral("0000000001"), QStringLiteral("Armadores do Atlântico"));
    armador(QStringLiteral("0000000002"), QStringLiteral("Companhia de Navegação do Norte"));
    navio(QStringLiteral("AB001"), QStringLiteral("Baleeiro"));
    navio(QStringLiteral("00012"), QStringLiteral("Atlântida"));
    const QString a1 = QStringLiteral("0000000001"), a2 = QStringLiteral("0000000002");
    // Its balance is 1234.5 + 10 - 200 = 1044.5, and the next document's is 100 - 150 = -50, so
    // ship 00012 comes to 994.5 under shipowner 1.
    documento(a1, QStringLiteral("00012"), QStringLiteral("2025-01-10"), {{"1234.5", "200"}, {"10", "0"}});
    documento(a1, QStringLiteral("00012"), QStringLiteral("2025-02-01"), {{"100", "150"}});
    documento(a1, QStringLiteral("AB001"), QStringLiteral("2025-03-01"), {{"1000000", "0.25"}});
    // The same ship as AB001 in other letters: it has to stay in that group instead of starting a
    // new one. It has no item lines and adds nothing.
    documento(a1, QStringLiteral("ab001"), QStringLiteral("2025-03-02"), {}, false, QStringLiteral("NC"));
    // Open, with a balance of 40 - 10 = 30. Having no number does not keep a document out of the
    // listing.
    documento(a1, QStringLiteral("AB001"), QStringLiteral("2025-03-14"), {{"40", "10"}}, true);
    documento(a2, QStringLiteral("00012"), QStringLiteral("2025-03-05"), {{"0", "0"}});
    documento(a2, QStringLiteral("00009"), QStringLiteral("2025-03-06"), {{"5", "7.5"}});
    // Documents come ordered by shipowner and then ship, so this one directly follows those of
    // ship 00012 under shipowner 2. That makes the two neighbours in the summary.
    documento(QStringLiteral("0000000777"), QStringLiteral("00012"), QStringLiteral("2025-03-07"), {{"1", "0"}});
    documento(a1, QStringLiteral("00012"), QStringLiteral("2025-03-16"), {{"999", "0"}}); // after the period
    // Without a start date the January and February documents are in; the end date keeps out the
    // 999 of 16 March.
    const Filtros ateDia15{QString(), QString(), QString(), QStringLiteral("15-03-2025")};
    test::comparaComReferencia(imprime(ateDia15, false), QStringLiteral("Balanco_Grupos.txt"));
    // In summary the consecutive documents of ship 00012 under shipowners 2
    // and 777 are one line; the footer keeps the bold of the last total.
    test::comparaComReferencia(imprime(ateDia15, true), QStringLiteral("Balanco_GruposResumo.txt"));
}

TEST_P(ListagemBalancoTest, PageBreaksMatchTheirReferences)
{
    armador(QStringLiteral("0000000001"), QStringLiteral("Armadores do Atlântico"));
    navio(QStringLiteral("00012"), QStringLiteral("Atlântida"));
    // Detail: 32 rows (y 47 to 171) on page 1, the rest from y 45 on page 2
    // without the group headings.
    for (int i = 0; i < 34; ++i)
        documento(QStringLiteral("0000000001"), QStringLiteral("00012"), QStringLiteral("2025-03-10"),
                  {{"1250", "250.5"}});
    // Rows are 4 mm apart, so y 47 to 171 holds (171 - 47) / 4 + 1 = 32 of them and two of the 34
    // are left for page 2. A row's balance is 1250 - 250.5 = 999.5.
    test::comparaComReferencia(imprime(kMarco, false), QStringLiteral("Balanco_DuasPaginas.txt"));

    // Summary: 23 ship lines (y 37 to 169) on page 1; the 23rd ship's total
    // on y 39 of page 2 and the 24th ship's line on y 45.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMov")));
    // Header and item tables are emptied together so that no lines stay behind without a document.
    // The counter is not reset: the next document is 00000035.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovItem")));
    // One document per ship gives one summary line per ship. At 6 mm a line, y 37 to 169 holds
    // (169 - 37) / 6 + 1 = 23 of the 25. Only ship 00012 was given a name, so the others print an
    // empty one, as in "Navio : 00024  ".
    for (int i = 1; i <= 25; ++i)
        documento(QStringLiteral("0000000001"), QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                  QStringLiteral("2025-03-10"), {{"100", "1"}});
    const QStringList resumo = imprime(kMarco, true);
    test::comparaComReferencia(resumo, QStringLiteral("Balanco_DuasPaginasResumo.txt"));
    const qsizetype pagina2 = resumo.indexOf(QStringLiteral("página 2 297.0x210.0"));
    // `indexOf` gives -1 when the page heading is missing. The checks below would then accept an
    // item from any page, so the test stops here.
    ASSERT_GT(pagina2, 0);
    // The total carried over to page 2 has a blank after "Navio", unlike the one printed beside
    // its ship, and the comparison is exact.
    EXPECT_GT(resumo.indexOf(QStringLiteral("texto 200.00 39.00 \"Total do Navio \" Times New Roman 10 negrito")),
              pagina2);
    EXPECT_GT(resumo.indexOf(QStringLiteral("texto 40.00 45.00 \"Navio : 00024  \" Times New Roman 10 negrito")),
              pagina2);
}

TEST_P(ListagemBalancoTest, TheFiltersNarrowTheDocuments)
{
    const QString a1 = QStringLiteral("0000000001"), a2 = QStringLiteral("0000000002");
    // The amounts differ from document to document, so a wrong sum or a mixed-up line shows in the
    // expected text.
    documento(a1, QStringLiteral("00012"), QStringLiteral("2025-02-28"), {{"1", "0"}});
    documento(a1, QStringLiteral("00012"), QStringLiteral("2025-03-01"), {{"2", "0"}, {"3", "1"}});
    documento(a2, QStringLiteral("00007"), QStringLiteral("2025-03-15"), {}, true);
    // Without a date the year is empty as well, but the document is closed and takes number
    // 00000003.
    documento(a1, QStringLiteral("00007"), QString(), {{"4", "0"}});
    documento(a1, QStringLiteral("00012"), QStringLiteral("2025-03-16"), {{"5", "0"}});
    struct Caso
    {
        const char *nome;
        Filtros filtros;
        QStringList esperados;
    };
    const QString d1 = QStringLiteral("0000000001 00012 00000001 2025-02-28 1 0");
    // Its two item lines are added up: 2 + 3 = 5 revenue and 0 + 1 = 1 expense.
    const QString d2 = QStringLiteral("0000000001 00012 00000002 2025-03-01 5 1");
    const QString d3 = QStringLiteral("0000000002 00007  2025-03-15 0 0");
    const QString d4 = QStringLiteral("0000000001 00007 00000003  4 0");
    const QString d5 = QStringLiteral("0000000001 00012 00000004 2025-03-16 5 0");
    // By shipowner, then by ship: d4 comes first because ship 00007 precedes 00012, although it
    // was inserted after d1 and d2. Within ship 00012 the dates ascend.
    const QStringList todos{d4, d1, d2, d5, d3};
    // An empty date acts as the earliest one. That is why d4 is missing as soon as a start date is
    // set but stays when there is only an end date.
    const Caso casos[] = {
        {"no filter", {}, todos},
        {"blank boxes", {QStringLiteral(" "), QStringLiteral("  "), QStringLiteral(" "), QStringLiteral(" ")}, todos},
        {"both bounds are inclusive; an empty date fails the start", kMarco, {d2, d3}},
        {"an empty date passes the end", {QString(), QString(), QString(), QStringLiteral("28-02-2025")}, {d4, d1}},
        {"one shipowner", {a2, QString(), QString(), QString()}, {d3}},
        {"one ship", {QString(), QStringLiteral("00007"), QString(), QString()}, {d4, d3}},
        {"shipowner and ship", {a1, QStringLiteral("00012"), QStringLiteral("01-03-2025"), QString()}, {d2, d5}},
        {"a shipowner without documents", {QStringLiteral("0000000099"), QString(), QString(), QString()}, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(lidos(caso.filtros), caso.esperados);
    }
    // Hostile text in the boxes finds nothing and changes nothing.
    for (const QString &texto : hostileTexts()) {
        SCOPED_TRACE(texto.toStdString());
        // Only the two code boxes get the text. The dates stay empty, so an empty list can only
        // come from the codes not matching.
        EXPECT_EQ(lidos({texto.left(50), texto.left(50), QString(), QString()}), QStringList());
    }
    // All five documents are read back with the same sums, so the texts above altered neither
    // table.
    EXPECT_EQ(lidos({}), todos);
}

TEST_P(ListagemBalancoTest, UnreadableDocumentsGiveNothing)
{
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorMov")));
    // The filters are empty, so the dropped table alone makes the read fail, and that must differ
    // from an empty list, which stands for no documents.
    EXPECT_FALSE(ListagemBalanco::Documentos(*Orbo::connPrincipal(), {}).has_value());
    // A connection that was not opened has to be reported the same way as a missing table.
    Connection fechada;
    EXPECT_FALSE(ListagemBalanco::Documentos(fechada, {}).has_value());
}

WK_DB_ENGINES(ListagemBalancoTest);

} // namespace
} // namespace wk
