// The transaction types a new company starts with, and their listing in a
// drop-down box: bound conditions, the description column, and what leaves
// the box empty, on both engines.
#include "data/Orbo.h"
#include "exchange/TarvoComNet.h"
#include "support/CompanyTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace wk {
namespace {

// Checks the list of transaction types three ways: in the code, in a company's table and in a
// drop-down box. The fixture opens the main connection once the base has made the company. The
// tests change the table through company(), then call Tipos_Transaccoes_str, which gets no
// connection as an argument, and read the box back with entradas(). The last test closes the main
// connection to show that the filler depends on it.
class TarvoComNetTiposTest : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // A skip or fatal failure in the base's set-up ends only that function, so it is asked for
        // here before a connection is opened on a company that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
    }
    void TearDown() override
    {
        // The main connection is shared state: it is let go before the base takes its company
        // down, so no later test finds it open.
        Orbo::connPrincipal().reset();
        CompanyTestEnv::TearDown();
    }

    static QStringList entradas(const QComboBox &caixa)
    {
        QStringList lista;
        for (int i = 0; i < caixa.count(); ++i)
            lista << caixa.itemText(i);
        return lista;
    }
};

TEST_P(TarvoComNetTiposTest, ANewCompanyHasTheThirtyNineTypesAndTheBoxListsThemInCodeOrder)
{
    QStringList esperadas;
    QStringList linhas;
    for (const TarvoComNet::TipoTransaccao &tipo : TarvoComNet::TiposTransaccao()) {
        const QString descricao = QString::fromUtf8(tipo.descricao);
        esperadas << QString::fromLatin1(tipo.codigo) + QStringLiteral(" - ") + descricao;
        // Both description columns start out equal, so the text comes twice: code 1000 gives
        // "1000|Mensagem|Mensagem".
        linhas << QString::fromLatin1(tipo.codigo) + u'|' + descricao + u'|' + descricao;
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, DescricaoEnvia, DescricaoRecebe FROM TarvoComNet_TiposTransaccoes "
                                  "ORDER BY Codigo")),
              linhas);

    QComboBox caixa;
    caixa.addItem(QStringLiteral("antiga"));
    TarvoComNet::Tipos_Transaccoes_str(caixa);
    EXPECT_EQ(entradas(caixa), esperadas);
    // findData searches the data stored with each entry, not its text, so the filler has to keep
    // the bare code there. It gives -1 when nothing matches.
    const int i0002 = caixa.findData(QStringLiteral("0002"));
    ASSERT_GE(i0002, 0);
    EXPECT_EQ(caixa.itemText(i0002).left(7), QStringLiteral("0002 - "));
}

TEST_P(TarvoComNetTiposTest, ConditionsAreBoundAndOnlyTheTablesColumnsAreTaken)
{
    // Makes the two descriptions of 1000 differ; otherwise the case that asks for the receiver's
    // column would pass with the wrong one.
    ASSERT_TRUE(company().execute(
        QStringLiteral("UPDATE TarvoComNet_TiposTransaccoes SET DescricaoRecebe = ? WHERE Codigo = ?"),
        {QStringLiteral("Mensagem Recebida"), QStringLiteral("1000")}));

    QComboBox caixa;
    const struct
    {
        const char *nome;
        TarvoComNet::Condicoes condicoes;
        QString coluna;
        QStringList esperadas;
    } casos[] = {
        {"one code", {{QStringLiteral("Codigo"), QStringLiteral("1000")}}, QStringLiteral("DescricaoEnvia"),
         {QStringLiteral("1000 - Mensagem")}},
        {"the receiver's description, any case", {{QStringLiteral("codigo"), QStringLiteral("1000")}},
         QStringLiteral("descricaorecebe"), {QStringLiteral("1000 - Mensagem Recebida")}},
        {"two conditions", {{QStringLiteral("Codigo"), QStringLiteral("1000")}, {QStringLiteral("DescricaoEnvia"), QStringLiteral("Aviso")}},
         QStringLiteral("DescricaoEnvia"), {}},
        {"no such code", {{QStringLiteral("Codigo"), QStringLiteral("5011")}}, QStringLiteral("DescricaoEnvia"), {}},
        {"an injection as a value", {{QStringLiteral("Codigo"), QStringLiteral("' OR 1=1 --")}},
         QStringLiteral("DescricaoEnvia"), {}},
        {"an undeclared condition column", {{QStringLiteral("1=1 OR Codigo"), QStringLiteral("1000")}},
         QStringLiteral("DescricaoEnvia"), {}},
        {"an undeclared description column", {}, QStringLiteral("Codigo FROM Utilizador --"), {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // An old entry goes in before each call, so an expected empty list also proves that the
        // box was cleared.
        caixa.addItem(QStringLiteral("antiga"));
        TarvoComNet::Tipos_Transaccoes_str(caixa, caso.condicoes, caso.coluna);
        EXPECT_EQ(entradas(caixa), caso.esperadas);
    }
    for (const QString &texto : hostileTexts()) {
        TarvoComNet::Tipos_Transaccoes_str(caixa, {{QStringLiteral("DescricaoEnvia"), texto}});
        EXPECT_EQ(caixa.count(), 0) << texto.left(20).toStdString();
    }
    // All 39 rows are still there, so no text given as a value changed the table.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TarvoComNet_TiposTransaccoes")), QStringList{"39"});
}

TEST_P(TarvoComNetTiposTest, AnEmptyTableOrAClosedConnectionLeavesTheBoxEmpty)
{
    QComboBox caixa;
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM TarvoComNet_TiposTransaccoes WHERE Codigo <> ?"),
                                  {QStringLiteral("4900")}));
    TarvoComNet::Tipos_Transaccoes_str(caixa);
    EXPECT_EQ(entradas(caixa), QStringList{QStringLiteral("4900 - Texto Livre")});

    // The box still holds the 4900 entry from the call above, so a count of zero needs the filler
    // to clear it even when no row is read.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM TarvoComNet_TiposTransaccoes")));
    TarvoComNet::Tipos_Transaccoes_str(caixa);
    EXPECT_EQ(caixa.count(), 0);

    caixa.addItem(QStringLiteral("antiga"));
    Orbo::connPrincipal().reset();
    TarvoComNet::Tipos_Transaccoes_str(caixa);
    EXPECT_EQ(caixa.count(), 0);
}

WK_DB_ENGINES(TarvoComNetTiposTest);

} // namespace
} // namespace wk
