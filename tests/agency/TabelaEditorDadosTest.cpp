// The editors' save and deletion without a window, on both engines.
#include "EditorTestEnv.h"

#include "agency/TabelaEditorDados.h"
#include "common/EDiv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Given to the editor's constructor and expected back as the description of each log entry.
const QString kCaption = QStringLiteral("Tabela de Navios");

class TabelaEditorDadosTest : public EditorTestEnv
{
protected:
    // Built anew for each test, before SetUp runs. It keeps the outcome of its latest call, so
    // codigoExistente() and ultimoErro() must be read before the next save or deletion.
    TabelaEditorDados navios{QStringLiteral("NavlorNavios"), kCaption};

    // The columns beyond code and description, which Grava takes separately. The tonnage has four
    // decimals, so a value rounded to two on its way to the table would not compare equal to
    // 12.3456.
    static QList<TabelaEditorDados::Campo> campos(const QString &morada, const QString &observa = QString())
    {
        return {{QStringLiteral("Morada"), morada},
                {QStringLiteral("CodPostal"), QStringLiteral("1000-001")},
                {QStringLiteral("Tonelagem"), QVariant::fromValue(*Money::parse(QStringLiteral("12.3456")))},
                {QStringLiteral("Observa"), observa}};
    }
    // The table name is put into the SQL text because a parameter cannot stand for one; pass only
    // literals.
    qint64 linhas(const QString &tabela)
    {
        return company().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toLongLong();
    }
};

TEST_P(TabelaEditorDadosTest, ANewCodeIsAddedOnceAndAlteringRewritesTheRowByItsRecordNumber)
{
    ASSERT_TRUE(navios.Grava(QStringLiteral("N"), QStringLiteral("00024"), QStringLiteral("Boa Esperança"),
                             campos(QStringLiteral("Doca 1"))));
    // Kept as read from the table, for two uses: the alterations below find the row by it, and the
    // final read compares it to show that the row was rewritten and not deleted and added again.
    const QVariant primeiro =
        company().scalar(QStringLiteral("SELECT NumRegisto FROM NavlorNavios WHERE Codigo = '00024'"));
    // "N" again on the same code: refused, the stored row untouched.
    EXPECT_FALSE(navios.Grava(QStringLiteral("N"), QStringLiteral("00024"), QStringLiteral("Intrusa"),
                              campos(QStringLiteral("Doca 9"))));
    EXPECT_TRUE(navios.codigoExistente());
    EXPECT_TRUE(navios.ultimoErro().isError());
    // No WHERE is needed while the table has one row; had the refused save added or overwritten
    // one, this or the later count would show it.
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT Descricao FROM NavlorNavios")).toString(),
              QStringLiteral("Boa Esperança"));
    // "A" rewrites the row being altered, found by its record number.
    ASSERT_TRUE(navios.Grava(QStringLiteral("A"), QStringLiteral("00024"), QStringLiteral("Boa Esperança II"),
                             campos(QStringLiteral("Doca 2")), primeiro.toLongLong()));
    // The flag was set by the refused "N" above, so a successful save has to clear it.
    EXPECT_FALSE(navios.codigoExistente());
    EXPECT_EQ(linhas(QStringLiteral("NavlorNavios")), 1);

    Recordset rs;
    ASSERT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM NavlorNavios")));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.value(QStringLiteral("NumRegisto")), primeiro);
    EXPECT_EQ(rs.text(QStringLiteral("Codigo")), QStringLiteral("00024"));
    EXPECT_EQ(rs.text(QStringLiteral("Descricao")), QStringLiteral("Boa Esperança II"));
    EXPECT_EQ(rs.text(QStringLiteral("Morada")), QStringLiteral("Doca 2"));
    EXPECT_EQ(rs.money(QStringLiteral("Tonelagem")), *Money::parse(QStringLiteral("12.3456")));
    EXPECT_EQ(rs.text(QStringLiteral("Utilizador")), QStringLiteral("01"));
    EXPECT_TRUE(rs.dateTime(QStringLiteral("DataSys")).isValid());
    // Columns the editor does not write keep their defaults.
    EXPECT_EQ(rs.text(QStringLiteral("Porto")), QString());
    rs.close();

    // A row another workstation deleted meanwhile is not brought back.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorNavios")));
    EXPECT_FALSE(navios.Grava(QStringLiteral("A"), QStringLiteral("00024"), QStringLiteral("Boa Esperança III"),
                              campos(QStringLiteral("Doca 3")), primeiro.toLongLong()));
    // The update finds no row with that number. This has to come back as an error of its own kind,
    // since a silent success would tell the user that a lost change was saved.
    EXPECT_EQ(navios.ultimoErro().number(), ErrorInfo::kNoCurrentRecord);
    EXPECT_EQ(linhas(QStringLiteral("NavlorNavios")), 0);

    // One entry a save that wrote its row.
    const QList<Entrada> log = registosLog();
    // Four saves were tried and two wrote, so two entries, in the order of the saves. The
    // assertion stops the test before log[0] and log[1] are read from a shorter list.
    ASSERT_EQ(log.size(), 2);
    for (const Entrada &e : log) {
        EXPECT_EQ(e.modulo, QStringLiteral("TB"));
        EXPECT_EQ(e.produto, QStringLiteral("00024"));
        EXPECT_EQ(e.descricao, kCaption);
    }
    EXPECT_EQ(log[0].accao, QStringLiteral("N"));
    EXPECT_EQ(log[0].observa, QStringLiteral("Boa Esperança"));
    EXPECT_EQ(log[1].accao, QStringLiteral("A"));
    EXPECT_EQ(log[1].observa, QStringLiteral("Boa Esperança II"));
}

TEST_P(TabelaEditorDadosTest, ANewCodeAnotherWorkstationSavesMeanwhileIsNeitherOverwrittenNorDoubled)
{
    // The other workstation holds its new row uncommitted while this save
    // runs: under the numbering lock as this program saves, or without it
    // (the unique index then refuses the second row).
    for (const bool sobNumerador : {true, false}) {
        SCOPED_TRACE(sobNumerador ? "sob o numerador" : "sem o numerador");
        // Removes the row that the previous pass left, so that the other workstation can add 00005
        // again.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorNavios")));
        auto outro = outroPostoAdiciona(QStringLiteral("NavlorNavios"), QStringLiteral("00005"),
                                        QStringLiteral("Dele"), sobNumerador);
        EXPECT_FALSE(navios.Grava(QStringLiteral("N"), QStringLiteral("00005"), QStringLiteral("Meu"),
                                  campos(QStringLiteral("Cais"))));
        // Waits for the other workstation to finish before counting; its row might otherwise still
        // be uncommitted and not visible here.
        outro->wait();
        // Both routes must end in the same answer: whether the code is found stored or the index
        // refuses the insert, the caller learns that the code exists.
        EXPECT_TRUE(navios.codigoExistente());
        EXPECT_EQ(linhas(QStringLiteral("NavlorNavios")), 1);
        EXPECT_EQ(company().scalar(QStringLiteral("SELECT Descricao FROM NavlorNavios")).toString(),
                  QStringLiteral("Dele"));
        // The other workstation gives no address, so an empty one shows that "Cais" was not merged
        // into its row.
        EXPECT_EQ(company().scalar(QStringLiteral("SELECT Morada FROM NavlorNavios")).toString(), QString());
    }
    EXPECT_TRUE(registosLog().isEmpty());
    // The next code is saved as usual.
    EXPECT_TRUE(navios.Grava(QStringLiteral("N"), QStringLiteral("00006"), QStringLiteral("Meu"), campos({})));
    EXPECT_FALSE(navios.codigoExistente());
    EXPECT_EQ(registosLog().size(), 1);
}

TEST_P(TabelaEditorDadosTest, AFailedSaveGivesItsCauseAndLogsNothing)
{
    struct Caso
    {
        const char *nome;
        QString tabela, coluna;
    };
    // Two cases fail on names the database does not have. The third puts a second statement into a
    // column name: names cannot be bound as values, so Grava has to refuse it.
    const QList<Caso> casos = {
        {"tabela inexistente", QStringLiteral("NavlorNaviosX"), QStringLiteral("Morada")},
        {"coluna inexistente", QStringLiteral("NavlorNavios"), QStringLiteral("MoradaX")},
        {"nome recusado", QStringLiteral("NavlorNavios"), QStringLiteral("Morada; DROP TABLE LogGeral")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new object for each case, as the table is fixed when it is built; the error read below
        // cannot be one left by the case before.
        TabelaEditorDados dados(caso.tabela, kCaption);
        EXPECT_FALSE(dados.Grava(QStringLiteral("N"), QStringLiteral("00001"), QStringLiteral("Onda"),
                                 {{caso.coluna, QStringLiteral("x")}}));
        EXPECT_TRUE(dados.ultimoErro().isError());
        EXPECT_FALSE(dados.ultimoErro().description().isEmpty());
    }
    EXPECT_EQ(linhas(QStringLiteral("NavlorNavios")), 0);
    EXPECT_TRUE(registosLog().isEmpty());
}

TEST_P(TabelaEditorDadosTest, ADeletionLogsOnlyARowItDeleted)
{
    ASSERT_TRUE(navios.Grava(QStringLiteral("N"), QStringLiteral("00001"), QStringLiteral("Estrela"), campos({})));
    // Read before the deletion, since afterwards the row can no longer be found by its code.
    const qint64 num =
        company().scalar(QStringLiteral("SELECT NumRegisto FROM NavlorNavios WHERE Codigo = '00001'")).toLongLong();
    EXPECT_TRUE(navios.Elimina(QStringLiteral("00001"), QStringLiteral("Estrela"), num));
    // Gone already (another workstation deleted it): nothing to log.
    EXPECT_FALSE(navios.Elimina(QStringLiteral("00001"), QStringLiteral("Estrela"), num));
    EXPECT_EQ(linhas(QStringLiteral("NavlorNavios")), 0);
    const QList<Entrada> log = registosLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1].modulo, QStringLiteral("TB"));
    EXPECT_EQ(log[1].accao, QStringLiteral("E"));
    EXPECT_EQ(log[1].produto, QStringLiteral("00001"));
    EXPECT_EQ(log[1].observa, QStringLiteral("Estrela"));
    EXPECT_EQ(log[1].descricao, kCaption);
    // The last deletion found nothing, and that route too has to end its transaction; one left
    // open would take in whatever the connection did next.
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
}

TEST_P(TabelaEditorDadosTest, HostileValuesAreBoundAndTouchNoOtherRow)
{
    // The bystander row, checked again after the loop. The rows of the loop cannot clash with it:
    // n is raised before use, so they are numbered 00002, 00003 and so on.
    ASSERT_TRUE(navios.Grava(QStringLiteral("N"), QStringLiteral("00001"), QStringLiteral("Outro"),
                             campos(QStringLiteral("Rua"))));
    int n = 1;
    for (const HostileInput &entrada : hostileInputs()) {
        SCOPED_TRACE(entrada.name);
        // The code as a value: a quote or a wildcard finds no other code.
        const QString codigo = entrada.text.left(5);
        EXPECT_FALSE(navios.ExisteCodigo(codigo));
        const QString proprio = EDiv::Zerar(QString::number(++n), 5);
        // Description and address are cut to 50 characters, while the notes take the whole text.
        // Each row has its own code, so the rows pile up and a later save could damage an earlier
        // one or 00001.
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
    // The log's observation is the description as saved, which was cut to 50 characters. Comparing
    // it with the full text holds only while the last hostile input is no longer than that, so
    // keep a short one last.
    EXPECT_EQ(registosLog().last().observa, hostileInputs().last().text);
}

WK_DB_ENGINES(TabelaEditorDadosTest);

} // namespace
} // namespace wk
