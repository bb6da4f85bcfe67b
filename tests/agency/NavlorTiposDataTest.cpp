// The movement types' save and read, without a window, on both engines.
#include "NavlorTiposTestEnv.h"

#include "agency/NavlorTiposData.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Expected as the last field of each log entry. The tests never hand it to Grava, so
// NavlorTiposData has to supply the same text itself.
const QString kCaption = QStringLiteral("Tabela de Tipos de Movimento");

class NavlorTiposDataTest : public NavlorTiposTestEnv
{
protected:
    // Fills every field with a non-empty value, so a column that a save leaves out shows up in the
    // comparison. Tests change only the fields they are about.
    static NavlorTiposData::Registo registo(const QString &codigo, const QString &descricao)
    {
        NavlorTiposData::Registo r;
        r.Codigo = codigo;
        r.Descricao = descricao;
        r.Afecta = QStringLiteral("D");
        r.AfectaCaixa = QStringLiteral("P+");
        r.UltNumero = QStringLiteral("00000123");
        r.Papel = QStringLiteral("01");
        r.Observa = QStringLiteral("Linha 1\nLinha 2");
        r.ControloHash = 1;
        return r;
    }
};

TEST_P(NavlorTiposDataTest, SavesEveryColumnAddingOrRewritingTheCodesRowAndLogsEachSave)
{
    // Set before saving because the record has no user field: the "07" expected in the stored row
    // can only come from the session.
    Session::instance().strCodigoUtilizador = QStringLiteral("07");
    // One second of slack, in case the column keeps less precision than the server's clock: a save
    // at 10:00:05.7 stored as 10:00:05 still passes.
    const QDateTime antes = Orbo::Get_DataSysServer(Orbo::connPrincipal().get()).addSecs(-1);

    ErrorInfo erro;
    ASSERT_TRUE(NavlorTiposData::Grava(QStringLiteral("N"), registo(QStringLiteral("R1"), QStringLiteral("Despesas de porto")),
                                       &erro))
        << erro.description().toStdString();
    EXPECT_EQ(tipo(QStringLiteral("R1")),
              (QStringList{"R1", "Despesas de porto", "D", "P+", "00000123", "01", "Linha 1\nLinha 2", "07", "1"}));
    EXPECT_GE(company().scalar(QStringLiteral("SELECT DataSys FROM NavlorTipos WHERE Codigo = 'R1'")).toDateTime(), antes);

    // Altered: the same row, a lower last number stored as it is, every
    // signature mode written as the box holds it.
    struct Row
    {
        const char *name;
        // No value is not the same as 0 in the record, but the column does not keep the
        // difference: both are stored as "0".
        std::optional<int> controloHash;
        QString stored;
    };
    const Row modes[] = {
        {"box cleared", 0, QStringLiteral("0")},
        {"box greyed", 2, QStringLiteral("2")},
        {"box ticked", 1, QStringLiteral("1")},
        {"nothing chosen", std::nullopt, QStringLiteral("0")},
    };
    // The modes are ordered so that every pass changes the column: it starts at 1 from the first
    // save and goes to 0, 2, 1 and 0. A save that left the mode alone would therefore fail in each
    // pass. The last number drops from 00000123 to 00000007 in the first pass, and the emptied
    // layout has to replace "01" with an empty text, not Null.
    for (const Row &row : modes) {
        SCOPED_TRACE(row.name);
        NavlorTiposData::Registo r = registo(QStringLiteral("R1"), QStringLiteral("Taxas"));
        r.UltNumero = QStringLiteral("00000007");
        r.Papel.clear();
        r.ControloHash = row.controloHash;
        ASSERT_TRUE(NavlorTiposData::Grava(QStringLiteral("A"), r));
        EXPECT_EQ(tipo(QStringLiteral("R1")),
                  (QStringList{"R1", "Taxas", "D", "P+", "00000007", "", "Linha 1\nLinha 2", "07", row.stored}));
    }
    // "N" on a stored code is refused: the stored type stays as it was.
    EXPECT_FALSE(NavlorTiposData::Grava(QStringLiteral("N"), registo(QStringLiteral("R1"), QStringLiteral("Outra")), &erro));
    // The error is the caller's own object, already passed to the first save, which succeeded. It
    // is tested right after the refusal, which has to fill it.
    EXPECT_TRUE(erro);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM NavlorTipos")).toInt(), 1);
    EXPECT_EQ(tipo(QStringLiteral("R1")).at(1), QStringLiteral("Taxas"));

    const QString alterado = QStringLiteral("TB|A|R1|Taxas|") + kCaption;
    // Five entries for six saves: one "N", four "A", and none for the refused "N". The fourth
    // field is the description as saved, so the altered entries carry "Taxas".
    EXPECT_EQ(log(), (QStringList{QStringLiteral("TB|N|R1|Despesas de porto|") + kCaption, alterado, alterado, alterado,
                                  alterado}));
}

TEST_P(NavlorTiposDataTest, ReadsARowByItsRecordNumber)
{
    // Inserted with SQL and not with Grava, so an error made alike in saving and reading cannot
    // hide itself.
    insereTipo(QStringLiteral("7"), QStringLiteral("Receitas"), QStringLiteral("R"), QStringLiteral("NA"),
               QStringLiteral("00000041"), QStringLiteral("02"), 2);
    const std::optional<NavlorTiposData::Registo> sete = NavlorTiposData::Le(numRegisto(QStringLiteral("7")));
    ASSERT_TRUE(sete);
    EXPECT_EQ(sete->Codigo, QStringLiteral("7"));
    EXPECT_EQ(sete->Descricao, QStringLiteral("Receitas"));
    EXPECT_EQ(sete->Afecta, QStringLiteral("R"));
    EXPECT_EQ(sete->AfectaCaixa, QStringLiteral("NA"));
    EXPECT_EQ(sete->UltNumero, QStringLiteral("00000041"));
    EXPECT_EQ(sete->Papel, QStringLiteral("02"));
    EXPECT_EQ(sete->Observa, QStringLiteral("Notas de 7"));
    EXPECT_EQ(sete->ControloHash, 2);

    // A Null mode (a column the company upgrade added) reads as none.
    const Recordset semModo = Recordset::fromRows(
        {QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("ControloHash")},
        {{QStringLiteral("X"), QStringLiteral("Sem modo"), QVariant()}});
    EXPECT_FALSE(NavlorTiposData::DeLinha(semModo).ControloHash.has_value());
    EXPECT_TRUE(NavlorTiposData::DeLinha(semModo).Afecta.isEmpty());

    // The table holds a single row, so its number plus 1000 belongs to none, and the read gives no
    // value instead of an empty record.
    EXPECT_FALSE(NavlorTiposData::Le(numRegisto(QStringLiteral("7")) + 1000));
}

TEST_P(NavlorTiposDataTest, TakesHostileTextsAsPlainValues)
{
    // A bystander row. It is compared whole after the loop, to show that no save or deletion made
    // with a hostile text reached beyond its own row.
    insereTipo(QStringLiteral("ZZ"), QStringLiteral("Intacto"), QStringLiteral("R"), QStringLiteral("NA"),
               QStringLiteral("00000001"), QString(), 0);
    const QStringList intacto = tipo(QStringLiteral("ZZ"));
    QStringList texts = hostileTexts();
    texts << QStringLiteral("O'Brien") << QStringLiteral("50%_off") << QStringLiteral("Пётр 船");
    for (const QString &text : std::as_const(texts)) {
        SCOPED_TRACE(text.left(20).toStdString());
        // Each box's limit: code 3, description 30, last number 8, layout 2.
        NavlorTiposData::Registo r = registo(text.left(3), text.left(30));
        r.UltNumero = text.left(8);
        r.Papel = text.left(2);
        // Only the notes go in uncut, so they carry the full text through the save and back.
        r.Observa = text;
        ASSERT_TRUE(NavlorTiposData::Grava(QStringLiteral("N"), r));
        EXPECT_TRUE(NavlorTiposData::dados().ExisteCodigo(text.left(3)));
        const std::optional<NavlorTiposData::Registo> lido = NavlorTiposData::Le(numRegisto(text.left(3)));
        ASSERT_TRUE(lido);
        EXPECT_EQ(lido->Codigo, text.left(3));
        EXPECT_EQ(lido->Descricao, text.left(30));
        EXPECT_EQ(lido->UltNumero, text.left(8));
        EXPECT_EQ(lido->Papel, text.left(2));
        EXPECT_EQ(lido->Observa, text);
        // Needed between passes: two texts may share their first three characters, and "N" on a
        // code still stored would be refused. It also leaves "ZZ" as the one row counted at the
        // end.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorTipos WHERE Codigo = ?"), {text.left(3)}));
    }
    EXPECT_EQ(tipo(QStringLiteral("ZZ")), intacto);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM NavlorTipos")).toInt(), 1);
}

TEST_P(NavlorTiposDataTest, AFailedSaveWritesNothingAndLogsNothing)
{
    // Forces the failure by closing the connection the save works on. The table and the log are
    // then checked through the fixture's own helpers.
    Orbo::connPrincipal()->close();
    ErrorInfo erro;
    EXPECT_FALSE(
        NavlorTiposData::Grava(QStringLiteral("N"), registo(QStringLiteral("R1"), QStringLiteral("Fechada")), &erro));
    EXPECT_TRUE(erro);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM NavlorTipos")).toInt(), 0);
    EXPECT_TRUE(log().isEmpty());
}

WK_DB_ENGINES(NavlorTiposDataTest);

} // namespace
} // namespace wk
