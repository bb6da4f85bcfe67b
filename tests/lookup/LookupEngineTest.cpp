// What the lookup engine offers members beyond the plain code tables:
// variables as targets, a member's own code condition, further targets filled
// from the chosen or found row, codes taken as typed, and a connection of the
// member's own that is closed on every way out.
#include "LookupTestEnv.h"

#include "platform/Money.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace wk {
namespace {

// Runs the lookup engine against a small contracts table and checks what it writes into its
// targets, both as a check of a typed code and as a search through the window. Each test starts
// from the spec contratos() builds, changes the members it is about, and calls PesquisaPadrao with
// browse false for a check or true for a search. Answers to windows and messages are queued on the
// shared dialog host before the call that raises them, because that call does not return until
// they are closed.
class LookupEngineTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // An ASSERT or a skip in the base SetUp only leaves that function, so without this test
        // the code below would use a database that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({TableSpec{QStringLiteral("TabContratos"),
                                {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Codigo")),
                                 Columns::text(QStringLiteral("Outro")), Columns::text(QStringLiteral("Serie")),
                                 Columns::text(QStringLiteral("Descricao"))},
                                {}}});
        // Values in the order Codigo, Outro, Serie, Descricao. Each row serves one rule: a dotted
        // code with its undotted form in Outro, a code reached by zero filling, and one that
        // begins with a blank.
        const QList<QStringList> rows = {
            {QStringLiteral("2.1.1"), QStringLiteral("211"), QStringLiteral("A"), QStringLiteral("Clientes")},
            {QStringLiteral("007"), QStringLiteral(""), QStringLiteral("B"), QStringLiteral("Sete")},
            {QStringLiteral(" x"), QStringLiteral(""), QStringLiteral("C"), QStringLiteral("Com branco")},
        };
        for (const QStringList &r : rows)
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO TabContratos (Codigo, Outro, Serie, Descricao) VALUES (?, ?, ?, ?)"),
                {r[0], r[1], r[2], r[3]}));
    }

    // Returned by value, so a test can change its copy without touching the others. With ZeroFill
    // and length 3, a typed 7 is looked up as 007. The captions in colunas follow the order of the
    // columns in selectCabeca, and the two must be changed together.
    LookupSpec contratos() const
    {
        LookupSpec s = LookupSpec::membro(QStringLiteral("Contratos"), QStringLiteral("TabContratos"),
                                          LookupSpec::CodeRule::ZeroFill, 3, QStringLiteral("Contrato Inexistente"));
        s.colunas = QStringLiteral("Código,1200/Série,800/Descrição,5000/");
        s.selectCabeca = QStringLiteral("Select Codigo,Serie,Descricao from TabContratos With (NoLock) ");
        s.campos = {{}, {QStringLiteral("Codigo"), QStringLiteral("Código")},
                    {QStringLiteral("Serie"), QStringLiteral("Série")},
                    {QStringLiteral("Descricao"), QStringLiteral("Descrição")}};
        return s;
    }

    ScriptedDialogHost dialogs;
};

TEST_P(LookupEngineTest, VariablesTakeTheValuesOfControls)
{
    QVariant code = QStringLiteral("7");
    // Starts as a number, so the test also shows that the variable takes on a text whatever type
    // it held.
    QVariant description = 0;
    bool browse = false;
    PesquisaTabelas::instance().PesquisaPadrao(contratos(), &code, &description, browse);
    EXPECT_EQ(code.toString(), QStringLiteral("007"));
    EXPECT_EQ(description.toString(), QStringLiteral("Sete"));

    // A blank code: the variable takes an empty text, then the default.
    code = QStringLiteral("  ");
    PesquisaTabelas::instance().PesquisaPadrao(contratos(), &code, &description, browse, {}, QStringLiteral("Todos"));
    EXPECT_EQ(code.toString(), QString());
    EXPECT_EQ(description.toString(), QStringLiteral("Todos"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(LookupEngineTest, OwnCodeConditionBindsTheCodeToEveryMarker)
{
    LookupSpec s = contratos();
    s.regra = LookupSpec::CodeRule::Custom;
    // Works on a copy, since remove() edits in place and the text arrives const. Both 2.1.1 and
    // 211 come out as 211.
    s.normalizacao = [](const QString &t) { return QString(t).remove(u'.'); };
    s.repintar = false;
    // One code serves two markers. The typed 211 differs from the dotted Codigo and equals only
    // Outro, so the row is found only if the second marker is bound as well; the box then shows
    // the row's own code, 2.1.1.
    s.condicaoCodigo = QStringLiteral(" and (Codigo=? or Outro=?)");
    for (const QString &typed : {QStringLiteral("2.1.1"), QStringLiteral("211")}) {
        box->setText(typed);
        bool browse = false;
        PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse);
        EXPECT_EQ(box->text(), QStringLiteral("2.1.1")) << typed.toStdString();
        EXPECT_EQ(label->text(), QStringLiteral("Clientes")) << typed.toStdString();
    }
    // Dots only: a blank code, no query, no message.
    box->setText(QStringLiteral("..."));
    bool browse = false;
    PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse, {}, QStringLiteral("Todas"));
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), QStringLiteral("Todas"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(LookupEngineTest, FurtherTargetsFollowTheChosenAndTheFoundRow)
{
    // Although a child of the form, it lives on the stack. It is destroyed when the test body
    // ends, before TearDown deletes the form, so the form no longer owns it by then.
    QLineEdit series(form.get());
    QVariant subject;
    LookupSpec s = contratos();
    s.elementoDescricao = 3;
    s.colunasExtra = QStringLiteral("Serie");
    // The numbers match the 1-based places of Serie and Descricao in the select. The spec keeps
    // pointers to series and subject, so both must outlive every call made with it.
    s.preenchimentos = {{2, QStringLiteral("Serie"), LookupAlvo(&series)}, {3, QStringLiteral("Descricao"), &subject}};

    // A search: number, series, label and subject from the chosen row.
    dialogs.onDialog(window([](WPesquisaNOVA &w) {
        const auto found = w.lvwTabela->findItems(QStringLiteral("2.1.1"), Qt::MatchExactly, 0);
        // Inside the handler a failed ASSERT leaves only the lambda, not the test; the checks
        // after the call still run.
        ASSERT_EQ(found.size(), 1);
        w.lvwTabela->setCurrentItem(found.first());
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    bool browse = true;
    PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse);
    EXPECT_EQ(box->text(), QStringLiteral("2.1.1"));
    EXPECT_EQ(series.text(), QStringLiteral("A"));
    EXPECT_EQ(label->text(), QStringLiteral("Clientes"));
    EXPECT_EQ(subject.toString(), QStringLiteral("Clientes"));

    // A search closed without a choice empties all of them.
    dialogs.onDialog(window([](WPesquisaNOVA &w) { QTest::mouseClick(w.Cancelar, Qt::LeftButton); }));
    // browse is not set again, so this relies on the first search having left it true; the box
    // still holds 2.1.1, which would otherwise be checked as a code.
    PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(series.text(), QString());
    EXPECT_EQ(label->text(), QString());
    EXPECT_EQ(subject.toString(), QString());

    // A check fills them from the found row; a refused code empties them.
    box->setText(QStringLiteral("7"));
    browse = false;
    PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse);
    EXPECT_EQ(series.text(), QStringLiteral("B"));
    EXPECT_EQ(subject.toString(), QStringLiteral("Sete"));
    // 8 is filled to 008, which no row has. The targets still hold B and Sete from the check
    // before, so emptying them is visible.
    box->setText(QStringLiteral("8"));
    dialogs.expectMessage(QStringLiteral("Contrato Inexistente"), MessageAnswer::Ok);
    PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse);
    EXPECT_EQ(series.text(), QString());
    EXPECT_EQ(subject.toString(), QString());
    EXPECT_EQ(dialogs.pendingMessages(), 0);
}

TEST_P(LookupEngineTest, CodesAsTypedKeepLeadingBlanksAndDropTrailingOnes)
{
    LookupSpec s = contratos();
    // Leaves the rule at ZeroFill on purpose: the third case shows that a code taken as typed is
    // not filled, so 7 does not reach 007 and is refused.
    s.aparar = false;
    struct Case
    {
        const char *name;
        QString typed;
        QString box; // after the call
        QString label;
        bool refused;
    } cases[] = {
        {"leadingBlankCounts", QStringLiteral(" x"), QStringLiteral(" x"), QStringLiteral("Com branco"), false},
        {"trailingBlanksIgnored", QStringLiteral(" x  "), QStringLiteral(" x"), QStringLiteral("Com branco"), false},
        {"neverFilled", QStringLiteral("7"), QString(), QString(), true},
        {"prefixAfterABlankIsACode", QStringLiteral(" /x"), QString(), QString(), true},
    };
    for (const Case &c : cases) {
        box->setText(c.typed);
        if (c.refused)
            dialogs.expectMessage(QStringLiteral("Contrato Inexistente"), MessageAnswer::Ok);
        bool browse = false;
        PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse);
        // For the code with a blank before the slash this shows that the call stayed a check and
        // did not turn into a search; it is refused because no row holds that text.
        EXPECT_FALSE(browse) << c.name;
        EXPECT_EQ(box->text(), c.box) << c.name;
        EXPECT_EQ(label->text(), c.label) << c.name;
    }
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(LookupEngineTest, OwnConnectionIsClosedOnEveryWayOut)
{
    std::shared_ptr<Connection> opened;
    LookupSpec s = contratos();
    bool answer = true;
    // Captures by reference, so the later changes to answer take effect without building the spec
    // again. The second pointer kept in opened holds the connection alive after the engine lets go
    // of it, so isOpen() tells whether it was really closed.
    s.ligacaoPropria = [&](std::shared_ptr<Connection> &ligacao) {
        ligacao = std::make_shared<Connection>();
        EXPECT_TRUE(openConnection(*ligacao));
        opened = ligacao;
        return answer;
    };

    // A check on it, then closed.
    box->setText(QStringLiteral("7"));
    bool browse = false;
    PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse);
    EXPECT_EQ(label->text(), QStringLiteral("Sete"));
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->isOpen());

    // A search on it, then closed.
    opened.reset();
    // Selects without moving in the list, so the row is whichever is current when the window
    // opens; the test asks only that some code arrived.
    dialogs.onDialog(window([](WPesquisaNOVA &w) { QTest::mouseClick(w.Selecionar, Qt::LeftButton); }));
    browse = true;
    PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse);
    EXPECT_FALSE(box->text().isEmpty());
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->isOpen());

    // The member gives up: everything emptied, no default description, closed.
    opened.reset();
    answer = false;
    box->setText(QStringLiteral("7"));
    browse = false;
    PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse, {}, QStringLiteral("Todos"));
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), QString());
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->isOpen());

    // A step that throws still closes it.
    opened.reset();
    answer = true;
    // The hook is reached only once a row is found, which is why the box gets 7, a code that
    // exists as 007. The exception must come out of PesquisaPadrao with the connection closed on
    // the way.
    s.aposEncontrar = [](Recordset &) { throw std::runtime_error("hook"); };
    box->setText(QStringLiteral("7"));
    EXPECT_THROW(PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse), std::runtime_error);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->isOpen());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

WK_DB_ENGINES(LookupEngineTest);

} // namespace
} // namespace wk
