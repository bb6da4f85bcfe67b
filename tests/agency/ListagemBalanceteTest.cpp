/*
 * Checks the trial balance of ships in its two steps: `Navios` reads the ships with their sums
 * under a set of filters, and `Imprime` lays out what was read. The page tests run both steps and
 * compare the page items with reference files, while the filter test stops after the first step
 * and compares codes and sums as text. Both work on rows the tests insert through the fixture, and
 * the page test builds its second listing on the rows of the first, so the order of its inserts
 * matters.
 */
#include "agency/ListagemBalancete.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "support/HostileInputs.h"

#include "ListagemTestEnv.h"
#include "PaginasImpressas.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using Filtros = ListagemBalancete::Filtros;
using Ordem = ListagemBalancete::Ordem;

// A company with ships and ledger entries; the trial balance printed on
// 15-03-2025 with 2 decimals.
class ListagemBalanceteTest : public ListagemTestEnv
{
protected:
    // `data` has to be in yyyy-MM-dd form, since its first four characters are passed on as the
    // year. The filters take their dates as dd-MM-yyyy.
    void movimento(const QString &navio, const QString &data, const QString &afecta, const char *total)
    {
        lancamento(navio, QStringLiteral("DA"), data.left(4), data, afecta, total, QStringLiteral("Taxas"));
    }

    // The trial balance under `filtros` as page items, before the printer
    // numbers the pages.
    QStringList imprime(const Filtros &filtros)
    {
        // The result is an optional: no value means the read failed, an empty list means no ship
        // matched. After a failed read the EXPECT below reports it, and `value_or` lets the
        // printing go on with an empty list instead of throwing.
        const auto navios = ListagemBalancete::Navios(*Orbo::connPrincipal(), filtros);
        EXPECT_TRUE(navios.has_value());
        return imprimeEmRetrato([&](cPrinter &printer) {
            ListagemBalancete(printer, QStringLiteral("Balancete de Navios"), filtros)
                .Imprime(navios.value_or(QList<ListagemBalancete::Navio>()));
        });
    }

    // The ships read under `filtros`: code and the four sums.
    QStringList lidos(const Filtros &filtros)
    {
        return lidosComo(ListagemBalancete::Navios(*Orbo::connPrincipal(), filtros),
                         [](const ListagemBalancete::Navio &n) {
                             // Period revenue, period expense, accumulated revenue, accumulated
                             // expense. "00001 2 4 3 4" thus reads 2 and 4 in the period, 3 and 4
                             // accumulated.
                             return QStringList{n.Codigo, n.ReceitaPeriodo.toString(), n.DespesaPeriodo.toString(),
                                                n.ReceitaAcumulada.toString(), n.DespesaAcumulada.toString()}
                                 .join(u' ');
                         });
    }
};

const QString kInicio = QStringLiteral("01-03-2025");
const QString kFim = QStringLiteral("15-03-2025");

TEST_P(ListagemBalanceteTest, PagesMatchTheirReferences)
{
    // The period's and the accumulated sums, a ship without entries, an
    // entry of neither effect counting nowhere, the grand total.
    navio(QStringLiteral("00001"), QStringLiteral("Atlântida"));
    navio(QStringLiteral("00002"), QStringLiteral("Zarco"));
    // For ship 00001 the period holds revenue 300 and expense 100. Accumulated, the earlier
    // entries join in: 500 + 300 = 800 revenue and 200 + 100 = 300 expense. The 777 of effect "X"
    // and the 999 dated one day after the end are in neither.
    movimento(QStringLiteral("00001"), QStringLiteral("2024-12-20"), QStringLiteral("R"), "500");
    movimento(QStringLiteral("00001"), QStringLiteral("2025-02-10"), QStringLiteral("D"), "200");
    movimento(QStringLiteral("00001"), QStringLiteral("2025-03-01"), QStringLiteral("R"), "300");
    movimento(QStringLiteral("00001"), QStringLiteral("2025-03-05"), QStringLiteral("X"), "777");
    movimento(QStringLiteral("00001"), QStringLiteral("2025-03-15"), QStringLiteral("D"), "100");
    movimento(QStringLiteral("00001"), QStringLiteral("2025-03-16"), QStringLiteral("R"), "999");
    test::comparaComReferencia(imprime({QString(), kInicio, kFim, Ordem::Numerica}),
                               QStringLiteral("Balancete_Periodo.txt"));

    // By name, case-blind; a name past 68 mm cut with "..."; a negative
    // balance lowering the total; amounts of thousands; no end date, no
    // upper bound, and an empty place in the title.
    navio(QStringLiteral("00003"), QStringLiteral("baleeiro do norte com um nome muito comprido demais"));
    navio(QStringLiteral("00004"), QStringLiteral("Cachalote"));
    // Before the start date, so it counts in the accumulated sums only, while the 4321 below
    // counts in both. The accumulated balance is 1234.5 - 4321 = -3086.5. Without an end date the
    // 999 of ship 00001 now counts as well, giving it 300 + 999 = 1299 revenue in the period.
    movimento(QStringLiteral("00004"), QStringLiteral("2025-01-31"), QStringLiteral("R"), "1234.5");
    movimento(QStringLiteral("00004"), QStringLiteral("2025-03-20"), QStringLiteral("D"), "4321");
    test::comparaComReferencia(imprime({QString(), kInicio, QString(), Ordem::Alfabetica}),
                               QStringLiteral("Balancete_Alfabetica.txt"));

    // Sixty ships: 57 lines on the first page (35 to 259), the other three
    // under the repeated header and the total 4 mm below the last.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorNavios")));
    // The entries go too: the new ships reuse the codes 00001 and 00004, and the old amounts would
    // show up under them.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovNavios")));
    // The code is padded to five digits, so numeric order is also the order of `i`. At 4 mm a
    // line, y 35 to 259 holds (259 - 35) / 4 + 1 = 57 ships, which leaves 58 to 60 for the second
    // page.
    for (int i = 1; i <= 60; ++i)
        navio(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Navio %1").arg(i));
    // The only amount belongs to the last ship, so it and the grand total fall on the second page.
    movimento(QStringLiteral("00060"), QStringLiteral("2025-03-10"), QStringLiteral("R"), "2500");
    test::comparaComReferencia(imprime({QString(), kInicio, kFim, Ordem::Numerica}),
                               QStringLiteral("Balancete_DuasPaginas.txt"));
}

TEST_P(ListagemBalanceteTest, TheFiltersBoundThePeriodAndTheShips)
{
    navio(QStringLiteral("00001"), QStringLiteral("Atlântida"));
    navio(QStringLiteral("AB002"), QStringLiteral("Baleia"));
    // The amounts are powers of two, so a sum tells which entries are in it: an expense of 12 can
    // only be 4 + 8. The entries lie just before, on and just after the bounds that the cases use.
    movimento(QStringLiteral("00001"), QStringLiteral("2024-02-29"), QStringLiteral("R"), "1");
    movimento(QStringLiteral("00001"), QStringLiteral("2025-03-01"), QStringLiteral("R"), "2");
    movimento(QStringLiteral("00001"), QStringLiteral("2025-03-15"), QStringLiteral("D"), "4");
    movimento(QStringLiteral("00001"), QStringLiteral("2025-03-16"), QStringLiteral("D"), "8");
    movimento(QStringLiteral("AB002"), QStringLiteral("2025-02-28"), QStringLiteral("D"), "16");
    struct Caso
    {
        const char *nome;
        // The fields are ship, start date, end date and order. The cases leave out the order,
        // which does not matter to the sums.
        Filtros filtros;
        QStringList esperados;
    };
    // Ships without a matching entry are still listed, with zeros. Only the ship filter shortens
    // the list; the dates change nothing but the sums. The end date bounds both pairs of columns,
    // the start date only the period's.
    const Caso casos[] = {
        {"both days of the period count in both columns",
         {QString(), kInicio, kFim},
         {"00001 2 4 3 4", "AB002 0 0 0 16"}},
        {"no start date: the period is everything up to the end",
         {QString(), QString(), kFim},
         {"00001 3 4 3 4", "AB002 0 16 0 16"}},
        {"no end date: no upper bound",
         {QString(), kInicio, QString()},
         {"00001 2 12 3 12", "AB002 0 0 0 16"}},
        {"blank boxes: every ship, no bounds",
         {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")},
         {"00001 3 12 3 12", "AB002 0 16 0 16"}},
        {"a start after the end: nothing in the period",
         {QString(), QStringLiteral("16-03-2025"), kFim},
         {"00001 0 0 3 4", "AB002 0 0 0 16"}},
        {"an end before every entry", {QString(), QString(), QStringLiteral("28-02-2024")},
         {"00001 0 0 0 0", "AB002 0 0 0 0"}},
        {"one ship", {QStringLiteral("AB002"), kInicio, kFim}, {"AB002 0 0 0 16"}},
        {"its code in other letters", {QStringLiteral("ab002"), kInicio, kFim}, {"AB002 0 0 0 16"}},
        {"a code no ship has", {QStringLiteral("00009"), kInicio, kFim}, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(lidos(caso.filtros), caso.esperados);
    }
    // Hostile text in every box lists nothing and changes nothing.
    for (const QString &texto : hostileTexts()) {
        SCOPED_TRACE(texto.toStdString());
        // With the text in the ship box no code matches, so the list has to be empty.
        EXPECT_EQ(lidos({texto.left(50), texto.left(50), texto.left(50)}), QStringList());
        // With the ship box empty, ships may be listed whatever the dates hold, so the check is
        // only that the result is not the single entry "nada lido".
        EXPECT_NE(lidos({QString(), texto.left(50), texto.left(50)}), QStringList{QStringLiteral("nada lido")});
    }
    // The five entries and two ships inserted at the top of the test are still there.
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM NavlorMovNavios")).toInt(), 5);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM NavlorNavios")).toInt(), 2);
}

TEST_P(ListagemBalanceteTest, UnreadableTablesGiveNothing)
{
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorMovNavios")));
    // Empty filters, so the missing table is the only reason for the read to fail. It must give no
    // value, not an empty list that would pass for a company without ships.
    EXPECT_FALSE(ListagemBalancete::Navios(*Orbo::connPrincipal(), {}).has_value());
    // Default-constructed and not opened, unlike the case above, where the connection works and
    // the table is gone.
    Connection fechada;
    EXPECT_FALSE(ListagemBalancete::Navios(fechada, {}).has_value());
}

WK_DB_ENGINES(ListagemBalanceteTest);

} // namespace
} // namespace wk
