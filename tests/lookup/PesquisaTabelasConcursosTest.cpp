// The lookups of the tenders (CON) and meter-reading tables: the tender code
// tables, the tender processes with their client in the list, the tariffs
// and the reading groupings with the caller's join and distinct word.
#include "LookupTestEnv.h"

#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "support/HostileInputs.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

#include <stdexcept>

namespace wk {
namespace {

// Drives the tender and meter-reading lookups against seeded tables and compares the code box, the
// label and the search window with what is expected. memberNamed turns a short name into a
// callable of one common shape, so the loops can treat the members alike although one takes extra
// arguments. Window handlers and message answers are queued before each call. The sentinel values
// set beforehand tell an empty result from a window that never opened. The tests for processes and
// reading groupings call their members directly, to reach what the common shape leaves out.
const QString kTodos = QStringLiteral("Todos");

// A member as the tests call it: code box, description, the caller's switch,
// condition, default description and the condition's values.
using Standard = void (PesquisaTabelas::*)(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                           const QVariantList &);
using Member = std::function<void(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                  const QVariantList &)>;

// Looks the name up among the members with the Standard signature and wraps the match in a lambda.
// A name not in the table, "agrupamentos" being the one used here, gets Agrupamentos_Leituras. A
// new standard member must therefore be entered in the table, or its cases would run against the
// reading groupings.
Member memberNamed(const QString &name)
{
    // p refers to the shared object, not to a local one, so the returned lambdas can go on using
    // it after this function has ended.
    PesquisaTabelas &p = PesquisaTabelas::instance();
    const std::pair<const char *, Standard> standard[] = {
        {"linhas", &PesquisaTabelas::CON_TabLinhasDocumentos},
        {"situacoes", &PesquisaTabelas::CON_TabSituacoes},
        {"modelos", &PesquisaTabelas::CON_TabModelosPrint},
        {"fases", &PesquisaTabelas::CON_TabFases},
        {"concorrencia", &PesquisaTabelas::CON_TabConcorrencia},
        {"classificacoes", &PesquisaTabelas::CON_TabClassificaProcessos},
        {"oportunidades", &PesquisaTabelas::CON_TabOportunidades},
        {"agrupamentosCON", &PesquisaTabelas::CON_TabAgrupamentos},
        {"processos", &PesquisaTabelas::CON_Processos},
        {"tarifarios", &PesquisaTabelas::Tarifarios_Leituras},
    };
    for (const auto &[n, fn] : standard) {
        // fn is captured by value because the table it comes from is gone once the function
        // returns.
        if (name == QLatin1String(n))
            return [&p, fn](QLineEdit *b, QWidget *l, bool &browse, const QString &extra, const QString &def,
                            const QVariantList &values) { (p.*fn)(b, l, browse, extra, def, values); };
    }
    // This member takes a join and a distinct word between the default description and the values,
    // so its address does not fit Standard. Both are passed empty here;
    // ReadingGroupingsWithTheCallersJoinAndDistinct covers them.
    return [&p](QLineEdit *b, QWidget *l, bool &browse, const QString &extra, const QString &def,
                const QVariantList &values) { p.Agrupamentos_Leituras(b, l, browse, extra, def, {}, {}, values); };
}

// Gives each test freshly created tender and reading tables with a fixed set of rows. Expected
// lists and the closing row counts in HostileValuesStayValues depend on those rows, so a change to
// the seed has to be carried over to both.
class ConcursosTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // The base SetUp may have skipped or failed; that ends only the base function, so it has
        // to be asked for here before touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables(LookupTables::concursos());
        // Returns nothing, as ASSERT_TRUE requires of the function it stands in. A failed insert
        // leaves the lambda only, and the next table is still filled, but the fatal failure is
        // recorded and GoogleTest does not run the test body.
        const auto codes = [this](const char *table, const QList<std::pair<QString, QString>> &rows) {
            for (const auto &[code, description] : rows)
                ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)")
                                             .arg(QLatin1String(table)),
                                         {code, description}));
        };
        // The line "0007" is stored twice with the same description, so that the browse can show
        // each pair only once and the check has to cope with two equal rows.
        codes("CONTabDocumentosLinhas",
              {{"0007", "Mão-de-obra"}, {"0007", "Mão-de-obra"}, {"0008", "Material"}});
        // Each code is stored at the full width of its table, two characters here and up to five
        // below. The check tests type a bare "7" and expect this form back.
        codes("CONTabSituacoes", {{"07", "Em curso"}});
        codes("ConTabModelosImp", {{"0007", "Modelo do concurso"}});
        codes("CONTabFases", {{"007", "Propostas"}});
        codes("CONTabConcorre", {{"00007", "Concorrente Lda"}});
        codes("CONTabClassificaProc", {{"07", "Público"}});
        codes("CONTabOportunidades", {{"007", "Escola nova"}});
        codes("CONTabAgrupamentos", {{"007", "Agrupamento norte"}});
        // Repeated like the document lines, for the same reason. TabAgrupamentos below has no
        // repeats of its own; there they come from the caller's join.
        codes("TabTarifarios", {{"00007", "Doméstico"}, {"00007", "Doméstico"}, {"00008", "Comercial"}});
        codes("TabAgrupamentos", {{"00007", "Zona alta"}, {"00008", "Zona baixa"}});
        // One number has the fifteen characters that short input is filled to, the other has
        // sixteen and shows that longer input is not cut. Each description differs from its
        // client, so a label filled from the wrong column is noticed.
        for (const auto &[number, description, client] :
             {std::tuple{"000000000000012", "Escola primária", "Câmara Municipal"},
              {"1234567890123456", "Estrada nacional", "Junta de Freguesia"}})
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO CONMovProcessos (ProcessoNumero, ProcessoDescricao, "
                                                    "ClienteDescricaoOficial) VALUES (?, ?, ?)"),
                                     {number, description, client}));
        // hasFocus() is true only within the active window, so the focus check in CheckPath would
        // fail if the form were not yet active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Answers what the lookups open and records what was shown. Being part of the fixture, it
    // starts empty for each test.
    ScriptedDialogHost dialogs;
};

// Checks typed codes without opening a window, one found and one missing code for each member. The
// found code comes back filled with its description; a missing one empties the box, sets the
// default description and shows the member's critical message.
TEST_P(ConcursosTest, CheckPath)
{
    struct Case
    {
        const char *name;
        const char *member;
        // Empty box and message together stand for a blank code: nothing found, yet nothing to
        // complain about.
        QString typed, box, label, message;
    };
    // The width differs by member: "7" becomes "07" for situations, "007" for phases, "0007" for
    // print models and "00007" for tariffs, and "12" becomes a process number of fifteen
    // characters. Sixteen typed digits are compared whole. The process label must be "Escola
    // primária", not the client's name. Tender and reading groupings share the same message text.
    const Case cases[] = {
        {"document line zero-filled to 4", "linhas", QStringLiteral("7"), QStringLiteral("0007"),
         QStringLiteral("Mão-de-obra"), {}},
        {"document line missing", "linhas", QStringLiteral("9"), {}, kTodos,
         QStringLiteral("Linha de Documento Inexistente")},
        {"situation zero-filled to 2", "situacoes", QStringLiteral(" 7 "), QStringLiteral("07"),
         QStringLiteral("Em curso"), {}},
        {"situation missing", "situacoes", QStringLiteral("9"), {}, kTodos, QStringLiteral("Situação Inexistente")},
        {"print model zero-filled to 4", "modelos", QStringLiteral("7"), QStringLiteral("0007"),
         QStringLiteral("Modelo do concurso"), {}},
        {"print model missing", "modelos", QStringLiteral("9"), {}, kTodos, QStringLiteral("Modelo Inexistente")},
        {"phase zero-filled to 3", "fases", QStringLiteral("7"), QStringLiteral("007"), QStringLiteral("Propostas"),
         {}},
        {"phase missing", "fases", QStringLiteral("9"), {}, kTodos, QStringLiteral("Fase Inexistente")},
        {"competitor zero-filled to 5", "concorrencia", QStringLiteral("7"), QStringLiteral("00007"),
         QStringLiteral("Concorrente Lda"), {}},
        {"competitor missing", "concorrencia", QStringLiteral("9"), {}, kTodos,
         QStringLiteral("Concorrente Inexistente")},
        {"classification zero-filled to 2", "classificacoes", QStringLiteral("7"), QStringLiteral("07"),
         QStringLiteral("Público"), {}},
        {"classification missing", "classificacoes", QStringLiteral("9"), {}, kTodos,
         QStringLiteral("Classificação Inexistente")},
        {"opportunity zero-filled to 3", "oportunidades", QStringLiteral("7"), QStringLiteral("007"),
         QStringLiteral("Escola nova"), {}},
        {"opportunity missing", "oportunidades", QStringLiteral("9"), {}, kTodos,
         QStringLiteral("Oportunidade Inexistente")},
        {"tender grouping zero-filled to 3", "agrupamentosCON", QStringLiteral("7"), QStringLiteral("007"),
         QStringLiteral("Agrupamento norte"), {}},
        {"tender grouping missing", "agrupamentosCON", QStringLiteral("8"), {}, kTodos,
         QStringLiteral("Agrupamento Inexistente")},
        {"process zero-filled to 15, its description not the client", "processos", QStringLiteral("12"),
         QStringLiteral("000000000000012"), QStringLiteral("Escola primária"), {}},
        {"process longer than 15 checked whole", "processos", QStringLiteral("1234567890123456"),
         QStringLiteral("1234567890123456"), QStringLiteral("Estrada nacional"), {}},
        {"process missing", "processos", QStringLiteral("13"), {}, kTodos, QStringLiteral("Processo Inexistente")},
        {"tariff zero-filled to 5", "tarifarios", QStringLiteral("7"), QStringLiteral("00007"),
         QStringLiteral("Doméstico"), {}},
        {"tariff missing", "tarifarios", QStringLiteral("9"), {}, kTodos, QStringLiteral("Tarifário Inexistente")},
        {"reading grouping zero-filled to 5", "agrupamentos", QStringLiteral("7"), QStringLiteral("00007"),
         QStringLiteral("Zona alta"), {}},
        {"reading grouping missing: the tenders' message", "agrupamentos", QStringLiteral("9"), {}, kTodos,
         QStringLiteral("Agrupamento Inexistente")},
        {"blank code queries nothing", "processos", QStringLiteral("  "), {}, kTodos, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        // Stale text that has to be replaced in every case, including the blank code, where the
        // label must become the default description.
        label->setText(QStringLiteral("antes"));
        // Starts with the focus elsewhere, so that the later check on the box shows that the
        // refusal moved it there.
        other->setFocus();
        // shown() keeps the messages of earlier cases too, so only the difference from this count
        // belongs to the current case.
        const qsizetype shown = dialogs.shown().size();
        // The host compares against this exact text, so a member giving another member's message
        // is caught.
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        bool browse = false;
        // An empty condition without values leaves the whole table open to the check; kTodos is
        // the description for a code not found.
        memberNamed(QString::fromLatin1(c.member))(box, label, browse, {}, kTodos, {});
        // Unprefixed text with the switch off must stay on the check path and leave the switch as
        // it was.
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().size(), shown);
        } else {
            // Stops the test if no message was recorded, because last() needs at least one entry.
            ASSERT_EQ(dialogs.shown().size(), shown + 1);
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_TRUE(box->hasFocus());
        }
    }
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Calling these members with just box and label opens the search window straight away; the
// two-argument CRM lookups check the typed code instead. The window ignores what was typed, starts
// on the code field, and closing it leaves both box and label empty.
TEST_P(ConcursosTest, TheFormsWithoutTheSwitchBrowse)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    struct Case
    {
        const char *name;
        // The overloads are called by name inside a lambda, since memberNamed wraps only the full
        // forms. The lambdas capture by reference and are run within this test, while everything
        // they use still exists.
        std::function<void()> call;
        QString field;
        QStringList listed;
    };
    // Document lines and tariffs have three rows each but list two codes, as their repeated pair
    // is shown once. Processes name their first field "Nº do Processo" where the others say
    // "Código".
    const Case cases[] = {
        {"document lines, each pair once", [&] { p.CON_TabLinhasDocumentos(box, label); }, QStringLiteral("Código"),
         {"0007", "0008"}},
        {"situations", [&] { p.CON_TabSituacoes(box, label); }, QStringLiteral("Código"), {"07"}},
        {"print models", [&] { p.CON_TabModelosPrint(box, label); }, QStringLiteral("Código"), {"0007"}},
        {"phases", [&] { p.CON_TabFases(box, label); }, QStringLiteral("Código"), {"007"}},
        {"competitors", [&] { p.CON_TabConcorrencia(box, label); }, QStringLiteral("Código"), {"00007"}},
        {"classifications", [&] { p.CON_TabClassificaProcessos(box, label); }, QStringLiteral("Código"), {"07"}},
        {"opportunities", [&] { p.CON_TabOportunidades(box, label); }, QStringLiteral("Código"), {"007"}},
        {"tender groupings", [&] { p.CON_TabAgrupamentos(box, label); }, QStringLiteral("Código"), {"007"}},
        {"processes", [&] { p.CON_Processos(box, label); }, QStringLiteral("Nº do Processo"),
         {"000000000000012", "1234567890123456"}},
        {"tariffs, each pair once", [&] { p.Tarifarios_Leituras(box, label); }, QStringLiteral("Código"),
         {"00007", "00008"}},
        {"reading groupings", [&] { p.Agrupamentos_Leituras(box, label); }, QStringLiteral("Código"),
         {"00007", "00008"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a text the window would not hold. Since an empty key is the expected result,
        // an empty start value could not tell a window that opened from one that did not.
        QString key = QStringLiteral("not opened"), field;
        QStringList listed;
        dialogs.onDialog(window([&](WPesquisaNOVA &w) {
            key = w.txtChave->text();
            field = w.cmbCampos->currentText();
            // Read before the click, while the window still exists.
            listed = column(w, 0);
            QTest::mouseClick(w.Cancelar, Qt::LeftButton);
        }));
        // A code that would be found by the check. It must neither be used as the key nor survive
        // the closing of the window.
        box->setText(QStringLiteral("7"));
        label->setText(QStringLiteral("antes"));
        c.call();
        EXPECT_TRUE(key.isEmpty()) << key.toStdString();
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(listed, c.listed);
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_TRUE(label->text().isEmpty());
    }
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Follows the client column through the window: listed from the start, then used as the search
// field, and finally not written back. A second window shows the "\" prefix and the closing
// without a choice.
TEST_P(ConcursosTest, ProcessesListTheirClient)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // The client is a list column ("Cliente") and a search field ("Descrição
    // do Cliente"), but a chosen row fills the label with the process's
    // description.
    QStringList headers, fields, clients, byClient;
    // The handler acts in the order a user would: it reads the titles, fields and clients of the
    // unfiltered list first, because the search replaces the rows.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        for (int c = 0; c < 3; ++c)
            headers << w.lvwTabela->headerItem()->text(c);
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        clients = column(w, 2);
        // Entry 2 of the field box is "Descrição do Cliente". Setting the key alone lists nothing
        // new; the click on cmdProcura runs the search, which leaves the one process of "Junta de
        // Freguesia".
        w.cmbCampos->setCurrentIndex(2);
        w.txtChave->setText(QStringLiteral("Junta"));
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        byClient = column(w, 0);
        // No row is made current here. The values expected in the box and the label show that the
        // row found by the search is the one taken.
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    bool browse = true;
    p.CON_Processos(box, label, browse, {}, kTodos);
    EXPECT_EQ(headers, (QStringList{"Nº do Processo", "Descrição do Processo", "Cliente"}));
    EXPECT_EQ(fields, (QStringList{"Nº do Processo", "Descrição do Processo", "Descrição do Cliente"}));
    // In the order of the process number, so the client of the number filled with zeros comes
    // first.
    EXPECT_EQ(clients, (QStringList{"Câmara Municipal", "Junta de Freguesia"}));
    // Searching for the client still returns the process number in column 0, the column that goes
    // to the box.
    EXPECT_EQ(byClient, QStringList{"1234567890123456"});
    EXPECT_EQ(box->text(), QStringLiteral("1234567890123456"));
    EXPECT_EQ(label->text(), QStringLiteral("Estrada nacional"));

    // "\" searches the description; a closed window empties both.
    QString key, field;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        key = w.txtChave->text();
        field = w.cmbCampos->currentText();
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("\\Escola"));
    // Switched off again, so that the window below can only come from the "\" prefix, and the
    // switch is seen to be turned on by it.
    browse = false;
    p.CON_Processos(box, label, browse, {}, kTodos);
    EXPECT_TRUE(browse);
    EXPECT_EQ(key, QStringLiteral("Escola"));
    EXPECT_EQ(field, QStringLiteral("Descrição do Processo"));
    EXPECT_TRUE(box->text().isEmpty());
    // With a default description given, closing sets the label to it; the forms without the switch
    // leave it empty.
    EXPECT_EQ(label->text(), kTodos);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Runs each combination of join, condition and distinct word twice, once through the window and
// once through the check, and then tries a condition that leaves nothing and words that are not
// accepted.
TEST_P(ConcursosTest, ReadingGroupingsWithTheCallersJoinAndDistinct)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // Each grouping once per tender process through the join; the caller's
    // condition (on the joined table, its value bound) and Distinct narrow
    // the list; the check takes the join and the condition too.
    const QString join = QStringLiteral("Inner Join CONMovProcessos on CONMovProcessos.NumRegisto>0 ");
    const QString extra = QStringLiteral(" and CONMovProcessos.ClienteDescricaoOficial<>?");
    struct Case
    {
        const char *name;
        QString extra, distinct;
        QVariantList values;
        QStringList listed;
    };
    // Worked through: the bare join gives each code twice, and Distinct brings the four rows back
    // to two. Excluding "Junta de Freguesia" leaves one process, so each code comes once without
    // Distinct. The value "%" equals neither client, so both processes remain and it is the word
    // "distinct" in small letters that removes the repeats.
    const Case cases[] = {
        {"repeated by the join", {}, {}, {}, {"00007", "00007", "00008", "00008"}},
        {"distinct", {}, QStringLiteral("Distinct"), {}, {"00007", "00008"}},
        {"the caller's condition on the joined table", extra, {}, {QStringLiteral("Junta de Freguesia")},
         {"00007", "00008"}},
        {"a wildcard is a plain value; distinct in any case", extra, QStringLiteral("distinct"), {QStringLiteral("%")}, {"00007", "00008"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList listed;
        dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
            listed = column(w, 0);
            QTest::mouseClick(w.Cancelar, Qt::LeftButton);
        }));
        // On for the window, then set to off below for the check; both calls take the same
        // condition, join, word and values.
        bool browse = true;
        p.Agrupamentos_Leituras(box, label, browse, c.extra, {}, join, c.distinct, c.values);
        EXPECT_EQ(listed, c.listed);

        box->setText(QStringLiteral("8"));
        browse = false;
        p.Agrupamentos_Leituras(box, label, browse, c.extra, {}, join, c.distinct, c.values);
        // The join may return the row of "00008" twice. The check must still accept the code and
        // fill box and label once.
        EXPECT_EQ(box->text(), QStringLiteral("00008"));
        EXPECT_EQ(label->text(), QStringLiteral("Zona baixa"));
    }
    // No process left by the condition: nothing to list, the code refused.
    QStringList listed{QStringLiteral("not run")};
    dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
        listed = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // The join asks for NumRegisto above 0 and this condition, with 0 as its value, for one below
    // 0. No process meets both, so no grouping is left either.
    const QString none = QStringLiteral(" and CONMovProcessos.NumRegisto<?");
    bool browse = true;
    p.Agrupamentos_Leituras(box, label, browse, none, {}, join, {}, {0});
    EXPECT_TRUE(listed.isEmpty());
    dialogs.expectMessage(QStringLiteral("Agrupamento Inexistente"), MessageAnswer::Ok);
    // "00007" exists in TabAgrupamentos; it is refused only because the check applies the join and
    // the condition as well.
    box->setText(QStringLiteral("7"));
    browse = false;
    p.Agrupamentos_Leituras(box, label, browse, none, {}, join, {}, {0});
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(extra, QStringLiteral(" and CONMovProcessos.ClienteDescricaoOficial<>?"));

    // Only "" or "Distinct", before any query (no window opens).
    for (const QString &word : {QStringLiteral("Top 1"), QStringLiteral("Distinct Codigo,"), QStringLiteral("*,")}) {
        SCOPED_TRACE(word.toStdString());
        box->setText(QStringLiteral("7"));
        // The switch is on and no handler is queued, so a window opened before the word is
        // examined would not go unnoticed.
        browse = true;
        // Refused by exception, unlike an unknown code: a wrong word is a mistake in the calling
        // code, not in what the user typed.
        EXPECT_THROW(p.Agrupamentos_Leituras(box, label, browse, {}, {}, {}, word), std::invalid_argument);
        EXPECT_EQ(box->text(), QStringLiteral("7")) << "nothing ran";
    }
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Gives each text from hostileInputs() to every member, first as a typed code, then as the key of
// both searches, and once per text as a condition value. Nothing may match, and afterwards the
// tables must hold the rows they were seeded with.
TEST_P(ConcursosTest, HostileValuesStayValues)
{
    // The names are those memberNamed understands. The exact message is listed with each, so a
    // refusal coming from another member's table would not pass.
    const std::pair<const char *, QString> members[] = {
        {"linhas", QStringLiteral("Linha de Documento Inexistente")},
        {"situacoes", QStringLiteral("Situação Inexistente")},
        {"modelos", QStringLiteral("Modelo Inexistente")},
        {"fases", QStringLiteral("Fase Inexistente")},
        {"concorrencia", QStringLiteral("Concorrente Inexistente")},
        {"classificacoes", QStringLiteral("Classificação Inexistente")},
        {"oportunidades", QStringLiteral("Oportunidade Inexistente")},
        {"agrupamentosCON", QStringLiteral("Agrupamento Inexistente")},
        {"processos", QStringLiteral("Processo Inexistente")},
        {"tarifarios", QStringLiteral("Tarifário Inexistente")},
        {"agrupamentos", QStringLiteral("Agrupamento Inexistente")},
    };
    const QString extra = QStringLiteral(" and Descricao<>?");
    for (const HostileInput &hostile : hostileInputs()) {
        SCOPED_TRACE(hostile.name);
        for (const auto &[name, message] : members) {
            SCOPED_TRACE(name);
            const Member call = memberNamed(QString::fromLatin1(name));
            // In the code box.
            dialogs.expectMessage(message, MessageAnswer::Ok);
            box->setText(hostile.text);
            bool browse = false;
            call(box, label, browse, {}, {}, {});
            EXPECT_TRUE(box->text().isEmpty());
            // As the window's key, on the description and on the code.
            for (const QChar prefix : {u'\\', u'/'}) {
                // Preset to one entry, because an empty list is the expected outcome and has to
                // come from the handler.
                QStringList listed{QStringLiteral("not run")};
                dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
                    listed = column(w, 0);
                    QTest::mouseClick(w.Cancelar, Qt::LeftButton);
                }));
                box->setText(prefix + hostile.text);
                call(box, label, browse, {}, {}, {});
                EXPECT_TRUE(listed.isEmpty()) << listed.join(u',').toStdString();
            }
        }
        // As the value of the caller's condition.
        box->setText(QStringLiteral("7"));
        bool browse = false;
        // No description equals the text, so Descricao<>? holds for every row and "7" still finds
        // "00007". Without a join the plain column name is enough.
        PesquisaTabelas::instance().Agrupamentos_Leituras(box, label, browse, extra, {}, {}, {}, {hostile.text});
        EXPECT_EQ(label->text(), QStringLiteral("Zona alta"));
    }
    EXPECT_EQ(extra, QStringLiteral(" and Descricao<>?"));
    // The counts are those of SetUp, repeated rows included: three document lines and three
    // tariffs, although the windows list two of each. The written-out std::pair in the first entry
    // sets the type for the others.
    for (const auto &[table, count] :
         {std::pair{"CONTabDocumentosLinhas", 3}, {"CONTabSituacoes", 1}, {"ConTabModelosImp", 1}, {"CONTabFases", 1},
          {"CONTabConcorre", 1}, {"CONTabClassificaProc", 1}, {"CONTabOportunidades", 1}, {"CONTabAgrupamentos", 1},
          {"CONMovProcessos", 2}, {"TabTarifarios", 3}, {"TabAgrupamentos", 2}})
        EXPECT_EQ(rows(table), count) << table;
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Without an instantiation none of the TEST_P bodies above would run.
WK_DB_ENGINES(ConcursosTest);

} // namespace
} // namespace wk
