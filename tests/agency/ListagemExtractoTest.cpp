/*
 * Checks the account statement per ship from the ledger to the page items, along with the entry
 * filters, reads that fail and the text of amounts. The fixture stores ships and entries, reads
 * the entries back with Movimentos and gives Imprime that list, while the constructor gets the
 * same filters. Stored rows last through a test, so a scenario that needs an empty ledger deletes
 * the earlier entries first. The last test formats amounts directly and does not use the fixture.
 */
#include "agency/ListagemExtracto.h"
#include "common/EDiv.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "support/HostileInputs.h"

#include "ListagemTestEnv.h"
#include "PaginasImpressas.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using Filtros = ListagemExtracto::Filtros;

// A company with ships and ledger entries; the statement printed on
// 15-03-2025 with 2 decimals.
class ListagemExtractoTest : public ListagemTestEnv
{
protected:
    void navio(const QString &codigo, const QString &nome, const char *tonelagem)
    {
        navioComMorada(codigo, nome, QStringLiteral("Cais do Carvão, Armazém 4"), tonelagem);
    }

    void movimento(const QString &navio, const QString &data, const QString &afecta, const char *total,
                   const QString &observa = QStringLiteral("Taxas de porto"), const QString &tipo = QStringLiteral("DA"))
    {
        // Entry dates are written year first, so the first four characters give the year:
        // 2025-03-01 passes 2025.
        lancamento(navio, tipo, data.left(4), data, afecta, total, observa);
    }

    // The statement under `filtros` as page items, before the printer
    // numbers the pages.
    QStringList imprime(const Filtros &filtros)
    {
        const auto movimentos = ListagemExtracto::Movimentos(*Orbo::connPrincipal(), filtros);
        // EXPECT and not ASSERT, because gtest's ASSERT macros do not compile in a function that
        // returns a value. A failed read is recorded here, and value_or then prints an empty list.
        EXPECT_TRUE(movimentos.has_value());
        return imprimeEmRetrato([&](cPrinter &printer) {
            ListagemExtracto(printer, *Orbo::connPrincipal(), QStringLiteral("Extracto de Contas por Navio"), filtros)
                .Imprime(movimentos.value_or(QList<ListagemExtracto::Movimento>()));
        });
    }

    QStringList lidos(const Filtros &filtros)
    {
        return lidosComo(ListagemExtracto::Movimentos(*Orbo::connPrincipal(), filtros),
                         [](const ListagemExtracto::Movimento &m) {
                             return m.Navio + u' ' + m.Data + u' ' + m.Afecta + u' ' + m.Total.toString();
                         });
    }
};

const Filtros kMarco{QString(), QStringLiteral("01-03-2025"), QStringLiteral("15-03-2025")};

TEST_P(ListagemExtractoTest, PagesMatchTheirReferences)
{
    // One ship: the running balance, the total.
    navio(QStringLiteral("00012"), QStringLiteral("Atlântida"), "1234.5");
    movimento(QStringLiteral("00012"), QStringLiteral("2025-03-01"), QStringLiteral("R"), "100");
    // R adds and D subtracts, so the balance runs 100, 70, -130 and ends below zero.
    movimento(QStringLiteral("00012"), QStringLiteral("2025-03-02"), QStringLiteral("D"), "30");
    movimento(QStringLiteral("00012"), QStringLiteral("2025-03-03"), QStringLiteral("D"), "200");
    test::comparaComReferencia(imprime(kMarco), QStringLiteral("Extracto_UmNavio.txt"));

    // Fifty entries of one ship: 49 on the first page, "Transporte" and the
    // 50th under the repeated header and ship block.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovNavios")));
    // The remainder keeps the days between 01 and 15, inside kMarco: i = 14 gives the 15th and i =
    // 15 the 1st. Each third entry is revenue, 16 of 1500 against 34 of 12.5, for a balance of
    // 24000 - 425 = 23575.
    for (int i = 1; i <= 50; ++i)
        movimento(QStringLiteral("00012"), QStringLiteral("2025-03-%1").arg(i % 15 + 1, 2, 10, QLatin1Char('0')),
                  i % 3 ? QStringLiteral("D") : QStringLiteral("R"), i % 3 ? "12.5" : "1500");
    test::comparaComReferencia(imprime(kMarco), QStringLiteral("Extracto_DuasPaginas.txt"));

    // Several ships, each on its own pages with its balance from 0: codes
    // differing only in case are one ship, a ship NavlorNavios lacks has no
    // block, a tonnage of 0 prints "Ton. 0", only "R" is
    // revenue, a negative amount keeps its sign, a long description is cut;
    // no start date, no lower bound and an empty place in the title.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovNavios")));
    navio(QStringLiteral("AB001"), QStringLiteral("BALEEIRO DO NORTE COM UM NOME MUITO COMPRIDO"),
          "0");
    navio(QStringLiteral("00030"), QStringLiteral("Zarco"), "1500.25");
    movimento(QStringLiteral("AB001"), QStringLiteral("2024-12-31"), QStringLiteral("R"), "1234567.891");
    // The lower-case ship code joins AB001, but the lower-case r is not revenue, so this 10 lowers
    // the balance.
    movimento(QStringLiteral("ab001"), QStringLiteral("2025-01-05"), QStringLiteral("r"), "10");
    movimento(QStringLiteral("AB001"), QStringLiteral("2025-01-06"), QStringLiteral("D"), "-5.25",
              QString(30, u'M'));
    movimento(QStringLiteral("00020"), QStringLiteral("2025-02-01"), QString(), "7");
    movimento(QStringLiteral("00030"), QStringLiteral("2025-03-15"), QStringLiteral("R"), "99.99");
    // One day past the end date, so it has to stay out: ship 00030 ends at 99.99 and not at
    // 100.99.
    movimento(QStringLiteral("00030"), QStringLiteral("2025-03-16"), QStringLiteral("R"), "1");
    test::comparaComReferencia(imprime({QString(), QString(), QStringLiteral("15-03-2025")}),
                               QStringLiteral("Extracto_VariosNavios.txt"));
}

TEST_P(ListagemExtractoTest, TheFiltersNarrowTheEntries)
{
    // Two entries lie on kMarco's bounds and two a day outside them, and the amounts 1 to 4 tell
    // them apart.
    movimento(QStringLiteral("00012"), QStringLiteral("2025-02-28"), QStringLiteral("R"), "1");
    movimento(QStringLiteral("00012"), QStringLiteral("2025-03-01"), QStringLiteral("D"), "2");
    movimento(QStringLiteral("00007"), QStringLiteral("2025-03-15"), QStringLiteral("R"), "3");
    movimento(QStringLiteral("00012"), QStringLiteral("2025-03-16"), QStringLiteral("R"), "4");
    struct Caso
    {
        const char *nome;
        Filtros filtros;
        QStringList esperados;
    };
    // Entries come back by ship first: 00007 leads although it is stored third.
    const QStringList todos{"00007 2025-03-15 R 3", "00012 2025-02-28 R 1", "00012 2025-03-01 D 2",
                            "00012 2025-03-16 R 4"};
    const Caso casos[] = {
        {"no filter", {}, todos},
        {"blank boxes", {QStringLiteral("  "), QStringLiteral(" "), QStringLiteral(" ")}, todos},
        {"both bounds are inclusive", kMarco, {"00007 2025-03-15 R 3", "00012 2025-03-01 D 2"}},
        {"start date only", {QString(), QStringLiteral("15-03-2025"), QString()},
         {"00007 2025-03-15 R 3", "00012 2025-03-16 R 4"}},
        {"end date only", {QString(), QString(), QStringLiteral("28-02-2025")}, {"00012 2025-02-28 R 1"}},
        {"one ship", {QStringLiteral("00012"), QStringLiteral("01-03-2025"), QString()},
         {"00012 2025-03-01 D 2", "00012 2025-03-16 R 4"}},
        {"a ship without entries", {QStringLiteral("00099"), QString(), QString()}, {}},
        {"a period without entries", {QString(), QStringLiteral("01-01-2026"), QString()}, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(lidos(caso.filtros), caso.esperados);
    }
    // Hostile text in the ship box finds nothing and changes nothing.
    for (const QString &texto : hostileTexts()) {
        SCOPED_TRACE(texto.toStdString());
        // The text fills the ship and the start date box alike, cut to 50 characters.
        EXPECT_EQ(lidos({texto.left(50), texto.left(50), QString()}), QStringList());
    }
    // An empty result inside the loop would also appear if a text had emptied the ledger, so the
    // four entries are read once more.
    EXPECT_EQ(lidos({}), todos);
}

TEST_P(ListagemExtractoTest, AnUnreadableLedgerGivesNothing)
{
    // A failed read gives an empty optional, which a caller can tell from the empty list of a
    // period without entries.
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorMovNavios")));
    EXPECT_FALSE(ListagemExtracto::Movimentos(*Orbo::connPrincipal(), {}).has_value());
    Connection fechada;
    EXPECT_FALSE(ListagemExtracto::Movimentos(fechada, {}).has_value());
}

WK_DB_ENGINES(ListagemExtractoTest);

// The listings' amounts: FDNum's text without its blanks, whole even past
// its 18-character field.
TEST(ListagemAgencia, AmountsArePrintedWhole)
{
    struct Caso
    {
        const char *valor;
        int decimais;
        const char *texto;
    };
    // 999999.995 carries through its nines to 1,000,000.00, and with 0 decimals the point stays at
    // the end. The last three texts have 19, 22 and 20 characters, so they outgrow the field.
    const Caso casos[] = {
        {"1234.5", 2, "1,234.50"},
        {"-1234.5", 2, "-1,234.50"},
        {"0", 2, "0.00"},
        {"-130", 2, "-130.00"},
        {"999999.995", 2, "1,000,000.00"},
        {"1234567.891", 0, "1,234,568."},
        {"-100000000000", 2, "-100,000,000,000.00"},
        {"123456789012345.5", 2, "123,456,789,012,345.50"},
        {"-12345678901.25", 4, "-12,345,678,901.2500"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.valor);
        const Money valor = Money::fromText(QString::fromLatin1(caso.valor));
        const QString texto = ListagemAgencia::Montante(valor, caso.decimais);
        EXPECT_EQ(texto.toStdString(), caso.texto);
        const QString campo = EDiv::FDNum(valor, int(caso.decimais), 1, 3, QStringLiteral(","), QStringLiteral("."));
        // Below 18 characters the field holds the whole amount and both texts must agree. From 18
        // on just a prefix is asked for, since the field cannot hold the 19 characters of
        // -100,000,000,000.00.
        if (texto.size() < 18)
            EXPECT_EQ(texto, campo.trimmed());
        else
            EXPECT_TRUE(texto.startsWith(campo.trimmed()));
    }
}

} // namespace
} // namespace wk
