// The editors' save and deletion without a window, on both engines.
#include "EditorTestEnv.h"

#include "agency/TabelaEditorDados.h"
#include "common/EDiv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

const QString kCaption = QStringLiteral("Tabela de Navios");

class TabelaEditorDadosTest : public EditorTestEnv
{
protected:
    TabelaEditorDados navios{QStringLiteral("NavlorNavios"), kCaption};

    static QList<TabelaEditorDados::Campo> campos(const QString &morada, const QString &observa = QString())
    {
        return {{QStringLiteral("Morada"), morada},
                {QStringLiteral("CodPostal"), QStringLiteral("1000-001")},
                {QStringLiteral("Tonelagem"), QVariant::fromValue(*Money::parse(QStringLiteral("12.3456")))},
                {QStringLiteral("Observa"), observa}};
    }
    qint64 linhas(const QString &tabela)
    {
        return company().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toLongLong();
    }
};

TEST_P(TabelaEditorDadosTest, ASaveAddsTheCodeOnceThenRewritesItsRowWhateverTheMode)
{
    ASSERT_TRUE(navios.Grava(QStringLiteral("N"), QStringLiteral("00024"), QStringLiteral("Boa Esperança"),
                             campos(QStringLiteral("Doca 1"))));
    const QVariant primeiro =
        company().scalar(QStringLiteral("SELECT NumRegisto FROM NavlorNavios WHERE Codigo = '00024'"));
    // "N" again on the same code: the row is updated in place, never doubled.
    ASSERT_TRUE(navios.Grava(QStringLiteral("N"), QStringLiteral("00024"), QStringLiteral("Boa Esperança II"),
                             campos(QStringLiteral("Doca 2"))));
    EXPECT_EQ(linhas(QStringLiteral("NavlorNavios")), 1);

    Recordset rs;
    ASSERT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM NavlorNavios")));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.value(QStringLiteral("NumRegisto")), primeiro);
    EXPECT_EQ(rs.text(QStringLiteral("Descricao")), QStringLiteral("Boa Esperança II"));
    EXPECT_EQ(rs.text(QStringLiteral("Morada")), QStringLiteral("Doca 2"));
    EXPECT_EQ(rs.money(QStringLiteral("Tonelagem")), *Money::parse(QStringLiteral("12.3456")));
    EXPECT_EQ(rs.text(QStringLiteral("Utilizador")), QStringLiteral("01"));
    EXPECT_TRUE(rs.dateTime(QStringLiteral("DataSys")).isValid());
    // Columns the editor does not write keep their defaults.
    EXPECT_EQ(rs.text(QStringLiteral("Porto")), QString());
    rs.close();

    const QList<Entrada> log = registosLog();
    ASSERT_EQ(log.size(), 2);
    for (const Entrada &e : log) {
        EXPECT_EQ(e.modulo, QStringLiteral("TB"));
        EXPECT_EQ(e.accao, QStringLiteral("N"));
        EXPECT_EQ(e.produto, QStringLiteral("00024"));
        EXPECT_EQ(e.descricao, kCaption);
    }
    EXPECT_EQ(log[1].observa, QStringLiteral("Boa Esperança II"));
}

TEST_P(TabelaEditorDadosTest, AFailedSaveGivesItsCauseAndLogsNothing)
{
    struct Caso
    {
        const char *nome;
        QString tabela, coluna;
    };
    const QList<Caso> casos = {
        {"tabela inexistente", QStringLiteral("NavlorNaviosX"), QStringLiteral("Morada")},
        {"coluna inexistente", QStringLiteral("NavlorNavios"), QStringLiteral("MoradaX")},
        {"nome recusado", QStringLiteral("NavlorNavios"), QStringLiteral("Morada; DROP TABLE LogGeral")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TabelaEditorDados dados(caso.tabela, kCaption);
        EXPECT_FALSE(dados.Grava(QStringLiteral("N"), QStringLiteral("00001"), QStringLiteral("Onda"),
                                 {{caso.coluna, QStringLiteral("x")}}));
        EXPECT_TRUE(dados.ultimoErro().isError());
        EXPECT_FALSE(dados.ultimoErro().description().isEmpty());
    }
    EXPECT_EQ(linhas(QStringLiteral("NavlorNavios")), 0);
    EXPECT_TRUE(registosLog().isEmpty());
}

TEST_P(TabelaEditorDadosTest, ADeletionLogsFirstEvenWhenTheRowIsAlreadyGone)
{
    ASSERT_TRUE(navios.Grava(QStringLiteral("N"), QStringLiteral("00001"), QStringLiteral("Estrela"), campos({})));
    const qint64 num =
        company().scalar(QStringLiteral("SELECT NumRegisto FROM NavlorNavios WHERE Codigo = '00001'")).toLongLong();
    EXPECT_TRUE(navios.Elimina(QStringLiteral("00001"), QStringLiteral("Estrela"), num));
    EXPECT_FALSE(navios.Elimina(QStringLiteral("00001"), QStringLiteral("Estrela"), num));
    EXPECT_EQ(linhas(QStringLiteral("NavlorNavios")), 0);
    const QList<Entrada> log = registosLog();
    ASSERT_EQ(log.size(), 3);
    for (int i : {1, 2}) {
        EXPECT_EQ(log[i].accao, QStringLiteral("E"));
        EXPECT_EQ(log[i].produto, QStringLiteral("00001"));
        EXPECT_EQ(log[i].observa, QStringLiteral("Estrela"));
        EXPECT_EQ(log[i].descricao, kCaption);
    }
}

TEST_P(TabelaEditorDadosTest, HostileValuesAreBoundAndTouchNoOtherRow)
{
    ASSERT_TRUE(navios.Grava(QStringLiteral("N"), QStringLiteral("00001"), QStringLiteral("Outro"),
                             campos(QStringLiteral("Rua"))));
    int n = 1;
    for (const HostileInput &entrada : hostileInputs()) {
        SCOPED_TRACE(entrada.name);
        // The code as a value: a quote or a wildcard finds no other code.
        const QString codigo = entrada.text.left(5);
        EXPECT_FALSE(navios.ExisteCodigo(codigo));
        const QString proprio = EDiv::Zerar(QString::number(++n), 5);
        ASSERT_TRUE(navios.Grava(QStringLiteral("N"), proprio, entrada.text.left(50),
                                 campos(entrada.text.left(50), entrada.text)))
            << navios.ultimoErro().description().toStdString();
        EXPECT_TRUE(navios.ExisteCodigo(proprio));
        Recordset rs;
        ASSERT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM NavlorNavios WHERE Codigo = ?"), {proprio}));
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.text(QStringLiteral("Descricao")), entrada.text.left(50));
        EXPECT_EQ(rs.text(QStringLiteral("Observa")), entrada.text);
    }
    Recordset outro;
    ASSERT_TRUE(outro.open(company(), QStringLiteral("SELECT * FROM NavlorNavios WHERE Codigo = '00001'")));
    ASSERT_FALSE(outro.isEOF());
    EXPECT_EQ(outro.text(QStringLiteral("Descricao")), QStringLiteral("Outro"));
    EXPECT_EQ(outro.text(QStringLiteral("Morada")), QStringLiteral("Rua"));
    EXPECT_EQ(registosLog().last().observa, hostileInputs().last().text);
}

WK_DB_ENGINES(TabelaEditorDadosTest);

} // namespace
} // namespace wk
