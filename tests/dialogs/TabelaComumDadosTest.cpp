// The generic table editor's data, without a window, on both engines.
#include "TabelaComumTestEnv.h"

#include "dialogs/TabelaComumDados.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QWidget>

namespace wk {
namespace {

// A TabelaComumDados must be given its table with setTabela() first, because its other calls work
// on the table taken there. The tests put rows in directly and read them back with SQL, so a
// result is judged by what the table holds as well as by the value returned.
class TabelaComumDadosTest : public TabelaComumTestEnv
{
};

// The name is matched to a table whatever its case, so tabGrupocli is taken for TabGrupoCli. A
// refused name is still reported by tabelaPedida(), while tabela() stays empty.
TEST_P(TabelaComumDadosTest, OnlyAPlainNameOfAnExistingTableIsTaken)
{
    struct Caso
    {
        const char *nome;
        QString tabela;
        bool aceite;
    };
    const QList<Caso> casos = {
        {"usage name", QStringLiteral("tabGrupocli"), true},
        {"declared name", QStringLiteral("TabSubFamPro"), true},
        {"statement", QStringLiteral("tabGrupocli; DROP TABLE Clientes"), false},
        {"qualified", QStringLiteral("main.TabGrupoCli"), false},
        {"missing", QStringLiteral("TabGrupoNada"), false},
        {"quote", QStringLiteral("tabGrupocli'"), false},
        {"empty", QString(), false},
    };
    // This row is what the DROP statement among the cases would destroy; it is looked for again
    // after the loop.
    insereEntidade(QStringLiteral("Clientes"), QStringLiteral("C1"), QStringLiteral("Grupo"), QStringLiteral("001"));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TabelaComumDados dados;
        EXPECT_EQ(dados.setTabela(caso.tabela), caso.aceite);
        EXPECT_EQ(dados.tabelaPedida(), caso.tabela);
        EXPECT_EQ(dados.tabela().isEmpty(), !caso.aceite);
        if (caso.aceite)
            continue;
        // Without a table nothing is read or written.
        EXPECT_EQ(dados.ProximoCodigo(), QString());
        // Without a table the answers are the ones that hold a caller back: every code counts as
        // taken, and a deletion reports the code as in use.
        EXPECT_TRUE(dados.ExisteCodigo(QStringLiteral("001")));
        EXPECT_FALSE(dados.Grava(QStringLiteral("N"), QStringLiteral("001"), QStringLiteral("Grupo")));
        EXPECT_EQ(dados.Elimina(QStringLiteral("001"), 1), TabelaComumDados::Eliminacao::EmUso);
    }
    EXPECT_EQ(codigos(QStringLiteral("Clientes")), QStringList{QStringLiteral("C1")});
}

// The proposal is the highest wholly numeric code plus one, without leading zeros: 007 gives 8,
// and A01 is passed over instead of being read as 1. The column's width does not limit it, so 999
// leads to 1000, a code that Grava() refuses for TabGrupoCli further down.
TEST_P(TabelaComumDadosTest, TheNextCodeCountsOnlyNumericCodes)
{
    struct Caso
    {
        const char *nome;
        QStringList existentes;
        QString proximo;
    };
    const QList<Caso> casos = {
        {"empty", {}, QStringLiteral("1")},
        {"letters and digits", {QStringLiteral("A01"), QStringLiteral("007")}, QStringLiteral("8")},
        {"past three digits", {QStringLiteral("999"), QStringLiteral("010")}, QStringLiteral("1000")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The cases share one company, so the codes of the previous case must go first.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM TabFamFor")));
        for (const QString &codigo : caso.existentes)
            insere(QStringLiteral("TabFamFor"), codigo);
        TabelaComumDados dados;
        ASSERT_TRUE(dados.setTabela(QStringLiteral("tabFamfor")));
        EXPECT_EQ(dados.ProximoCodigo(), caso.proximo);
    }
}

// Codes are compared as text, not as numbers, so "1" does not find "001". The assertion on
// setTabela() matters here: without a table ExisteCodigo() answers true for any code.
TEST_P(TabelaComumDadosTest, AnExistingCodeIsFoundAsStoredOnly)
{
    insere(QStringLiteral("TabGrupoPro"), QStringLiteral("001"));
    TabelaComumDados dados;
    ASSERT_TRUE(dados.setTabela(QStringLiteral("tabGrupopro")));
    EXPECT_TRUE(dados.ExisteCodigo(QStringLiteral("001")));
    EXPECT_FALSE(dados.ExisteCodigo(QStringLiteral("1")));
    EXPECT_FALSE(dados.ExisteCodigo(QString()));
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        EXPECT_FALSE(dados.ExisteCodigo(input.text));
    }
}

TEST_P(TabelaComumDadosTest, TheSaveStampsTheRowAndRefusesWhatTheColumnsCannotHold)
{
    TabelaComumDados dados;
    ASSERT_TRUE(dados.setTabela(QStringLiteral("tabGrupocli")));
    EXPECT_TRUE(dados.Grava(QStringLiteral("N"), QStringLiteral("001"), QStringLiteral("Grossistas")));
    // Grava() is given neither the user nor the date; it fills in both columns itself.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao, Utilizador FROM TabGrupoCli")),
              QStringList{QStringLiteral("001|Grossistas|01")});
    // Only the presence of DataSys is checked, not its value.
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM TabGrupoCli WHERE DataSys IS NOT NULL")).toInt(),
              1);

    // A code stored already, a code or a description wider than its column:
    // nothing is written and no transaction stays open.
    struct Caso
    {
        const char *nome;
        QString modo, codigo, descricao;
    };
    // The first refusal relies on the 001 saved above. The columns hold three characters of code
    // and 25 of description, so 1000 and a text of 26 are each one too long. Mode N adds a row and
    // mode A alters one, and the width applies to both.
    const QList<Caso> recusas = {
        {"duplicate", QStringLiteral("N"), QStringLiteral("001"), QStringLiteral("Outra")},
        {"four digits", QStringLiteral("N"), QStringLiteral("1000"), QStringLiteral("Mil")},
        {"long description", QStringLiteral("N"), QStringLiteral("002"), QString(26, u'd')},
        {"long description altering", QStringLiteral("A"), QStringLiteral("001"), QString(10000, u'x')},
    };
    for (const Caso &caso : recusas) {
        SCOPED_TRACE(caso.nome);
        EXPECT_FALSE(dados.Grava(caso.modo, caso.codigo, caso.descricao));
        // A transaction left open by a refusal would take in the saves that follow.
        EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
    }
    // The refused alteration must leave the old description whole, neither replaced nor cut to
    // fit.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao FROM TabGrupoCli")),
              QStringList{QStringLiteral("001|Grossistas")});

    // The widest values that fit, and altering.
    EXPECT_TRUE(dados.Grava(QStringLiteral("N"), QStringLiteral("A_%"), QString(25, u'd')));
    // The quote, the wildcards of LIKE and the Greek letters must come back exactly as given. The
    // text has 20 characters, within the limit of 25.
    EXPECT_TRUE(dados.Grava(QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("O'Neil 50% a_b Ωμέγα")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao FROM TabGrupoCli ORDER BY NumRegisto")),
              (QStringList{QStringLiteral("001|O'Neil 50% a_b Ωμέγα"), QStringLiteral("A_%|") + QString(25, u'd')}));
}

// Each of the nine tables against the entity column that holds its codes.
TEST_P(TabelaComumDadosTest, ACodeInUseIsNeverDeleted)
{
    struct Caso
    {
        QString xTabela, tabela, entidade, coluna;
    };
    const QList<Caso> casos = {
        {"tabGrupocli", "TabGrupoCli", "Clientes", "grupo"},
        {"tabFamcli", "TabFamCli", "Clientes", "familia"},
        {"tabsubFamcli", "TabSubFamCli", "Clientes", "subfamilia"},
        {"tabGrupofor", "TabGrupoFor", "Fornece", "grupo"},
        {"tabFamfor", "TabFamFor", "Fornece", "familia"},
        {"tabsubFamfor", "TabSubFamFor", "Fornece", "subfamilia"},
        {"tabGrupopro", "TabGrupoPro", "Produtos", "grupo"},
        {"tabFampro", "TabFamPro", "Produtos", "familia"},
        {"tabsubFampro", "TabSubFamPro", "Produtos", "subfamilia"},
    };
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.xTabela.toStdString());
        QString entidade, coluna;
        // Looks up where the codes of a table are used: the entity table and its column come back
        // through the two pointers.
        ASSERT_TRUE(TabelaComumDados::Utilizacao(caso.xTabela, &entidade, &coluna));
        EXPECT_EQ(entidade, caso.entidade);
        EXPECT_EQ(coluna, caso.coluna);

        insere(caso.tabela, QStringLiteral("001"));
        insere(caso.tabela, QStringLiteral("002"));
        const QString entidadeCodigo = QStringLiteral("E%1").arg(++n);
        // The entity holds 001 and nothing holds 002, so both answers are tested on the same
        // table. With the wrong column, Elimina() would find 001 free and delete it.
        insereEntidade(caso.entidade, entidadeCodigo, caso.coluna, QStringLiteral("001"));
        TabelaComumDados dados;
        ASSERT_TRUE(dados.setTabela(caso.xTabela));

        EXPECT_EQ(dados.Elimina(QStringLiteral("001"), numRegisto(caso.tabela, QStringLiteral("001"))),
                  TabelaComumDados::Eliminacao::EmUso);
        // The record number goes with the code, and the check on the remaining codes shows that
        // only this row went.
        EXPECT_EQ(dados.Elimina(QStringLiteral("002"), numRegisto(caso.tabela, QStringLiteral("002"))),
                  TabelaComumDados::Eliminacao::Eliminado);
        EXPECT_EQ(codigos(caso.tabela), QStringList{QStringLiteral("001")});
        EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());

        // Once no entity holds it, it goes.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM %1 WHERE Codigo = ?").arg(caso.entidade),
                                      {entidadeCodigo}));
        // The same object and the same arguments now succeed, so the use of a code is looked up at
        // each call and not remembered.
        EXPECT_EQ(dados.Elimina(QStringLiteral("001"), numRegisto(caso.tabela, QStringLiteral("001"))),
                  TabelaComumDados::Eliminacao::Eliminado);
        EXPECT_TRUE(codigos(caso.tabela).isEmpty());
        // Nothing holds 001 any more and no row matches, which is reported apart from a code in
        // use.
        EXPECT_EQ(dados.Elimina(QStringLiteral("001"), 999999), TabelaComumDados::Eliminacao::NadaEliminado);
    }
}

// setTabela() ignores the case of a name but Utilizacao() does not: TabGrupoCli is a table that
// can be edited, yet only the spelling tabGrupocli has a known use. Where the use is unknown, a
// code cannot be shown to be free, so Elimina() answers EmUso.
TEST_P(TabelaComumDadosTest, ANameOutsideTheNineDeletesNothing)
{
    for (const QString &nome : {QStringLiteral("TabGrupoCli"), QStringLiteral("tabgrupocli"),
                                QStringLiteral("TabExpedicoes")}) {
        SCOPED_TRACE(nome.toStdString());
        // Null pointers are passed because only the answer matters for a name that is not found.
        EXPECT_FALSE(TabelaComumDados::Utilizacao(nome, nullptr, nullptr));
        // Gives the declared name for the SQL below, since two of the three names are spellings of
        // one table.
        const QString tabela = nome.compare(QLatin1String("TabExpedicoes"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("TabExpedicoes")
                                   : QStringLiteral("TabGrupoCli");
        // TabGrupoCli comes round twice, so the 001 of the first pass has to go before it is
        // inserted again.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM %1").arg(tabela)));
        insere(tabela, QStringLiteral("001"));
        TabelaComumDados dados;
        ASSERT_TRUE(dados.setTabela(nome));
        EXPECT_EQ(dados.Elimina(QStringLiteral("001"), numRegisto(tabela, QStringLiteral("001"))),
                  TabelaComumDados::Eliminacao::EmUso);
        EXPECT_EQ(codigos(tabela), QStringList{QStringLiteral("001")});
    }
}

TEST_P(TabelaComumDadosTest, ListAndSearchFillTheFormsList)
{
    insere(QStringLiteral("TabFamPro"), QStringLiteral("001"), QStringLiteral("Bebidas"));
    insere(QStringLiteral("TabFamPro"), QStringLiteral("002"), QStringLiteral("Congelados"));
    QWidget form;
    auto *lista = new QTreeWidget(&form);
    // CarregaLista() and PesquisaLista() receive only the form and find the list in it by this
    // object name; under another name they would not fill this widget.
    lista->setObjectName(QStringLiteral("lvwLista"));
    lista->setColumnCount(3);
    // Column 1 holds the code. The codes are sorted because these checks are about which rows are
    // listed, not their order.
    const auto codigosDaLista = [lista] {
        QStringList c;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            c << lista->topLevelItem(i)->text(1);
        c.sort();
        return c;
    };
    TabelaComumDados dados;
    ASSERT_TRUE(dados.setTabela(QStringLiteral("tabFampro")));
    dados.CarregaLista(form);
    EXPECT_EQ(codigosDaLista(), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    // Column 0 must hold a positive number; toLongLong() gives 0 for text that is not one, which
    // would fail here.
    EXPECT_EQ(lista->topLevelItem(0)->text(0).toLongLong() > 0, true);

    struct Caso
    {
        const char *nome;
        QString campo, valor;
        QStringList esperados;
    };
    // A code has to match whole, so "1" does not find 001, while a description matches on a part:
    // "bid" finds Bebidas. An empty value sets no condition and lists both rows.
    const QList<Caso> casos = {
        {"code as typed", QStringLiteral("Codigo"), QStringLiteral("1"), {}},
        {"code", QStringLiteral("Codigo"), QStringLiteral("002"), {QStringLiteral("002")}},
        {"description", QStringLiteral("Descricao"), QStringLiteral("bid"), {QStringLiteral("001")}},
        {"everything", QStringLiteral("Descricao"), QString(), {QStringLiteral("001"), QStringLiteral("002")}},
        {"quote", QStringLiteral("Descricao"), QStringLiteral("O'Neil"), {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each search replaces what the list showed: the first case expects it empty straight
        // after a full load.
        dados.PesquisaLista(form, caso.campo, caso.valor);
        EXPECT_EQ(codigosDaLista(), caso.esperados);
    }

    // A refused table lists nothing.
    ASSERT_FALSE(dados.setTabela(QStringLiteral("TabFamPro;")));
    // The object had taken tabFampro before, so an empty list shows that a refused name also gives
    // up the earlier table.
    dados.CarregaLista(form);
    EXPECT_EQ(lista->topLevelItemCount(), 0);
}

// The TEST_P cases above run only through this instantiation, once for each engine.
WK_DB_ENGINES(TabelaComumDadosTest);

} // namespace
} // namespace wk
