// The lookups of the proposals (PRV) and produce (PRF) tables: situations
// taken as typed, distinct clauses and print models, print models on
// variables, contracts on three targets, plots, labels, categories and
// calibres.
#include "LookupTestEnv.h"

#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "support/HostileInputs.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// Passed as the default description. A blank code, a code not found and a window closed without a
// choice are each expected to leave this text in the description target, so a test can tell
// "default written" from "nothing written".
const QString kTodos = QStringLiteral("Todos");

// A member as the tests call it: code box, description target, the caller's
// switch, condition, default description and the condition's values.
using Member = std::function<void(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                  const QVariantList &)>;

// Seeds the tables once per test and drives the lookups through the inherited box, other and label
// widgets. Dialogs are scripted before the call that raises them, and a test ends by checking that
// the script was used up without failures.
class PropostasTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or a fatal assertion in the base SetUp returns only from that function, so it has
        // to be checked here before the database and the form are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables(LookupTables::propostas());
        // The table name is put into the text because SQL cannot bind an identifier; code and
        // description are bound. ASSERT_TRUE leaves only this lambda, so after a failed insert the
        // calls below still run, but the fatal failure recorded keeps the test body from starting.
        const auto codes = [this](const char *table, const QList<std::pair<QString, QString>> &rows) {
            for (const auto &[code, description] : rows)
                ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)")
                                             .arg(QLatin1String(table)),
                                         {code, description}));
        };
        // "07" is stored without a "7" beside it, so typing "7" shows whether the lookup pads. The
        // upper-case "A" serves the case where "a" is typed.
        codes("PRVTabSituacoes", {{"07", "Anulado"}, {"A", "Aberto"}});
        // The repeated pair is deliberate: the list must show 0007 once, while the table itself
        // holds three rows.
        codes("PRVTabClausulas", {{"0007", "Pagamento"}, {"0007", "Pagamento"}, {"0008", "Garantia"}});
        codes("PRVTabModelosPrint", {{"0007", "Modelo A4"}, {"0007", "Modelo A4"}});
        codes("PRFTabParcelas", {{"00007", "Parcela norte"}});
        codes("PRFTabEtiquetas", {{"007", "Etiqueta verde"}});
        codes("PRFTabCategorias", {{"07", "Extra"}});
        // "123" is longer than the two digits calibres are filled to, which covers a code that
        // must be neither cut nor padded.
        codes("PRFTabCalibres", {{"07", "Grande"}, {"123", "Enorme"}});
        // The first tuple fixes the element type for the braced rows after it. Process 12 goes in
        // before process 3, so the ascending list expected later cannot be mere insertion order,
        // and its two revisions give one process several subjects.
        for (const auto &[process, revision, subject] :
             {std::tuple{"0000000012", "01", "Cozinha"}, {"0000000012", "02", "Cozinha revista"},
              {"0000000003", "00", "Telhado"}})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO PRVMovContratos (Processo, Revisao, Assunto) VALUES (?, ?, ?)"),
                {process, revision, subject}));
        // Qt reports hasFocus() only for a widget in the active window, so the focus check after a
        // refused code would fail if the form were not active yet.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The member by its name; the contracts take `other` as the revision box.
    Member member(const QString &name)
    {
        PesquisaTabelas &p = PesquisaTabelas::instance();
        using Standard = void (PesquisaTabelas::*)(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                                   const QVariantList &);
        // The members are overloaded, and the Standard pointer type picks the form that takes a
        // line edit and a widget. Default arguments are not part of a pointer's type, which is why
        // all six arguments are passed on each call.
        const std::pair<const char *, Standard> standard[] = {
            {"situacoes", &PesquisaTabelas::PRV_SituacoesDocumentos},
            {"clausulas", &PesquisaTabelas::PRV_Clausulas},
            {"parcelas", &PesquisaTabelas::PRF_Parcelas},
            {"etiquetas", &PesquisaTabelas::PRF_Etiquetas},
            {"categorias", &PesquisaTabelas::PRF_Categorias},
            {"calibres", &PesquisaTabelas::PRF_CaLibres},
        };
        // fn is captured by copy because the array is local and gone by the time the returned
        // function is called.
        for (const auto &[n, fn] : standard) {
            if (name == QLatin1String(n))
                return [&p, fn](QLineEdit *b, QWidget *l, bool &browse, const QString &extra, const QString &def,
                                const QVariantList &values) { (p.*fn)(b, l, browse, extra, def, values); };
        }
        if (name == u"modelos")
            return [&p](QLineEdit *b, QWidget *l, bool &browse, const QString &extra, const QString &def,
                        const QVariantList &values) { p.PRV_ModelosPRINT(b, l, browse, extra, def, values); };
        // Reached by any name not matched above, so a new member needs its own entry before this
        // point or its name will run the contracts lookup. Capturing this lets the call read the
        // revision box when it runs.
        return [&p, this](QLineEdit *b, QWidget *l, bool &browse, const QString &extra, const QString &def,
                          const QVariantList &values) {
            p.PRV_MovContratos(b, other, l, browse, extra, def, values);
        };
    }

    // Belongs to the fixture, so each test starts with an empty script. Its record of shown
    // messages grows during a test, and checks must compare against an earlier size rather than
    // zero.
    ScriptedDialogHost dialogs;
};

TEST_P(PropostasTest, CheckPath)
{
    struct Case
    {
        const char *name;
        const char *member;
        // typed is the input; box and label are the texts expected afterwards. An empty message
        // means that no dialog may appear.
        QString typed, box, label, message;
        // The default says the revision box is left alone, as it must be for lookups that never
        // receive it. Contract cases override it: "00" when found, empty when the process is blank
        // or missing.
        QString revision = QStringLiteral("99"); // the contracts' revision box, typed "99"
    };
    // The cases separate trimming from filling: " 07 " becomes "07" for a situation, yet "7" is
    // refused there, while " 7 " for a calibre is trimmed and then filled to "07". For contracts
    // "3" becomes "0000000003" and the "99" in the revision box gives way to "00".
    const Case cases[] = {
        {"situation never padded: a stored 07 refused", "situacoes", QStringLiteral("7"), {}, kTodos,
         QStringLiteral("Situação de Documentos Inexistente")},
        {"situation as stored", "situacoes", QStringLiteral(" 07 "), QStringLiteral("07"), QStringLiteral("Anulado"), {}},
        {"situation, the stored code wins", "situacoes", QStringLiteral("a"), QStringLiteral("A"),
         QStringLiteral("Aberto"), {}},
        {"clause zero-filled to 4", "clausulas", QStringLiteral("7"), QStringLiteral("0007"),
         QStringLiteral("Pagamento"), {}},
        {"clause missing", "clausulas", QStringLiteral("9"), {}, kTodos, QStringLiteral("Cláusula Inexistente")},
        {"print model zero-filled to 4", "modelos", QStringLiteral("7"), QStringLiteral("0007"),
         QStringLiteral("Modelo A4"), {}},
        {"print model missing", "modelos", QStringLiteral("8"), {}, kTodos, QStringLiteral("Modelo Inexistente")},
        {"plot zero-filled to 5", "parcelas", QStringLiteral("7"), QStringLiteral("00007"),
         QStringLiteral("Parcela norte"), {}},
        {"plot missing", "parcelas", QStringLiteral("8"), {}, kTodos, QStringLiteral("Parcela Inexistente")},
        {"label zero-filled to 3", "etiquetas", QStringLiteral("7"), QStringLiteral("007"),
         QStringLiteral("Etiqueta verde"), {}},
        {"label missing", "etiquetas", QStringLiteral("8"), {}, kTodos, QStringLiteral("Etiqueta Inexistente")},
        {"category zero-filled to 2", "categorias", QStringLiteral("7"), QStringLiteral("07"), QStringLiteral("Extra"),
         {}},
        {"category missing", "categorias", QStringLiteral("8"), {}, kTodos, QStringLiteral("Categoria Inexistente")},
        {"calibre zero-filled to 2", "calibres", QStringLiteral(" 7 "), QStringLiteral("07"), QStringLiteral("Grande"),
         {}},
        {"calibre longer stays whole", "calibres", QStringLiteral("123"), QStringLiteral("123"),
         QStringLiteral("Enorme"), {}},
        {"calibre missing", "calibres", QStringLiteral("8"), {}, kTodos, QStringLiteral("Calibre Inexistente")},
        {"contract: process zero-filled to 10, revision and subject", "contratos", QStringLiteral("3"),
         QStringLiteral("0000000003"), QStringLiteral("Telhado"), {}, QStringLiteral("00")},
        {"contract missing", "contratos", QStringLiteral("4"), {}, kTodos, QStringLiteral("Orçamento Inexistente"), {}},
        {"blank process queries nothing", "contratos", QStringLiteral("  "), {}, kTodos, {}, {}},
        {"blank code queries nothing", "clausulas", QStringLiteral("  "), {}, kTodos, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        // A text that no case expects, so a lookup that leaves the description untouched fails.
        label->setText(QStringLiteral("antes"));
        other->setText(QStringLiteral("99"));
        // Focus starts away from the code box; finding it there after a refusal then proves that
        // the lookup moved it.
        other->setFocus();
        // Taken before the call because messages of earlier cases stay in the record.
        const qsizetype shown = dialogs.shown().size();
        // Must come before the call, since the message is answered while the lookup is still
        // running.
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        // False asks for the check of the typed code, not the list. None of these inputs may turn
        // it to true.
        bool browse = false;
        member(QString::fromLatin1(c.member))(box, label, browse, {}, kTodos, {});
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(other->text(), c.revision);
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().size(), shown);
        } else {
            // Fatal, because the lines below read the last message, which would belong to an
            // earlier case or not exist if none had been added.
            ASSERT_EQ(dialogs.shown().size(), shown + 1);
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_TRUE(box->hasFocus());
        }
    }

    // A situation stored as typed is found as typed.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO PRVTabSituacoes (Codigo, Descricao) VALUES ('7', 'Sete')")));
    // The same input was refused in the first case above; only the new row makes the difference.
    // "07" is still stored, so the result also shows that the exact code is the one taken.
    box->setText(QStringLiteral("7"));
    bool browse = false;
    PesquisaTabelas::instance().PRV_SituacoesDocumentos(box, label, browse);
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    EXPECT_EQ(label->text(), QStringLiteral("Sete"));
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PropostasTest, ContractOfSeveralRevisionsIntoAVariable)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // One of the process's rows supplies revision and subject together; the
    // revision typed takes no part.
    QVariant subject = QStringLiteral("antes");
    box->setText(QStringLiteral("12"));
    other->setText(QStringLiteral("01"));
    bool browse = false;
    p.PRV_MovContratos(box, other, &subject, browse, {}, kTodos);
    EXPECT_EQ(box->text(), QStringLiteral("0000000012"));
    // Both values are compared as a pair, since either row of process 12 is acceptable but a
    // mixture is not: "01" with "Cozinha revista" fails.
    const std::pair<QString, QString> found{other->text(), subject.toString()};
    EXPECT_TRUE(found == std::pair(QStringLiteral("01"), QStringLiteral("Cozinha"))
                || found == std::pair(QStringLiteral("02"), QStringLiteral("Cozinha revista")))
        << found.first.toStdString() << " / " << found.second.toStdString();

    // A blank process: the revision emptied, the variable takes the default.
    box->setText(QStringLiteral(" "));
    // subject still holds the text found by the previous call, so the default has to replace it.
    p.PRV_MovContratos(box, other, &subject, browse, {}, kTodos);
    EXPECT_TRUE(other->text().isEmpty());
    EXPECT_EQ(subject, QVariant(kTodos));

    // The caller's condition (a value bound) narrows the check and the list
    // alike, and stays as it was.
    const QString extra = QStringLiteral(" and Revisao<>?");
    // Bound to the question mark in the condition. Without revision 01, process 12 has only
    // revision 02 left, so this result is exact where the earlier one allowed two rows.
    const QVariantList values{QStringLiteral("01")};
    box->setText(QStringLiteral("12"));
    p.PRV_MovContratos(box, other, &subject, browse, extra, {}, values);
    EXPECT_EQ(other->text(), QStringLiteral("02"));
    EXPECT_EQ(subject, QVariant(QStringLiteral("Cozinha revista")));
    QStringList revisions;
    // The callback runs inside the later lookup call, while the window is open, and fills
    // revisions by reference. It has to close the window itself for that call to return.
    dialogs.onDialog(window([&revisions](WPesquisaNOVA &w) {
        revisions = column(w, 1);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // Goes straight to the list, even though the box holds a valid process from the check above.
    browse = true;
    p.PRV_MovContratos(box, other, &subject, browse, extra, {}, values);
    // "00" belongs to process 3: the list is narrowed by the caller's condition but not by the
    // process in the box.
    EXPECT_EQ(revisions, (QStringList{"00", "02"}));
    EXPECT_EQ(extra, QStringLiteral(" and Revisao<>?"));
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PropostasTest, ContractsBrowseByProcessAndRevision)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // The browse button: listed by process and revision; the window offers
    // the process as the key's field, so a key typed there searches it.
    QString key, field;
    QStringList processes, revisions, searched;
    // The first three reads show the window as it opens. The search then leaves the two rows of
    // process 12, and one step down moves from revision 01 to 02, so the values returned must come
    // from the selected row and not simply from the first.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        key = w.txtChave->text();
        field = w.cmbCampos->currentText();
        processes = column(w, 0);
        revisions = column(w, 1);
        w.txtChave->setText(QStringLiteral("0000000012"));
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        searched = column(w, 1);
        QTest::keyClick(w.lvwTabela, Qt::Key_Down);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("12"));
    other->setText(QStringLiteral("99"));
    // This form has no switch and opens the list at once.
    p.PRV_MovContratos(box, other, label);
    EXPECT_TRUE(key.isEmpty()) << "a typed process is not the key";
    EXPECT_EQ(field, QStringLiteral("Processo"));
    // Process 12 appears twice because each revision is a row of its own.
    EXPECT_EQ(processes, (QStringList{"0000000003", "0000000012", "0000000012"}));
    EXPECT_EQ(revisions, (QStringList{"00", "01", "02"}));
    EXPECT_EQ(searched, (QStringList{"01", "02"}));
    EXPECT_EQ(box->text(), QStringLiteral("0000000012"));
    EXPECT_EQ(other->text(), QStringLiteral("02"));
    EXPECT_EQ(label->text(), QStringLiteral("Cozinha revista"));

    struct Case
    {
        const char *name;
        // typed goes into the process box; key and field are what the window must show on opening.
        // The last three strings are expected in the boxes and the label after it closes.
        QString typed, key, field;
        bool choose;
        QString process, revision, subject;
    };
    // The leading character picks the search field and is removed from the key: a typed \Telh
    // opens on Assunto with "Telh". A lone slash still opens the window, on Processo with an empty
    // key.
    const Case cases[] = {
        {"\\ searches the subject", QStringLiteral("\\Telh"), QStringLiteral("Telh"), QStringLiteral("Assunto"), true,
         QStringLiteral("0000000003"), QStringLiteral("00"), QStringLiteral("Telhado")},
        {"/ searches the process", QStringLiteral("/0000000003"), QStringLiteral("0000000003"),
         QStringLiteral("Processo"), true, QStringLiteral("0000000003"), QStringLiteral("00"), QStringLiteral("Telhado")},
        {"closed without a choice empties all three", QStringLiteral("/"), {}, QStringLiteral("Processo"), false, {}, {},
         kTodos},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.onDialog(window([&, choose = c.choose](WPesquisaNOVA &w) {
            key = w.txtChave->text();
            field = w.cmbCampos->currentText();
            QTest::mouseClick(choose ? w.Selecionar : w.Cancelar, Qt::LeftButton);
        }));
        box->setText(c.typed);
        other->setText(QStringLiteral("99"));
        // Starts false, so the true expected after the call can only come from the prefix in the
        // box.
        bool browse = false;
        p.PRV_MovContratos(box, other, label, browse, {}, kTodos);
        EXPECT_TRUE(browse);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(box->text(), c.process);
        EXPECT_EQ(other->text(), c.revision);
        EXPECT_EQ(label->text(), c.subject);
    }
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PropostasTest, PrintModelsOnVariables)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // The blanks and the missing zeros show that a variable is normalised like a box: " 7 " is
    // written back as "0007".
    QVariant code = QStringLiteral(" 7 ");
    QVariant description;
    bool browse = false;
    p.PRV_ModelosPRINT(&code, &description, browse, {}, kTodos);
    EXPECT_EQ(code, QVariant(QStringLiteral("0007")));
    EXPECT_EQ(description, QVariant(QStringLiteral("Modelo A4")));

    dialogs.expectMessage(QStringLiteral("Modelo Inexistente"), MessageAnswer::Ok);
    // description still holds "Modelo A4" here, so a refusal that left it alone would be noticed.
    code = QStringLiteral("8");
    p.PRV_ModelosPRINT(&code, &description, browse, {}, kTodos);
    // A refused code leaves an empty string in the variable, not the "8" that was typed.
    EXPECT_EQ(code, QVariant(QString()));
    EXPECT_EQ(description, QVariant(kTodos));

    // Browsed from a variable: each pair listed once, the choice into both.
    QString key, field;
    QStringList listed;
    // No row is picked before Selecionar is clicked, so the result relies on the window having a
    // current row when it opens.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        key = w.txtChave->text();
        field = w.cmbCampos->currentText();
        listed = column(w, 0);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // The prefix works from a variable as well: browse is still false before the call, and the
    // window opens with "Mod" as the key on the description.
    code = QStringLiteral("\\Mod");
    p.PRV_ModelosPRINT(&code, &description, browse);
    EXPECT_TRUE(browse);
    EXPECT_EQ(key, QStringLiteral("Mod"));
    EXPECT_EQ(field, QStringLiteral("Descrição"));
    // Two identical rows are stored, so a list without distinct would give 0007 twice.
    EXPECT_EQ(listed, QStringList{"0007"});
    EXPECT_EQ(code, QVariant(QStringLiteral("0007")));
    EXPECT_EQ(description, QVariant(QStringLiteral("Modelo A4")));
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PropostasTest, TheFormsWithoutTheSwitchBrowse)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    struct Case
    {
        const char *name;
        // Wraps each call so that members with different parameter lists can share one loop.
        std::function<void()> call;
        QString field;
        QStringList listed;
    };
    // Only the first column is compared. The duplicate clause and print model rows collapse to one
    // entry, but process 12 stays twice because its rows differ in revision and subject.
    const Case cases[] = {
        {"situations", [&] { p.PRV_SituacoesDocumentos(box, label); }, QStringLiteral("Código"), {"07", "A"}},
        {"clauses, each pair once", [&] { p.PRV_Clausulas(box, label); }, QStringLiteral("Código"), {"0007", "0008"}},
        {"print models, each pair once", [&] { p.PRV_ModelosPRINT(box, label); }, QStringLiteral("Código"), {"0007"}},
        {"contracts", [&] { p.PRV_MovContratos(box, other, label); }, QStringLiteral("Processo"),
         {"0000000003", "0000000012", "0000000012"}},
        {"plots", [&] { p.PRF_Parcelas(box, label); }, QStringLiteral("Código"), {"00007"}},
        {"labels", [&] { p.PRF_Etiquetas(box, label); }, QStringLiteral("Código"), {"007"}},
        {"categories", [&] { p.PRF_Categorias(box, label); }, QStringLiteral("Código"), {"07"}},
        {"calibres", [&] { p.PRF_CaLibres(box, label); }, QStringLiteral("Código"), {"07", "123"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // If the window never opens, this text remains and the emptiness check below fails,
        // instead of passing on an untouched empty string.
        QString key = QStringLiteral("not opened"), field;
        QStringList listed;
        dialogs.onDialog(window([&](WPesquisaNOVA &w) {
            key = w.txtChave->text();
            field = w.cmbCampos->currentText();
            listed = column(w, 0);
            QTest::mouseClick(w.Cancelar, Qt::LeftButton);
        }));
        // A plain code without a prefix must not reach the window as its key; the list therefore
        // shows every row and not just those matching "7".
        box->setText(QStringLiteral("7"));
        label->setText(QStringLiteral("antes"));
        c.call();
        EXPECT_TRUE(key.isEmpty()) << key.toStdString();
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(listed, c.listed);
        // Cancelling empties both targets. No default description is passed in this form, so the
        // label ends up blank and does not keep "antes".
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_TRUE(label->text().isEmpty());
    }
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PropostasTest, CallersConditionNarrowsBothPathsAndStaysAsItWas)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    const QString extra = QStringLiteral(" and Descricao<>?");
    // Excludes both stored copies of clause 0007 and leaves 0008 as the only row.
    const QVariantList values{QStringLiteral("Pagamento")};
    // Clause 0007 exists, yet typing "7" must be refused as missing, because the condition takes
    // part in the check.
    dialogs.expectMessage(QStringLiteral("Cláusula Inexistente"), MessageAnswer::Ok);
    box->setText(QStringLiteral("7"));
    bool browse = false;
    p.PRV_Clausulas(box, label, browse, extra, {}, values);
    EXPECT_TRUE(box->text().isEmpty());
    // The counterpart: a row that meets the condition is still found, with "8" filled to "0008".
    box->setText(QStringLiteral("8"));
    p.PRV_Clausulas(box, label, browse, extra, {}, values);
    EXPECT_EQ(box->text(), QStringLiteral("0008"));
    EXPECT_EQ(label->text(), QStringLiteral("Garantia"));

    QStringList listed;
    dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
        listed = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // Same condition and value as in the check, now applied to the list.
    browse = true;
    p.PRV_Clausulas(box, label, browse, extra, {}, values);
    EXPECT_EQ(listed, QStringList{"0008"});
    EXPECT_EQ(extra, QStringLiteral(" and Descricao<>?"));
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PropostasTest, HostileValuesStayValues)
{
    // The message each member gives for a code not found. Hostile text must end in this ordinary
    // refusal, not in a database error or a match.
    const std::pair<const char *, QString> members[] = {
        {"situacoes", QStringLiteral("Situação de Documentos Inexistente")},
        {"clausulas", QStringLiteral("Cláusula Inexistente")},
        {"modelos", QStringLiteral("Modelo Inexistente")},
        {"contratos", QStringLiteral("Orçamento Inexistente")},
        {"parcelas", QStringLiteral("Parcela Inexistente")},
        {"etiquetas", QStringLiteral("Etiqueta Inexistente")},
        {"categorias", QStringLiteral("Categoria Inexistente")},
        {"calibres", QStringLiteral("Calibre Inexistente")},
    };
    const QString extra = QStringLiteral(" and Descricao<>?");
    // Each input is tried in three roles: as a typed code, as the window's search key and as a
    // value bound to the caller's condition.
    for (const HostileInput &hostile : hostileInputs()) {
        SCOPED_TRACE(hostile.name);
        for (const auto &[name, message] : members) {
            SCOPED_TRACE(name);
            const Member call = member(QString::fromLatin1(name));
            // In the code box.
            dialogs.expectMessage(message, MessageAnswer::Ok);
            box->setText(hostile.text);
            bool browse = false;
            call(box, label, browse, {}, {}, {});
            EXPECT_TRUE(box->text().isEmpty());
            // As the window's key, on the description and on the code.
            for (const QChar prefix : {u'\\', u'/'}) {
                // Replaced only when the window opens, so an empty list proves that the search ran
                // and matched nothing.
                QStringList listed{QStringLiteral("not run")};
                dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
                    listed = column(w, 0);
                    QTest::mouseClick(w.Cancelar, Qt::LeftButton);
                }));
                // The prefix is added in front of the hostile text, which makes the whole of that
                // text the key: first on the description, then on the code.
                box->setText(prefix + hostile.text);
                call(box, label, browse, {}, {}, {});
                EXPECT_TRUE(listed.isEmpty()) << listed.join(u',').toStdString();
            }
        }
        // As the value of the caller's condition.
        box->setText(QStringLiteral("7"));
        bool browse = false;
        // The hostile text stands where a description is compared. It differs from "Extra", so
        // category 07 must still be found; had the text changed the statement, the lookup could
        // fail or return something else.
        PesquisaTabelas::instance().PRF_Categorias(box, label, browse, extra, {}, {hostile.text});
        EXPECT_EQ(label->text(), QStringLiteral("Extra"));
    }
    EXPECT_EQ(extra, QStringLiteral(" and Descricao<>?"));
    // The counts are those inserted by SetUp, duplicates included, so rows deleted or added by any
    // of the inputs would show here.
    for (const auto &[table, count] :
         {std::pair{"PRVTabSituacoes", 2}, {"PRVTabClausulas", 3}, {"PRVTabModelosPrint", 2}, {"PRVMovContratos", 3},
          {"PRFTabParcelas", 1}, {"PRFTabEtiquetas", 1}, {"PRFTabCategorias", 1}, {"PRFTabCalibres", 2}})
        EXPECT_EQ(rows(table), count) << table;
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// TEST_P only declares a parameterised test; without an instantiation for this suite none of the
// bodies above would run.
WK_DB_ENGINES(PropostasTest);

} // namespace
} // namespace wk
