/*
 * Checks the listing of the items and movement-types tables at two levels: the rows read in the
 * chosen order, and the pages printed from them. Both start at ListagemTabela::Linhas on the main
 * connection. One path joins each row into a line of text, the other hands the rows to Imprime on
 * a portrait document and compares the page text with a stored reference. Each test inserts its
 * own rows before it reads, and the cases that empty or drop a table come after those that need
 * it.
 */
#include "agency/ListagemTabela.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

#include "ListagemTestEnv.h"
#include "PaginasImpressas.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using Tabela = ListagemTabela::Tabela;
using Ordem = ListagemTabela::Ordem;

// A company's items and movement types listed on 15-03-2025.
class ListagemTabelaTest : public ListagemTestEnv
{
protected:
    void SetUp() override
    {
        ListagemTestEnv::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked about here before the company is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The company's own movement types aside: each test lists its own.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorTipos")));
    }

    void item(const QString &codigo, const QString &descricao)
    {
        executa(QStringLiteral("INSERT INTO NavlorItems (Codigo, Descricao) VALUES (?, ?)"), {codigo, descricao});
    }
    void tipo(const QString &codigo, const QString &descricao, const QString &afecta, const QString &caixa)
    {
        executa(QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta, AfectaCaixa) VALUES (?, ?, ?, ?)"),
                {codigo, descricao, afecta, caixa});
    }

    QStringList imprime(Tabela tabela, Ordem ordem, const QString &titulo)
    {
        const auto linhas = ListagemTabela::Linhas(*Orbo::connPrincipal(), tabela, ordem);
        EXPECT_TRUE(linhas.has_value());
        return imprimeEmRetrato([&](cPrinter &printer) {
            // When the read failed, the EXPECT above has already marked the test as failed;
            // value_or then prints no rows instead of reaching into an empty optional.
            ListagemTabela(printer, titulo, tabela, ordem).Imprime(linhas.value_or(QList<QStringList>()));
        });
    }

    QStringList lidas(Tabela tabela, Ordem ordem)
    {
        return lidosComo(ListagemTabela::Linhas(*Orbo::connPrincipal(), tabela, ordem),
                         [](const QStringList &linha) { return linha.join(u'|'); });
    }
};

TEST_P(ListagemTabelaTest, PagesMatchTheirReferences)
{
    // One item: the header, its line on 34, the footer; a description of 50
    // characters printed whole.
    item(QStringLiteral("A01"), QStringLiteral("Taxas de pilotagem, reboque e amarração no porto X"));
    test::comparaComReferencia(
        imprime(Tabela::Itens, Ordem::Numerica, QStringLiteral("Listagem de Conteúdos de Documentos (Itens)")),
        QStringLiteral("Tabelas_UmItem.txt"));

    // 58 movement types by description: 57 lines (34 to 258) on the first
    // page, the 58th on 34 of the second; the effects printed as stored.
    for (int i = 1; i <= 58; ++i)
        tipo(QStringLiteral("%1").arg(59 - i, 3, 10, QLatin1Char('0')),
             (i % 2 ? QStringLiteral("tipo %1") : QStringLiteral("TIPO %1")).arg(i, 2, 10, QLatin1Char('0')),
             i % 3 ? QStringLiteral("D") : QStringLiteral("R"),
             i % 3 == 0 ? QStringLiteral("R+") : i % 3 == 1 ? QStringLiteral("NA") : QStringLiteral("P+"));
    // Codes run down while descriptions run up: i = 1 is code 058 with "tipo 01", i = 58 is code
    // 001 with "TIPO 58". Sorting by code would give the reverse, and a sort that heeds case would
    // split the odd rows from the even ones.
    test::comparaComReferencia(
        imprime(Tabela::TiposMovimento, Ordem::Alfabetica, QStringLiteral("Listagens de Tipos de Movimentos")),
        QStringLiteral("Tabelas_TiposDuasPaginas.txt"));
}

TEST_P(ListagemTabelaTest, TheOrderChosenSortsTheRows)
{
    // By code the items go A03, B02, C01; by description Alfa, beta, CARGA. A bytewise sort would
    // put CARGA before beta, because capitals come first, so the mixed case shows that case is set
    // aside.
    item(QStringLiteral("B02"), QStringLiteral("beta"));
    item(QStringLiteral("A03"), QStringLiteral("CARGA"));
    item(QStringLiteral("C01"), QStringLiteral("Alfa"));
    tipo(QStringLiteral("R01"), QStringLiteral("Fretes"), QStringLiteral("R"), QStringLiteral("R+"));
    tipo(QStringLiteral("D01"), QStringLiteral("taxas"), QStringLiteral("D"), QStringLiteral("NA"));
    struct Caso
    {
        const char *nome;
        Tabela tabela;
        Ordem ordem;
        QStringList esperadas;
    };
    const Caso casos[] = {
        {"items by code", Tabela::Itens, Ordem::Numerica, {"A03|CARGA", "B02|beta", "C01|Alfa"}},
        {"items by description, case aside", Tabela::Itens, Ordem::Alfabetica, {"C01|Alfa", "B02|beta", "A03|CARGA"}},
        {"types by code", Tabela::TiposMovimento, Ordem::Numerica, {"D01|taxas|D|NA", "R01|Fretes|R|R+"}},
        {"types by description", Tabela::TiposMovimento, Ordem::Alfabetica, {"R01|Fretes|R|R+", "D01|taxas|D|NA"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(lidas(caso.tabela, caso.ordem), caso.esperadas);
    }

    // An empty table has no rows; a table that cannot be read, nothing.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorItems")));
    // lidas turns a failed read into the one text "nada lido", so an empty list here means that
    // the read worked and found no rows.
    EXPECT_EQ(lidas(Tabela::Itens, Ordem::Numerica), QStringList());
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorTipos")));
    EXPECT_EQ(lidas(Tabela::TiposMovimento, Ordem::Numerica), QStringList{"nada lido"});
    // This connection is never opened, and the read has to answer with no value rather than with
    // an empty list.
    Connection fechada;
    EXPECT_FALSE(ListagemTabela::Linhas(fechada, Tabela::Itens, Ordem::Numerica).has_value());
}

WK_DB_ENGINES(ListagemTabelaTest);

} // namespace
} // namespace wk
