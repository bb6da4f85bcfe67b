// The product-code equivalences on both engines: a file's code translated
// for a client, or known as a product of the table, or not at all; a new
// product registered once as its own equivalence when the configuration
// asks for it; a failing read reported in the error box.
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "exchange/TarvoComNet.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class TarvoComNetEquivalenciasTest : public RegistoTesteBase
{
protected:
    void SetUp() override
    {
        RegistoTesteBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ErrorReporter::install([this](long, QString &, QString &titulo, QString &opcao) {
            relatos << titulo + u'|' + opcao;
        });
    }
    void TearDown() override
    {
        ErrorReporter::install({});
        RegistoTesteBase::TearDown();
    }

    void equivalencia(const QString &cliente, const QString &ficheiro, const QString &produto)
    {
        executa(QStringLiteral("INSERT INTO TarvoComNetProdutosEquivalencias (Cliente, ProdutoFicheiro, Produto) "
                               "VALUES (?, ?, ?)"),
                {cliente, ficheiro, produto});
    }
    QStringList equivalencias()
    {
        return rows(QStringLiteral("SELECT Cliente, ProdutoFicheiro, Produto FROM TarvoComNetProdutosEquivalencias "
                                   "ORDER BY NumRegisto"));
    }

    QStringList relatos;
};

TEST_P(TarvoComNetEquivalenciasTest, AFileCodeBecomesTheClientsProductOrAProductTheTableKnows)
{
    equivalencia(QStringLiteral("CLI9"), QStringLiteral("X-100"), QString());
    equivalencia(QStringLiteral("CLI9"), QStringLiteral("X-100"), QStringLiteral("GASOLEO"));
    equivalencia(QStringLiteral("CLI9"), QStringLiteral("X-100"), QStringLiteral("GASOLINA"));
    equivalencia(QStringLiteral("CLI8"), QStringLiteral("Y-7"), QStringLiteral("OLEO"));
    const struct
    {
        QString cliente, ficheiro, produto;
    } casos[] = {
        {"CLI9", "X-100", "GASOLEO"}, // the first with a product, the empty one passed over
        {"CLI8", "X-100", ""},        // another client's code
        {"CLI9", "OLEO", "OLEO"},     // a product of the table, of any client
        {"CLI9", "Y-7", ""},
        {"CLI9", "NADA", ""},
        {"CLI9", "' OR ''='", ""},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(TarvoComNet::ProdutoFicheiro_to_ProdutoGestao_str(caso.cliente, caso.ficheiro), caso.produto)
            << caso.cliente.toStdString() << " " << caso.ficheiro.toStdString();
    EXPECT_TRUE(relatos.isEmpty());

    // A table the company lacks: the error box, nothing found.
    executa(QStringLiteral("DROP TABLE TarvoComNetProdutosEquivalencias"));
    EXPECT_EQ(TarvoComNet::ProdutoFicheiro_to_ProdutoGestao_str(QStringLiteral("CLI9"), QStringLiteral("X-100")),
              QString());
    EXPECT_EQ(relatos, QStringList{TarvoComNet::kTituloEquivalencia + u'|' + TarvoComNet::kOperacaoEquivalencia});
    EXPECT_EQ(relatos.first(), QStringLiteral("Passagem do Código do Ficheiro para Código da Gestão|Código do Ficheiro"));
}

TEST_P(TarvoComNetEquivalenciasTest, ANewProductIsRegisteredOnceWhenTheConfigurationAsks)
{
    // Switched off: nothing.
    for (const int valor : {0, 2}) {
        executa(QStringLiteral("UPDATE TarvoComNet_Config SET CriaEquivalenciaNovosProdutos = ?"), {valor});
        TarvoComNet::CriaProdutoEquivalencia(QStringLiteral("GASOLEO"));
    }
    EXPECT_TRUE(equivalencias().isEmpty());

    executa(QStringLiteral("UPDATE TarvoComNet_Config SET CriaEquivalenciaNovosProdutos = ?"), {1});
    TarvoComNet::CriaProdutoEquivalencia(QStringLiteral("GASOLEO"));
    TarvoComNet::CriaProdutoEquivalencia(QStringLiteral("GASOLEO"));
    // A product that is already another client's equivalence gets no row.
    equivalencia(QStringLiteral("CLI8"), QStringLiteral("Y-7"), QStringLiteral("OLEO"));
    TarvoComNet::CriaProdutoEquivalencia(QStringLiteral("OLEO"));
    EXPECT_EQ(equivalencias(), (QStringList{QStringLiteral("|GASOLEO|GASOLEO"), QStringLiteral("CLI8|Y-7|OLEO")}));
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());

    // Without a configuration row: nothing, and nothing said.
    executa(QStringLiteral("DELETE FROM TarvoComNet_Config"));
    TarvoComNet::CriaProdutoEquivalencia(QStringLiteral("GASOLINA"));
    EXPECT_EQ(equivalencias().size(), 2);
    EXPECT_TRUE(relatos.isEmpty());
}

WK_DB_ENGINES(TarvoComNetEquivalenciasTest);

} // namespace
} // namespace wk
