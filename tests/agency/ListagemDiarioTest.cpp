/*
 * Checks the journal of ship movements, which is read by `Movimentos` under the filters and
 * printed by `Imprime` as one group per effect and movement type, followed by a summary of the
 * types. The fixture inserts types and ledger entries, and the tests look at the result either as
 * page items or as a short text per entry. Much of the file is about page breaks: a type that
 * outgrows its page, a subtotal pushed to the next one, and a summary longer than a page. Several
 * tests fill the same ledger more than once and delete its entries in between.
 */
#include "agency/ListagemDiario.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "support/HostileInputs.h"

#include "ListagemTestEnv.h"
#include "PaginasImpressas.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace wk {
namespace {

using Filtros = ListagemDiario::Filtros;

// Ship, movement type, start and end date. The first two are empty and do not narrow.
const Filtros kMarco{QString(), QString(), QStringLiteral("01-03-2025"), QStringLiteral("15-03-2025")};

// A company with movement types and ledger entries; the journal printed on
// 15-03-2025 with 2 decimals.
class ListagemDiarioTest : public ListagemTestEnv
{
protected:
    // The description goes into the group's heading, as in "Movimentos de Despesas [ D02
    // Pilotagem ]". Entries may also use a code that was not added here.
    void tipo(const QString &codigo, const QString &descricao, const QString &afecta)
    {
        executa(QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta) VALUES (?, ?, ?)"),
                {codigo, descricao, afecta});
    }

    // The effect is stored with the entry itself, so a test can give a type's code an effect other
    // than the one in NavlorTipos. `data` is yyyy-MM-dd, as its first four characters become the
    // year.
    void movimento(const QString &tipo, const QString &afecta, const char *total,
                   const QString &data = QStringLiteral("2025-03-05"), const QString &navio = QStringLiteral("00012"),
                   const QString &observa = QStringLiteral("Escala no Funchal"))
    {
        lancamento(navio, tipo, data.left(4), data, afecta, total, observa, QStringLiteral("01"));
    }

    // The journal under `filtros` as page items, before the printer numbers
    // the pages.
    QStringList imprime(const Filtros &filtros, const QString &navio = QStringLiteral("Todos"),
                        const QString &tipo = QStringLiteral("Todos"))
    {
        // The entries depend on `filtros` alone. `navio` and `tipo` are only texts handed to the
        // listing and narrow nothing.
        const auto movimentos = ListagemDiario::Movimentos(*Orbo::connPrincipal(), filtros);
        EXPECT_TRUE(movimentos.has_value());
        return imprimeEmRetrato([&](cPrinter &printer) {
            ListagemDiario(printer, *Orbo::connPrincipal(), QStringLiteral("Diário de Movimentos"), filtros, navio,
                           tipo)
                .Imprime(movimentos.value_or(QList<ListagemDiario::Movimento>()));
        });
    }

    QStringList lidos(const Filtros &filtros)
    {
        return lidosComo(ListagemDiario::Movimentos(*Orbo::connPrincipal(), filtros),
                         [](const ListagemDiario::Movimento &m) {
                             // Effect, type, date and ship, without the amount. An entry in a test
                             // that compares these texts needs its own combination of the four to
                             // be told apart.
                             return m.Afecta + u' ' + m.Tipo + u' ' + m.Data + u' ' + m.Navio;
                         });
    }

    // The items of page `numero` (1-based) of `paginas`.
    static QStringList pagina(const QStringList &paginas, int numero) { return test::itensDaPagina(paginas, numero); }
};

TEST_P(ListagemDiarioTest, PagesMatchTheirReferences)
{
    // One expense type and one revenue type: each on its page with its
    // subtotal, then the summary.
    tipo(QStringLiteral("D01"), QStringLiteral("Taxas"), QStringLiteral("D"));
    tipo(QStringLiteral("R01"), QStringLiteral("Fretes"), QStringLiteral("R"));
    movimento(QStringLiteral("D01"), QStringLiteral("D"), "100", QStringLiteral("2025-03-02"));
    // The earliest entry, yet the expense group is printed before it: expenses come ahead of
    // revenue whatever the dates.
    movimento(QStringLiteral("R01"), QStringLiteral("R"), "1000", QStringLiteral("2025-03-01"));
    // On another ship but in the same group, since the journal groups by type. The subtotal of D01
    // is 100 + 50.5 = 150.5.
    movimento(QStringLiteral("D01"), QStringLiteral("D"), "50.5", QStringLiteral("2025-03-03"), QStringLiteral("00013"));
    test::comparaComReferencia(imprime(kMarco), QStringLiteral("Diario_TresPaginas.txt"));

    // An entry of no affectation starts a group with no heading; a type
    // fills a page and goes on under the repeated header without its
    // heading; codes differing in case are one group; the revenue entries of
    // an expense code are a group and a summary entry of their own; a Null
    // amount prints nothing and adds nothing; a long description is cut.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovNavios")));
    movimento(QStringLiteral("X1"), QString(), "7");
    // Each seventh entry is written as "d01", eight in all, and has to stay in the D01 group. The
    // days run through 01 to 28 twice. The 28 odd entries bring 28 x 1250 = 35000 and the 28 even
    // ones 28 x -0.5 = -14, so the group comes to 34986. The first entry alone has the long
    // description.
    for (int i = 1; i <= 56; ++i)
        movimento(i % 7 ? QStringLiteral("D01") : QStringLiteral("d01"), QStringLiteral("D"), i % 2 ? "1250" : "-0.5",
                  QStringLiteral("2025-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), QStringLiteral("00012"),
                  i == 1 ? QString(30, u'M') : QStringLiteral("Escala no Funchal"));
    // An expense code with revenue entries: effect and code together make the group. This one
    // comes to 1234.5 - 34.5 = 1200.
    movimento(QStringLiteral("D01"), QStringLiteral("R"), "1234.5");
    movimento(QStringLiteral("D01"), QStringLiteral("R"), "-34.5", QStringLiteral("2025-03-06"));
    // "Atlântida" is passed as text for the listing only; the ship filter is empty.
    test::comparaComReferencia(imprime({QString(), QString(), QString(), QStringLiteral("31-03-2025")},
                                       QStringLiteral("Atlântida"), QStringLiteral("Todos")),
                               QStringLiteral("Diario_QuebraDePagina.txt"));
}

TEST_P(ListagemDiarioTest, APageFullAtAChangeOfTypeLeavesTheSubtotalAlone)
{
    tipo(QStringLiteral("D01"), QStringLiteral("Taxas"), QStringLiteral("D"));
    tipo(QStringLiteral("D02"), QStringLiteral("Pilotagem"), QStringLiteral("D"));
    // With rows 4 mm apart, y 42 to 258 holds (258 - 42) / 4 + 1 = 55 entries, so D01 fills its
    // page exactly and leaves no room for the subtotal.
    for (int i = 0; i < 55; ++i)
        movimento(QStringLiteral("D01"), QStringLiteral("D"), "10");
    movimento(QStringLiteral("D02"), QStringLiteral("D"), "20");
    const QStringList paginas = imprime(kMarco);
    // The full page of D01, the page with its subtotal, the page of D02 and the summary.
    EXPECT_EQ(paginas.filter(QRegularExpression(QStringLiteral("^página "))).size(), 4);
    EXPECT_TRUE(pagina(paginas, 1).contains(
        QStringLiteral("texto 10.00 258.00 \"05-03-2025\" Times New Roman 10")));
    const QStringList segunda = pagina(paginas, 2);
    EXPECT_TRUE(segunda.contains(
        QStringLiteral("texto-direita 149.00 42.00 \"Total do Tipo de Movimento\" Times New Roman 10 negrito")));
    // 55 entries of 10 make 550. The subtotal stands at y 42, where the first entry of a page
    // would be.
    EXPECT_TRUE(segunda.contains(QStringLiteral("texto-direita 179.00 42.00 \"550.00\" Times New Roman 10 negrito")));
    // Neither a heading nor an entry may be here: D02 has to wait for a page of its own instead of
    // going on below the subtotal.
    EXPECT_TRUE(segunda.filter(QStringLiteral("Movimentos de Despesas")).isEmpty());
    EXPECT_TRUE(segunda.filter(QStringLiteral("\"05-03-2025\"")).isEmpty());
    const QStringList terceira = pagina(paginas, 3);
    EXPECT_TRUE(terceira.contains(
        QStringLiteral("texto 10.00 30.00 \"Movimentos de Despesas [ D02  Pilotagem ]\" Times New Roman 10 negrito")));
    EXPECT_TRUE(terceira.contains(QStringLiteral("texto-direita 179.00 42.00 \"20.00\" Times New Roman 10")));
}

// Every type printed has its summary entry, past 50 types and past the
// summary's first page, and the section's total sums them all.
TEST_P(ListagemDiarioTest, TheSummaryHoldsEveryType)
{
    struct Caso
    {
        // Number of expense types, one entry of 1000 each.
        int tipos;
        int paginasResumo;
        // The amount as printed, with thousands separators and two decimals: 51 x 1000 gives
        // "51,000.00".
        const char *total;
    };
    // With 51 types the last entry stands at y 248 and the total at y 252, close to the end of a
    // page. With 60 the list itself breaks, and its last entry is at y 62 of the following page.
    for (const Caso caso : {Caso{51, 2, "51,000.00"}, Caso{60, 2, "60,000.00"}}) {
        SCOPED_TRACE(caso.tipos);
        // Clears the entries of the case before, which would otherwise be added to the same codes.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovNavios")));
        for (int i = 1; i <= caso.tipos; ++i)
            movimento(QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("D"), "1000");
        movimento(QStringLiteral("R01"), QStringLiteral("R"), "5");
        const QStringList paginas = imprime(kMarco);
        // One journal page per type, plus one for R01. The summary starts on the page after that:
        // with 51 types on page 53, which makes 54 pages in all.
        const int journal = caso.tipos + 1;
        EXPECT_EQ(paginas.filter(QRegularExpression(QStringLiteral("^página "))).size(),
                  journal + caso.paginasResumo);
        QStringList resumo;
        for (int p = journal + 1; p <= journal + caso.paginasResumo; ++p) {
            const QStringList itens = pagina(paginas, p);
            // The heading and the issue date are repeated on each page of the summary, once per
            // page.
            EXPECT_EQ(itens.filter(QStringLiteral("\"RESUMO DE TIPOS DE MOVIMENTO\"")).size(), 1);
            EXPECT_EQ(itens.filter(QStringLiteral("\"Data Emissão : 15-03-2025\"")).size(), 1);
            resumo += itens;
        }
        // Matches items at x 10 whose text is a "D" and two digits. This picks out the expense
        // codes and leaves out R01 and the headings, so the count has to equal the number of
        // types.
        const QStringList entradas = resumo.filter(QRegularExpression(QStringLiteral("^texto 10\\.00 .* \"D\\d\\d\"")));
        ASSERT_EQ(entradas.size(), caso.tipos);
        EXPECT_EQ(entradas.last(),
                  caso.tipos == 51 ? QStringLiteral("texto 10.00 248.00 \"D51\" Times New Roman 10")
                                   : QStringLiteral("texto 10.00 62.00 \"D60\" Times New Roman 10"));
        EXPECT_TRUE(resumo.contains(QStringLiteral("texto-direita 189.00 %1 \"%2\" Times New Roman 10 negrito")
                                        .arg(caso.tipos == 51 ? QStringLiteral("252.00") : QStringLiteral("66.00"),
                                             QString::fromLatin1(caso.total))));
        // The pages are searched as one list, so a size of 1 shows that the revenue part is not
        // printed again after the page break.
        EXPECT_EQ(resumo.filter(QStringLiteral("\"Total das Receitas\"")).size(), 1);
        EXPECT_EQ(resumo.filter(QStringLiteral("\"R01\"")).size(), 1);
        // Nothing below the page's last line.
        for (const QString &item : resumo) {
            // An item reads as kind, x, y and text: "texto 10.00 248.00 ..." gives "248.00" at
            // index 2. `startsWith` also takes in the "texto-direita" items.
            const QStringList partes = item.split(u' ');
            // Texts with "Data Emissão" or "Processado" are left out of the limit of 260 checked
            // below.
            if (partes.size() > 2 && partes.at(0).startsWith(QStringLiteral("texto"))
                && !item.contains(QStringLiteral("Data Emissão")) && !item.contains(QStringLiteral("Processado"))) {
                EXPECT_LE(partes.at(2).toDouble(), 260.0) << item.toStdString();
            }
        }
    }
}

TEST_P(ListagemDiarioTest, TheFiltersNarrowTheEntries)
{
    // Inserted out of the expected order, so a listing that merely followed the order of insertion
    // would fail.
    movimento(QStringLiteral("R01"), QStringLiteral("R"), "1", QStringLiteral("2025-02-28"));
    movimento(QStringLiteral("D02"), QStringLiteral("D"), "2", QStringLiteral("2025-03-01"));
    movimento(QStringLiteral("D01"), QStringLiteral("D"), "3", QStringLiteral("2025-03-15"), QStringLiteral("00007"));
    movimento(QStringLiteral("d01"), QStringLiteral("D"), "4", QStringLiteral("2025-03-16"));
    movimento(QStringLiteral("D01"), QStringLiteral("D"), "5", QStringLiteral("2025-03-10"));
    struct Caso
    {
        const char *nome;
        Filtros filtros;
        QStringList esperados;
    };
    // Expenses come before revenue although R01 has the oldest date. "d01" sorts with "D01", where
    // the date decides: the 10th, the 15th, the 16th. D02 follows in spite of its earlier date.
    const QStringList todos{"D D01 2025-03-10 00012", "D D01 2025-03-15 00007", "D d01 2025-03-16 00012",
                            "D D02 2025-03-01 00012", "R R01 2025-02-28 00012"};
    const Caso casos[] = {
        {"no filter: expenses first, then by type (any case), date", {}, todos},
        {"blank boxes", {QStringLiteral(" "), QStringLiteral("  "), QStringLiteral(" "), QStringLiteral(" ")}, todos},
        {"both bounds are inclusive", kMarco,
         {"D D01 2025-03-10 00012", "D D01 2025-03-15 00007", "D D02 2025-03-01 00012"}},
        {"start date only", {QString(), QString(), QStringLiteral("15-03-2025"), QString()},
         {"D D01 2025-03-15 00007", "D d01 2025-03-16 00012"}},
        {"end date only", {QString(), QString(), QString(), QStringLiteral("28-02-2025")},
         {"R R01 2025-02-28 00012"}},
        {"one ship", {QStringLiteral("00007"), QString(), QString(), QString()}, {"D D01 2025-03-15 00007"}},
        {"one type, any case", {QString(), QStringLiteral("D01"), QString(), QString()},
         {"D D01 2025-03-10 00012", "D D01 2025-03-15 00007", "D d01 2025-03-16 00012"}},
        {"ship, type and period", {QStringLiteral("00012"), QStringLiteral("D01"), QStringLiteral("01-03-2025"),
                                   QStringLiteral("15-03-2025")},
         {"D D01 2025-03-10 00012"}},
        {"a type without entries", {QString(), QStringLiteral("Z9"), QString(), QString()}, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(lidos(caso.filtros), caso.esperados);
    }
    // Hostile text in the code boxes finds nothing and changes nothing.
    for (const QString &texto : hostileTexts()) {
        SCOPED_TRACE(texto.toStdString());
        // Ship and type are tried one at a time. Filters set together all have to match, so a box
        // that let the text through would be hidden by the other one finding nothing.
        EXPECT_EQ(lidos({texto.left(50), QString(), QString(), QString()}), QStringList());
        EXPECT_EQ(lidos({QString(), texto.left(50), QString(), QString()}), QStringList());
    }
    // The full list comes back unchanged after the texts above.
    EXPECT_EQ(lidos({}), todos);
}

TEST_P(ListagemDiarioTest, AnUnreadableLedgerGivesNothing)
{
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorMovNavios")));
    // Nothing narrows the read, so the missing ledger is what makes it fail. The result has no
    // value, while a period without entries gives an empty list.
    EXPECT_FALSE(ListagemDiario::Movimentos(*Orbo::connPrincipal(), {}).has_value());
    // Not opened at all, so the read fails before any table is involved, and it has to be reported
    // in the same way.
    Connection fechada;
    EXPECT_FALSE(ListagemDiario::Movimentos(fechada, {}).has_value());
}

WK_DB_ENGINES(ListagemDiarioTest);

} // namespace
} // namespace wk
