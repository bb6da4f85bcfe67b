/*
 * Checks the yearly listing of revenue by ship, once as the data read and once as the printed
 * pages. ListagemVolumeNegocios::Navios reads the ships under a filter of ship, year and order.
 * From there lidos writes each ship as a short line for comparison, while imprime passes the ships
 * to the printer and the pages are held against references. The ship and ledger rows have to be
 * inserted before either is called. The last test drops the ledger and then the ships to tell
 * apart what each missing table does to the read.
 */
#include "agency/ListagemVolumeNegocios.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "support/HostileInputs.h"

#include "ListagemTestEnv.h"
#include "PaginasImpressas.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using Filtros = ListagemVolumeNegocios::Filtros;
using Ordem = ListagemVolumeNegocios::Ordem;

// A company with ships and ledger entries; the business volume printed on
// 15-03-2025 with 2 decimals.
class ListagemVolumeNegociosTest : public ListagemTestEnv
{
protected:
    // An entry of `ano` dated `data` ("yyyy-mm-dd").
    void movimento(const QString &navio, const QString &ano, const QString &data, const QString &afecta,
                   const char *total)
    {
        // The entries share one type and one text, so a test varies just what decides the listing:
        // ship, year, date, effect and amount.
        lancamento(navio, QStringLiteral("DA"), ano, data, afecta, total, QStringLiteral("Taxas"));
    }

    // The listing under `filtros` as page items, before the printer numbers
    // the pages.
    QStringList imprime(const Filtros &filtros)
    {
        const auto navios = ListagemVolumeNegocios::Navios(*Orbo::connPrincipal(), filtros);
        EXPECT_TRUE(navios.has_value());
        // The order is given twice, to the read that sorts the ships and to the listing that
        // prints them; taking both from the same filter keeps them in step.
        return imprimeEmRetrato([&](cPrinter &printer) {
            ListagemVolumeNegocios(printer, QStringLiteral("Volume de Negócios Anual por Navio"), filtros.ordem)
                .Imprime(navios.value_or(QList<ListagemVolumeNegocios::Navio>()));
        });
    }

    // The ships read: code, "*" when it has entries in the year, and its
    // months with revenue.
    QStringList lidos(const Filtros &filtros)
    {
        return lidosComo(ListagemVolumeNegocios::Navios(*Orbo::connPrincipal(), filtros),
                         [](const ListagemVolumeNegocios::Navio &n) {
                             // Revenue of 1260 in January gives "00001 * 1:1260". The star comes
                             // from TemMovimentos and not from the amounts, so a ship with nothing
                             // but expenses would read as its code and the star alone. Receitas
                             // counts months from 0, hence the m + 1.
                             QString linha = n.Codigo + (n.TemMovimentos ? QStringLiteral(" *") : QString());
                             for (int m = 0; m < 12; ++m)
                                 if (n.Receitas[m] != Money())
                                     linha += QStringLiteral(" %1:%2").arg(m + 1).arg(n.Receitas[m].toString());
                             return linha;
                         });
    }

    long entradas() { return company().scalar(QStringLiteral("SELECT COUNT(*) FROM NavlorMovNavios")).toLongLong(); }
};

TEST_P(ListagemVolumeNegociosTest, PagesMatchTheirReferences)
{
    // The first ship in the order has no entries: the next one with entries
    // opens the first page. A ship with entries only in 2024 gets no page;
    // one with only expenses gets twelve months of 0; amounts of thousands
    // are grouped; a long name is cut.
    navio(QStringLiteral("00000"), QStringLiteral("Sem Movimentos"));
    navio(QStringLiteral("00001"), QStringLiteral("Atlântida"));
    navio(QStringLiteral("00002"), QStringLiteral("Do Ano Passado"));
    navio(QStringLiteral("00003"), QStringLiteral("BALEEIRO DO NORTE COM UM NOME MUITO MAS MESMO MUITO COMPRIDO"));
    navio(QStringLiteral("00004"), QStringLiteral("Zarco"));
    // For ship 00001, the 100 in January and the 50 in March are revenue, while the 70 in February
    // is an expense.
    movimento(QStringLiteral("00001"), QStringLiteral("2025"), QStringLiteral("2025-01-10"), QStringLiteral("R"), "100");
    movimento(QStringLiteral("00001"), QStringLiteral("2025"), QStringLiteral("2025-03-05"), QStringLiteral("R"), "50");
    movimento(QStringLiteral("00001"), QStringLiteral("2025"), QStringLiteral("2025-02-20"), QStringLiteral("D"), "70");
    // Dated January 2025 but carrying the year 2024: the January figure in the reference tells
    // whether the stored year or the date decides.
    movimento(QStringLiteral("00001"), QStringLiteral("2024"), QStringLiteral("2025-01-11"), QStringLiteral("R"), "999");
    movimento(QStringLiteral("00002"), QStringLiteral("2024"), QStringLiteral("2024-06-01"), QStringLiteral("R"), "5");
    movimento(QStringLiteral("00003"), QStringLiteral("2025"), QStringLiteral("2025-04-01"), QStringLiteral("D"), "300");
    // June gets 1500.25 + 2500 = 4000.25 from two entries inserted out of date order, and the
    // December entry falls on the last day of the year.
    movimento(QStringLiteral("00004"), QStringLiteral("2025"), QStringLiteral("2025-06-30"), QStringLiteral("R"), "1500.25");
    movimento(QStringLiteral("00004"), QStringLiteral("2025"), QStringLiteral("2025-06-01"), QStringLiteral("R"), "2500");
    movimento(QStringLiteral("00004"), QStringLiteral("2025"), QStringLiteral("2025-12-31"), QStringLiteral("R"), "1234567.5");
    test::comparaComReferencia(imprime({QString(), QStringLiteral("2025"), Ordem::Numerica}),
                               QStringLiteral("VolumeNegocios_TresNavios.txt"));

    // A year no entry carries: the header and the footer alone.
    test::comparaComReferencia(imprime({QString(), QStringLiteral("1999"), Ordem::Alfabetica}),
                               QStringLiteral("VolumeNegocios_AnoSemMovimentos.txt"));
}

TEST_P(ListagemVolumeNegociosTest, TheShipAndTheYearChooseWhatIsListed)
{
    // By code the names go Zarco, atlântida, Baleeiro; by name they go atlântida, Baleeiro, Zarco.
    // The small "a" would come last if capitals were sorted first.
    navio(QStringLiteral("00001"), QStringLiteral("Zarco"));
    navio(QStringLiteral("00002"), QStringLiteral("atlântida"));
    navio(QStringLiteral("00003"), QStringLiteral("Baleeiro"));
    // January adds up to 10 + 1250 = 1260, and the 40 in November is an expense, so no month 11
    // appears in the expected line.
    movimento(QStringLiteral("00001"), QStringLiteral("2025"), QStringLiteral("2025-01-10"), QStringLiteral("R"), "10");
    movimento(QStringLiteral("00001"), QStringLiteral("2025"), QStringLiteral("2025-01-20"), QStringLiteral("R"), "1250");
    movimento(QStringLiteral("00001"), QStringLiteral("2025"), QStringLiteral("2025-11-02"), QStringLiteral("D"), "40");
    movimento(QStringLiteral("00002"), QStringLiteral("2024"), QStringLiteral("2024-12-31"), QStringLiteral("R"), "7");
    // The effect is a small "r" here and still counts as revenue, which gives "2:3".
    movimento(QStringLiteral("00002"), QStringLiteral("2025"), QStringLiteral("2025-02-01"), QStringLiteral("r"), "3");
    struct Caso
    {
        const char *nome;
        Filtros filtros;
        QStringList esperados;
    };
    // A ship filter of spaces alone lists every ship, just as an empty one does, yet " 00002"
    // finds none: a filled code is compared with its spaces. The year is not trimmed either, so "
    // 2025" matches no entry. It filters the entries and not the ships, which is why the ships
    // still come back, without a star.
    const Caso casos[] = {
        {"every ship by code", {QString(), QStringLiteral("2025"), Ordem::Numerica},
         {"00001 * 1:1260", "00002 * 2:3", "00003"}},
        {"every ship by name, case aside", {QStringLiteral("  "), QStringLiteral("2025"), Ordem::Alfabetica},
         {"00002 * 2:3", "00003", "00001 * 1:1260"}},
        {"another year", {QString(), QStringLiteral("2024"), Ordem::Numerica}, {"00001", "00002 * 12:7", "00003"}},
        {"one ship", {QStringLiteral("00002"), QStringLiteral("2025"), Ordem::Numerica}, {"00002 * 2:3"}},
        {"a ship code is compared whole", {QStringLiteral(" 00002"), QStringLiteral("2025"), Ordem::Numerica}, {}},
        {"a ship the table lacks", {QStringLiteral("00099"), QStringLiteral("2025"), Ordem::Numerica}, {}},
        {"an empty year", {QString(), QString(), Ordem::Numerica}, {"00001", "00002", "00003"}},
        {"the year as typed", {QString(), QStringLiteral(" 2025"), Ordem::Numerica}, {"00001", "00002", "00003"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(lidos(caso.filtros), caso.esperados);
    }

    // Hostile text in the ship box or the year lists nothing and changes
    // nothing.
    const long antes = entradas();
    for (const QString &texto : hostileTexts() + QStringList{QStringLiteral("'; drop table NavlorMovNavios; --")}) {
        SCOPED_TRACE(texto.toStdString());
        // As a ship code the text must match no ship, so the list is empty.
        EXPECT_EQ(lidos({texto.left(50), QStringLiteral("2025"), Ordem::Numerica}), QStringList());
        // As a year it matches no entry, so all three ships come back with neither star nor month.
        EXPECT_EQ(lidos({QString(), texto.left(50), Ordem::Numerica}), (QStringList{"00001", "00002", "00003"}));
    }
    // The five entries inserted above must all still be there.
    EXPECT_EQ(entradas(), antes);
}

TEST_P(ListagemVolumeNegociosTest, UnreadableTablesGiveNothingToList)
{
    navio(QStringLiteral("00001"), QStringLiteral("Zarco"));
    // The ledger goes first, while the ships can still be read; in the other order this state
    // could not be seen.
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorMovNavios")));
    // Ships whose entries cannot be read have none.
    EXPECT_EQ(lidos({QString(), QStringLiteral("2025"), Ordem::Numerica}), QStringList{"00001"});
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorNavios")));
    // The ships table decides whether there is a result at all: without it there is no value,
    // whereas a missing ledger only left the ship without entries.
    EXPECT_FALSE(ListagemVolumeNegocios::Navios(*Orbo::connPrincipal(), {}).has_value());
    Connection fechada;
    // A connection that was never opened gives no value either, so a caller can tell it from a
    // company without ships.
    EXPECT_FALSE(ListagemVolumeNegocios::Navios(fechada, {}).has_value());
}

WK_DB_ENGINES(ListagemVolumeNegociosTest);

} // namespace
} // namespace wk
