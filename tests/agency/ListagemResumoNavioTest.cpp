#include "agency/ListagemResumoNavio.h"
#include "data/Orbo.h"

#include "ListagemTestEnv.h"
#include "PaginasImpressas.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using Filtros = ListagemResumoNavio::Filtros;

// A company with ships and ledger entries; the summary printed on
// 15-03-2025 with 2 decimals.
class ListagemResumoNavioTest : public ListagemTestEnv
{
protected:
    void navio(const QString &codigo, const QString &nome, const char *tonelagem)
    {
        navioComMorada(codigo, nome, QStringLiteral("AVENIDA DO MAR E DAS COMUNIDADES MADEIRENSES, 4"), tonelagem);
    }

    void movimento(const QString &navio, const QString &data, const QString &afecta, const char *total,
                   const QString &observa = QStringLiteral("Taxas de porto"), const QString &tipo = QStringLiteral("DA"))
    {
        lancamento(navio, tipo, data.left(4), data, afecta, total, observa);
    }

    // The summary under `filtros` as page items, before the printer numbers
    // the pages.
    QStringList imprime(const Filtros &filtros)
    {
        const auto movimentos = ListagemResumoNavio::Movimentos(*Orbo::connPrincipal(), filtros);
        EXPECT_TRUE(movimentos.has_value());
        return imprimeEmRetrato([&](cPrinter &printer) {
            ListagemResumoNavio(printer, *Orbo::connPrincipal(), QStringLiteral("Resumo de Documentos por Navio"),
                                filtros)
                .Imprime(movimentos.value_or(QList<ListagemResumoNavio::Movimento>()));
        });
    }

    void apagaMovimentos() { ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovNavios"))); }
};

const Filtros kMarco{QString(), QStringLiteral("01-03-2025"), QStringLiteral("15-03-2025")};

TEST_P(ListagemResumoNavioTest, PagesMatchTheirReferences)
{
    // One ship: each amount as stored in one column, the effect code beside
    // it, the ship's net only on its total line; the name and address whole.
    navio(QStringLiteral("00012"), QStringLiteral("ATLÂNTIDA, CARGUEIRO DA LINHA LISBOA-FUNCHAL-AÇOR"),
          "1234.5");
    movimento(QStringLiteral("00012"), QStringLiteral("2025-03-01"), QStringLiteral("R"), "100");
    movimento(QStringLiteral("00012"), QStringLiteral("2025-03-02"), QStringLiteral("D"), "30");
    movimento(QStringLiteral("00012"), QStringLiteral("2025-03-03"), QStringLiteral("D"), "200");
    const QStringList umNavio = imprime(kMarco);
    for (const char *linha : {
             "texto 10.00 14.00 \"Resumo de Documentos por Navio de 01-03-2025 a 15-03-2025\" Times New Roman 12 "
             "negrito",
             "texto 54.00 56.00 \"Af\" Times New Roman 10 negrito",
             "texto-direita 189.00 56.00 \"Valor\" Times New Roman 10 negrito",
             "texto 10.00 50.00 \"Navio ...: [ 00012 ]\" Times New Roman 10",
             "texto 100.00 20.00 \"ATLÂNTIDA, CARGUEIRO DA LINHA LISBOA-FUNCHAL-AÇOR\" Times New Roman 10 "
             "negrito",
             "texto 100.00 40.00 \"Ton. 1234.5\" Times New Roman 10",
             "texto 54.00 69.00 \"D\" Times New Roman 10",
             "texto-direita 189.00 69.00 \"30.00\" Times New Roman 10",
             "texto-direita 169.00 78.00 \"Total do Navio...:\" Times New Roman 10 negrito",
             "texto-direita 189.00 78.00 \"-130.00\" Times New Roman 10 negrito",
         }) {
        EXPECT_TRUE(umNavio.contains(QString::fromUtf8(linha))) << linha;
    }
    EXPECT_TRUE(umNavio.filter(QStringLiteral("Saldo")).isEmpty());
    test::comparaComReferencia(umNavio, QStringLiteral("ResumoNavio_UmNavio.txt"));

    // Fifty entries of one ship: 49 on the first page, "Transporte" with the
    // net so far, the 50th under the repeated header and ship block.
    apagaMovimentos();
    for (int i = 1; i <= 50; ++i)
        movimento(QStringLiteral("00012"), QStringLiteral("2025-03-%1").arg(i % 15 + 1, 2, 10, QLatin1Char('0')),
                  i % 3 ? QStringLiteral("D") : QStringLiteral("R"), i % 3 ? "12.5" : "1500");
    test::comparaComReferencia(imprime(kMarco), QStringLiteral("ResumoNavio_DuasPaginas.txt"));

    // The page fills exactly as the ship changes: the old ship's carried
    // forward line, a page with its block and only its total on line 66, the
    // new ship on the page after it.
    apagaMovimentos();
    navio(QStringLiteral("00030"), QStringLiteral("Zarco"), "0");
    for (int i = 1; i <= 49; ++i)
        movimento(QStringLiteral("00012"), QStringLiteral("2025-03-05"), QStringLiteral("R"), "10");
    movimento(QStringLiteral("00030"), QStringLiteral("2025-03-06"), QStringLiteral("D"), "1234.5");
    test::comparaComReferencia(imprime(kMarco), QStringLiteral("ResumoNavio_MudancaNoFimDaPagina.txt"));

    // Several ships, each on its own pages with its net from 0: codes
    // differing only in case are one ship, a ship NavlorNavios lacks has no
    // block, the tonnage as plain number text, only "R" adds ("r", "D" and an
    // empty code subtract and show as stored), a negative amount keeps its
    // sign, a long note is cut at 100 mm; no start date, no lower bound and
    // an empty place in the title.
    apagaMovimentos();
    navio(QStringLiteral("AB001"), QStringLiteral("BALEEIRO DO NORTE COM UM NOME MUITO COMPRIDO, TODO"),
          "512.125");
    movimento(QStringLiteral("AB001"), QStringLiteral("2024-12-31"), QStringLiteral("R"), "1234567.891");
    movimento(QStringLiteral("ab001"), QStringLiteral("2025-01-05"), QStringLiteral("r"), "10");
    movimento(QStringLiteral("AB001"), QStringLiteral("2025-01-06"), QStringLiteral("D"), "-5.25", QString(60, u'M'));
    movimento(QStringLiteral("00020"), QStringLiteral("2025-02-01"), QString(), "7");
    movimento(QStringLiteral("00030"), QStringLiteral("2025-03-15"), QStringLiteral("R"), "99.99");
    movimento(QStringLiteral("00030"), QStringLiteral("2025-03-16"), QStringLiteral("R"), "1");
    test::comparaComReferencia(imprime({QString(), QString(), QStringLiteral("15-03-2025")}),
                               QStringLiteral("ResumoNavio_VariosNavios.txt"));
}

WK_DB_ENGINES(ListagemResumoNavioTest);

} // namespace
} // namespace wk
