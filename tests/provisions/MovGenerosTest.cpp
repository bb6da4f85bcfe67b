// The delivery guides' data without a window, on both engines: the proposed
// number, the sale price, a line's save with its header and totals in one
// transaction, a guide renumbered when another workstation stored its number
// first, deletions with the header and the totals, and hostile texts.
#include "GuiasTestEnv.h"

#include "provisions/MovGeneros.h"
#include "provisions/MovProGeneros.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Drives the delivery guides' save, read and delete calls against a database and compares the
// stored rows with amounts worked out by hand. A test builds a guide and a line, hands them to
// MovProGeneros::Grava through grava(), then reads headers and lines back by SQL or through
// MovGeneros. The save returns the number it really used, which can differ from the one asked for
// when the guide is new. Header totals are recomputed from the guide's stored lines on a save and
// on a deletion, so one planted line with an impossible amount makes either of them fail.
class MovGenerosTest : public GuiasTestEnv
{
protected:
    // Saves as user "01" and checks after every save, failed ones included, that the main
    // connection has left its transaction. The row counts that follow a failed save then describe
    // settled data, not work still waiting to be undone.
    MovProGeneros::Gravacao grava(const GuiaGeneros &g, bool nova, const MovProGeneros::Linha &l)
    {
        const MovProGeneros::Gravacao r = MovProGeneros::Grava(g, nova, l, QStringLiteral("01"));
        EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
        return r;
    }

    // A line whose net amount leaves the amount range: a guide's totals
    // cannot be recomputed while it is there.
    void linhaForaDeAlcance(const QString &numero)
    {
        // The net amount would be 1,000,000 x 1,000,000,000 = 10^15: both factors can be stored,
        // and only their product is too large. The row goes in by plain SQL because Grava
        // recomputes the totals within the same save and would fail on it.
        exec(QStringLiteral("INSERT INTO MovProGeneros (Numero, Produto, Quantidade, PrecoVenda, IVATaxa) "
                            "VALUES (?, 'X', ?, ?, ?)"),
             {numero, QVariant::fromValue(Money(1000000)), QVariant::fromValue(Money(1000000000)),
              QVariant::fromValue(Money(23))});
    }

    // A guide stored as another workstation leaves it: its header and one
    // line of "AZEITE".
    void guiaGuardada(const QString &numero, const QString &cliente)
    {
        // Net 1 x 2 = 2. The date differs from the 2024-03-14 of a guide built without one, so a
        // header overwritten by another save would show. The assertion ends only this helper, not
        // the test that called it.
        ASSERT_TRUE(grava(guia(numero, cliente, QDate(2024, 2, 1)), true, linha(QStringLiteral("AZEITE"), "1", "2"))
                        .Gravada);
    }
};

TEST(PrecoVendaGeneros, IsThePurchasePricePlusTheMarginRoundedToThePriceDecimals)
{
    struct Caso
    {
        const char *compra, *margem;
        long casas;
        const char *venda;
    };
    // The exact price is purchase x (1 + margin / 100), rounded once at the end. 1.39 at 50 % is
    // 2.085 and must give 2.09, so a half goes up and not to the even digit. 0.33 at 10 % is
    // 0.363, kept whole with three decimals and cut to 0.36 with two. 1234.5678 at 12.5 % is
    // 1388.888775, hence 1388.8888.
    const Caso casos[] = {
        {"10", "25", 2, "12.5"},   {"0.33", "10", 2, "0.36"}, {"1.39", "50", 2, "2.09"},
        {"1.39", "0", 2, "1.39"},  {"0.33", "10", 3, "0.363"}, {"1234.5678", "12.5", 4, "1388.8888"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.compra) + " at " + c.margem + " %");
        EXPECT_EQ(MovProGeneros::PrecoVenda(Money::parse(QString::fromLatin1(c.compra)).value(),
                                            Money::parse(QString::fromLatin1(c.margem)).value(), c.casas)
                      .toString(),
                  QString::fromLatin1(c.venda));
    }
}

TEST_P(MovGenerosTest, TheNextNumberIsTheGreatestNumericNumberPlusOne)
{
    // With no guide stored the numbering starts at 1. The proposal carries no leading zeros,
    // unlike the stored numbers.
    EXPECT_EQ(MovGeneros::ProximoNumero(), QStringLiteral("1"));
    guiaGuardada(QStringLiteral("00000007"), QStringLiteral("0000000001"));
    guiaGuardada(QStringLiteral("00000012"), QStringLiteral("0000000001"));
    guiaGuardada(QStringLiteral("0000ABC9"), QStringLiteral("0000000001"));
    // 0000ABC9 is not a number and is passed over, so 12 is the greatest and 13 follows. A maximum
    // taken over the plain texts could pick 0000ABC9 instead.
    EXPECT_EQ(MovGeneros::ProximoNumero(), QStringLiteral("13"));
}

TEST_P(MovGenerosTest, TheFirstLineStoresTheHeaderAndEachLineItsTotals)
{
    struct Caso
    {
        const char *numero, *produto, *quantidade, *preco, *totais;
    };
    // Each total is rounded from exact values, not from the other rounded ones. For ARROZ the net
    // is 1.5 x 1.01 = 1.515, stored as 1.52; the VAT at 23 % is 0.34845, stored as 0.35; the
    // document total is 1.86345, stored as 1.86, although 1.52 + 0.35 would make 1.87.
    const Caso casos[] = {
        {"00000001", "ARROZ", "1.5", "1.01", "1.52|0|0.35|1.86"},
        {"00000002", "AZEITE", "3", "1.99", "5.97|0|1.37|7.34"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        const QString numero = QString::fromLatin1(c.numero);
        const MovProGeneros::Gravacao r =
            grava(guia(numero), true, linha(QString::fromLatin1(c.produto), c.quantidade, c.preco));
        ASSERT_TRUE(r.Gravada) << r.Erro.description().toStdString();
        EXPECT_EQ(r.Numero, numero);
        EXPECT_FALSE(r.Renumerada);
        // The five empty fields at the end are the remarks, the loading and unloading places and
        // their hours, which read back as empty.
        EXPECT_EQ(rows(QStringLiteral("SELECT Cliente, Data, Iliquido, Desconto, IVA, TotalDoc, Utilizador, Observa, "
                                      "LocalCarga, LocalDescarga, HoraCarga, HoraDescarga FROM MovGeneros WHERE "
                                      "Numero = '%1'")
                           .arg(numero)),
                  QStringList{QStringLiteral("0000000001|2024-03-14|%1|01|||||").arg(QString::fromLatin1(c.totais))});
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Data, Produto, Descricao, DescricaoIngles, Unidade, Quantidade, "
                                  "PrecoCompra, Margem, PrecoVenda, IVATabela, IVATaxa, Utilizador FROM MovProGeneros "
                                  "ORDER BY NumRegisto")),
              (QStringList{"00000001|2024-03-14|ARROZ|ARROZ (descrição)|ARROZ (English)|KG|1.5|1.01|0|1.01|01|23|01",
                           "00000002|2024-03-14|AZEITE|AZEITE (descrição)|AZEITE (English)|KG|3|1.99|0|1.99|01|23|01"}));

    // A second line: the header keeps its client and date, whatever the
    // form shows; the totals are those of both lines.
    const MovProGeneros::Gravacao r = grava(guia(QStringLiteral("00000001"), QStringLiteral("0000000002"),
                                                 QDate(2024, 3, 1)),
                                            false, linha(QStringLiteral("AZEITE"), "3", "1.99"));
    ASSERT_TRUE(r.Gravada) << r.Erro.description().toStdString();
    // Net 1.515 + 5.97 = 7.485 gives 7.49, VAT 0.34845 + 1.3731 = 1.72155 gives 1.72, and the
    // total 9.20655 gives 9.21. Adding the two rounded guide totals, 1.86 + 7.34, would give 9.20,
    // so the lines are summed before rounding.
    EXPECT_EQ(rows(QStringLiteral("SELECT Cliente, Data, Iliquido, IVA, TotalDoc FROM MovGeneros WHERE Numero = "
                                  "'00000001'")),
              QStringList{QStringLiteral("0000000001|2024-03-14|7.49|1.72|9.21")});
    EXPECT_EQ(conta(QStringLiteral("MovGeneros")), 2);
}

TEST_P(MovGenerosTest, TheLineTakesTheRateItsVatCodeHasWhenSaved)
{
    // The form showed 23 %; the code's rate is 13 % by the time of the save.
    exec(QStringLiteral("UPDATE TabIva SET Taxa = ? WHERE Codigo = '01'"), {QVariant::fromValue(Money(13))});
    // Net 3 x 1.99 = 5.97, and 13 % of it is 0.7761, stored as 0.78. The old rate of 23 % would
    // have given 1.37.
    ASSERT_TRUE(grava(guia(QStringLiteral("00000001")), true, linha(QStringLiteral("AZEITE"), "3", "1.99")).Gravada);
    EXPECT_EQ(rows(QStringLiteral("SELECT IVATaxa FROM MovProGeneros")), QStringList{QStringLiteral("13")});
    EXPECT_EQ(rows(QStringLiteral("SELECT IVA FROM MovGeneros")), QStringList{QStringLiteral("0.78")});
}

TEST_P(MovGenerosTest, ANewGuideWhoseNumberWasStoredMeanwhileTakesTheNextFreeOne)
{
    guiaGuardada(QStringLiteral("00000013"), QStringLiteral("0000000002"));

    const MovProGeneros::Gravacao nova = grava(guia(QStringLiteral("00000013")), true,
                                               linha(QStringLiteral("ARROZ"), "1.5", "1.01"));
    ASSERT_TRUE(nova.Gravada) << nova.Erro.description().toStdString();
    EXPECT_TRUE(nova.Renumerada);
    // The greatest stored number is 13, so the guide becomes 14, padded to eight digits as it is
    // stored. A caller must go on with this returned number, because the one it asked for belongs
    // to another guide.
    EXPECT_EQ(nova.Numero, QStringLiteral("00000014"));
    EXPECT_EQ(MovProGeneros::AvisoRenumerada(QStringLiteral("00000013"), nova.Numero),
              QStringLiteral("A Guia Nº 00000013 já existe noutro posto. Esta guia foi gravada com o Nº 00000014."));

    // A guide loaded as existing keeps taking lines into its own header.
    const MovProGeneros::Gravacao existente = grava(guia(QStringLiteral("00000013"), QStringLiteral("0000000001")),
                                                    false, linha(QStringLiteral("ARROZ"), "1", "1"));
    ASSERT_TRUE(existente.Gravada);
    EXPECT_FALSE(existente.Renumerada);
    EXPECT_EQ(existente.Numero, QStringLiteral("00000013"));

    // Guide 13 holds its own 1 x 2 and the added 1 x 1: net 3, VAT 0.69, total 3.69. It keeps
    // client 0000000002 although the second save named 0000000001.
    EXPECT_EQ(cabecalhos(), (QStringList{"00000013|0000000002|2024-02-01|3|0|0.69|3.69|01",
                                         "00000014|0000000001|2024-03-14|1.52|0|0.35|1.86|01"}));
    // In order of insertion: the other workstation's line, the renumbered guide's line under 14,
    // and the line added to the existing guide 13.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Produto FROM MovProGeneros ORDER BY NumRegisto")),
              (QStringList{"00000013|AZEITE", "00000014|ARROZ", "00000013|ARROZ"}));
}

TEST_P(MovGenerosTest, AFailedSaveLeavesNeitherHeaderNorLineNorTotals)
{
    // The recomputation fails on a line whose amount is out of range: the
    // header and the line made before it are undone.
    linhaForaDeAlcance(QStringLiteral("00000005"));
    const MovProGeneros::Gravacao r = grava(guia(QStringLiteral("00000005")), true,
                                            linha(QStringLiteral("ARROZ"), "1", "1"));
    EXPECT_FALSE(r.Gravada);
    EXPECT_EQ(r.Erro.number(), 6);
    // The result still carries the number asked for, so the caller can repeat the save with it.
    EXPECT_EQ(r.Numero, QStringLiteral("00000005"));
    EXPECT_EQ(conta(QStringLiteral("MovGeneros")), 0);
    // The one line left is the planted one, which was stored before the save began.
    EXPECT_EQ(conta(QStringLiteral("MovProGeneros")), 1);

    // The header's insert fails: no line is left behind.
    exec(QStringLiteral("DELETE FROM MovProGeneros"));
    exec(QStringLiteral("DROP TABLE MovGeneros"));
    // The new table has only two columns, so a header with client, date and totals cannot be
    // inserted. It still has to exist, or the row count below could not be read.
    exec(QStringLiteral("CREATE TABLE MovGeneros (NumRegisto integer, Numero varchar(8))"));
    const MovProGeneros::Gravacao semCabecalho = grava(guia(QStringLiteral("00000006")), true,
                                                       linha(QStringLiteral("ARROZ"), "1", "1"));
    EXPECT_FALSE(semCabecalho.Gravada);
    EXPECT_TRUE(semCabecalho.Erro.isError());
    EXPECT_EQ(conta(QStringLiteral("MovProGeneros")), 0);
    EXPECT_EQ(conta(QStringLiteral("MovGeneros")), 0);
    // The session keeps its own transaction flag besides the connection's state, and a failed save
    // must clear both.
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
}

TEST_P(MovGenerosTest, DeletingLinesRecomputesTheTotalsAndTheLastLineTakesTheHeader)
{
    ASSERT_TRUE(grava(guia(QStringLiteral("00000001")), true, linha(QStringLiteral("ARROZ"), "1.5", "1.01")).Gravada);
    ASSERT_TRUE(grava(guia(QStringLiteral("00000001")), false, linha(QStringLiteral("AZEITE"), "3", "1.99")).Gravada);
    guiaGuardada(QStringLiteral("00000002"), QStringLiteral("0000000002"));
    const std::optional<QList<MovGeneros::Linha>> linhas = MovGeneros::Linhas(QStringLiteral("00000001"));
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 2);
    // Fields 1 to 9 are compared in their fixed order: product, description, unit, quantity,
    // price, VAT code, rate, English description, user. Field 0 is the row's own id, which varies
    // and is what EliminaLinha takes.
    EXPECT_EQ(linhas->at(0).mid(1, 9), (QStringList{"ARROZ", "ARROZ (descrição)", "KG", "1.5", "1.01", "01", "23",
                                                     "ARROZ (English)", "01"}));
    EXPECT_EQ(linhas->at(1).value(1), QStringLiteral("AZEITE"));
    EXPECT_FALSE(linhas->at(0).value(10).isEmpty());

    // A deletion that fails (the recomputation meets an amount out of
    // range) leaves the line where it was.
    linhaForaDeAlcance(QStringLiteral("00000001"));
    ErrorInfo erro;
    EXPECT_EQ(MovGeneros::EliminaLinha(QStringLiteral("00000001"), linhas->at(0).value(0).toLongLong(), &erro),
              MovGeneros::Eliminacao::Falhou);
    EXPECT_EQ(erro.number(), 6);
    // Two lines of guide 1, one of guide 2 and the planted one: the failed deletion removed none.
    EXPECT_EQ(conta(QStringLiteral("MovProGeneros")), 4);
    exec(QStringLiteral("DELETE FROM MovProGeneros WHERE Produto = 'X'"));

    // The same call that failed above succeeds once the planted line is gone. Only AZEITE remains,
    // so the totals fall back to 5.97, 1.37 and 7.34.
    EXPECT_EQ(MovGeneros::EliminaLinha(QStringLiteral("00000001"), linhas->at(0).value(0).toLongLong()),
              MovGeneros::Eliminacao::LinhaEliminada);
    EXPECT_EQ(cabecalhos().value(0), QStringLiteral("00000001|0000000001|2024-03-14|5.97|0|1.37|7.34|01"));
    // Removing the last line takes the header with it, and the distinct result tells the caller
    // that the guide no longer exists.
    EXPECT_EQ(MovGeneros::EliminaLinha(QStringLiteral("00000001"), linhas->at(1).value(0).toLongLong()),
              MovGeneros::Eliminacao::GuiaEliminada);
    EXPECT_FALSE(MovGeneros::Le(QStringLiteral("00000001")));
    // The other guide is untouched.
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("00000002|0000000002|2024-02-01|2|0|0.46|2.46|01")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM MovProGeneros")), QStringList{QStringLiteral("00000002")});
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
}

TEST_P(MovGenerosTest, HostileTextsAreStoredAsGivenAndMatchNothingElse)
{
    guiaGuardada(QStringLiteral("00000001"), QStringLiteral("0000000002"));
    const QStringList antes = cabecalhos();
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        // Guide 00000001 is already stored, so a text read as a pattern or as part of the SQL
        // could find it here.
        EXPECT_FALSE(MovGeneros::Le(h.text));
        EXPECT_FALSE(MovProGeneros::LeProduto(h.text));
        MovProGeneros::Linha l = linha(h.text, "1", "1");
        l.Descricao = l.DescricaoIngles = l.Unidade = h.text;
        const MovProGeneros::Gravacao r = grava(guia(h.text, h.text), true, l);
        ASSERT_TRUE(r.Gravada) << r.Erro.description().toStdString();
        // The text comes back unchanged as the guide's number: it need not be numeric, and a free
        // number is not replaced.
        EXPECT_EQ(r.Numero, h.text);
        const std::optional<MovGeneros::Cabecalho> c = MovGeneros::Le(h.text);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Cliente, h.text);
        const std::optional<QList<MovGeneros::Linha>> linhas = MovGeneros::Linhas(h.text);
        ASSERT_TRUE(linhas);
        ASSERT_EQ(linhas->size(), 1);
        EXPECT_EQ(linhas->front().mid(1, 3), (QStringList{h.text, h.text, h.text}));
        // Its only line goes and the guide with it, so each round starts from the same single
        // stored guide.
        EXPECT_EQ(MovGeneros::EliminaLinha(h.text, linhas->front().value(0).toLongLong()),
                  MovGeneros::Eliminacao::GuiaEliminada);
    }
    EXPECT_EQ(cabecalhos(), antes);
    EXPECT_EQ(conta(QStringLiteral("MovProGeneros")), 1);
}

// The TEST_P cases run only through this instantiation. The price test at the top is a plain TEST
// because its calculation needs no database.
WK_DB_ENGINES(MovGenerosTest);

} // namespace
} // namespace wk
