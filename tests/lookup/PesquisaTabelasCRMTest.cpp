// The CRM lookups: the code tables, the entities and the processes of the
// financial control, on the tables as the company declares them.
#include "LookupTestEnv.h"

#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// Runs lookup members on a code box and a description label, over tables seeded anew by the
// fixture, and compares what they leave there. Member pointers in a table let one loop drive the
// full and the two-argument overloads. A lookup either checks the typed code against its table or
// opens the search window, and ScriptedDialogHost answers the messages and windows. Each
// expectation must therefore be queued before the call that triggers it. The tests end by checking
// that the host recorded no failures.
const QString kTodos = QStringLiteral("Todos");

// Both forms of a member: the full one and the two-argument one.
using Completo = void (PesquisaTabelasCRM::*)(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                              const QVariantList &);
using Curto = void (PesquisaTabelasCRM::*)(QLineEdit *, QWidget *);

// One row per lookup member. The two pointer types differ only in their parameter lists, and those
// lists are what pick the overload when a row is initialised.
struct Membro
{
    // The member's own identifier, used both as the search key in membro() and as the trace text
    // when a loop over kMembros fails.
    const char *nome;
    Completo completo;
    Curto curto;
};

// The same expression &PesquisaTabelasCRM::n stands twice on purpose: an overloaded name has no
// type of its own, so the field it initialises (Completo, then Curto) selects the overload. A
// member lacking either form does not compile here. #n makes the name from the identifier, so the
// two cannot drift apart.
#define CRM_MEMBRO(n) Membro{#n, &PesquisaTabelasCRM::n, &PesquisaTabelasCRM::n}

// HostileValuesStayValues walks this whole table, so a member added here is also run with those
// values and needs a message ending in "Inexistente" and a seeded or empty table behind it.
const Membro kMembros[] = {
    CRM_MEMBRO(CRMAssuntos),
    CRM_MEMBRO(CRMNiveisImportancia),
    CRM_MEMBRO(CRMSituacoes),
    CRM_MEMBRO(CRMNiveisUrgencia),
    CRM_MEMBRO(CRMLocalizacoes),
    CRM_MEMBRO(CRMZonas),
    CRM_MEMBRO(CRMOportunidadeNegocio),
    CRM_MEMBRO(CRMTabGrandesAgrup),
    CRM_MEMBRO(CRMTabMediosAgrup),
    CRM_MEMBRO(CRMTabPequenosAgrup),
    CRM_MEMBRO(CRMCargos),
    CRM_MEMBRO(CRMTabRelaEntEmp),
    CRM_MEMBRO(CRMTabClassifica),
    CRM_MEMBRO(CRMTabAccoesComerciais),
    CRM_MEMBRO(CRMConfDocs),
    CRM_MEMBRO(CRMEntidade),
    CRM_MEMBRO(CRMProcessosCtrlFinanceiro),
};

#undef CRM_MEMBRO

// Linear search by exact name. A misspelt name in a case table is recorded as a test failure
// rather than read out of bounds.
const Membro &membro(const char *nome)
{
    for (const Membro &m : kMembros)
        if (qstrcmp(m.nome, nome) == 0)
            return m;
    // ADD_FAILURE is not fatal and does not leave the function, so a valid reference still has to
    // be returned. The test then goes on with the first member but is already marked as failed.
    ADD_FAILURE() << "no member " << nome;
    return kMembros[0];
}

// Gives the shared lookup object under the class type that the pointers in Membro belong to, so
// that .* can be applied to it directly.
PesquisaTabelasCRM &crm()
{
    return PesquisaTabelas::instance();
}

// Calls the full form by name. The defaults are repeated here because a call through a member
// pointer cannot use the default arguments of the function's declaration. browse stays a
// reference, so the caller sees what the lookup did to its switch.
void chama(const char *nome, QLineEdit *box, QWidget *label, bool &browse, const QString &extra = {},
           const QString &def = {}, const QVariantList &values = {})
{
    (crm().*membro(nome).completo)(box, label, browse, extra, def, values);
}

// Every test starts from the same rows: SetUp creates the CRM tables, fills them and waits for the
// form. The expected lists in the tests depend on exactly these rows, so adding one to
// CRMTabAssuntos, for instance, changes what TheStandardBrowse must expect.
class CRMTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        // Has to come first: the checks and the inserts below work on what the base class
        // prepares.
        LookupTestEnv::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function. Without
        // this test the inserts would go on without a usable environment.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables(LookupTables::crm());
        // Codes are stored at full width, three characters here and five in CRMConfDoc, since the
        // check tests type them short and expect the filled form back. "0AB" is stored in capitals
        // to show which spelling ends up in the box.
        const std::pair<const char *, QList<std::pair<QString, QString>>> codes[] = {
            {"CRMTabAssuntos", {{"007", "Reunião"}, {"012", "Visita"}}},
            {"CRMTabNiveisImportancia", {{"007", "Alta"}}},
            {"CRMTabSituacoes", {{"007", "Aberta"}}},
            {"CRMTabNiveisUrgencia", {{"007", "Urgente"}}},
            {"CRMTabLocGeo", {{"007", "Norte"}}},
            {"CRMTabZonas", {{"007", "Zona Centro"}}},
            {"CRMTabOportunidadeNeg", {{"007", "Concurso"}}},
            {"CRMTabGrandesAgrup", {{"007", "Grande"}}},
            {"CRMTabMediosAgrup", {{"007", "Médio"}}},
            {"CRMTabPequenosAgrup", {{"007", "Pequeno"}}},
            {"CRMTabCargos", {{"007", "Gerente"}, {"0AB", "Adjunto"}}},
            {"CRMTabRelaEntEmp", {{"007", "Parceiro"}}},
            {"CRMTabClassifica", {{"007", "Prioritário"}}},
            {"CRMTabAccoesComerciais", {{"007", "Campanha"}}},
            {"CRMConfDoc", {{"00012", "Proposta"}}},
        };
        // A table name cannot be a bound parameter, so it is put into the statement text, while
        // code and description are bound. A failed insert leaves SetUp with a fatal failure, and
        // GoogleTest then does not run the test body.
        for (const auto &[table, rows] : codes)
            for (const auto &[code, description] : rows)
                ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)")
                                             .arg(QLatin1String(table)),
                                         {code, description}));
        // The two entities differ in all four columns, so a swapped or missing column shows up in
        // the entity test. Their codes are twenty characters long.
        for (const QVariantList &row : QList<QVariantList>{{"00000000000000000042", "Lusomar", "007", "I"},
                                                           {"00000000000000000043", "Atlântida", "012", "E"}})
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO CRMTabEntidades (Codigo, Descricao, Classificacao, "
                                                    "InternoExterno) VALUES (?, ?, ?, ?)"),
                                     row));
        // The history holds a process once per event.
        for (const QVariantList &row : QList<QVariantList>{{"0000000012", "Obra da ponte"},
                                                           {"0000000012", "Obra da ponte"},
                                                           {"0000000013", "Obra do porto"}})
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO CRMHistoricoCtrlFinanceiro (ProcessoNumero, "
                                                    "ProcessoDescricao) VALUES (?, ?)"),
                                     row));
        // Keyboard focus belongs to the active window, and the tests check where the focus ends
        // up, so they must not start before the form is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The row counts of every CRM table.
    QList<int> contagens()
    {
        // Counts follow the order of LookupTables::crm(), so two snapshots can be compared
        // position by position.
        QList<int> counts;
        for (const TableSpec &t : LookupTables::crm())
            counts << rows(t.name);
        return counts;
    }

    // Belongs to the fixture, so each test has its own queue and its own record of what was shown.
    // A message or window is queued before the lookup call, and the closing checks look for
    // leftovers and recorded failures.
    ScriptedDialogHost dialogs;
};

// Types a code, calls the lookup and checks box, label, switch and message. A found code is
// written back in its stored form with its description. An unknown one empties the box, brings the
// member's own critical message and returns the focus to the box.
TEST_P(CRMTest, CheckPath)
{
    // An empty box means that the code is expected to be refused or blank. In those cases label
    // holds kTodos, the default description handed to the full form.
    struct Case
    {
        const char *name;
        const char *member;
        QString typed, box, label, message; // message: the not-found text, empty for none
    };
    // Short codes are filled with zeros to the width of the member: "7" becomes "007", "12"
    // becomes "00012" for documents. Filling never shortens: "0012" already has four characters,
    // is looked up as it stands and does not match "012". Blanks around the code are dropped, so "
    // " counts as no code and brings no message. "ab" is filled too and finds "0AB", whose stored
    // capitals replace the typed letters.
    const Case cases[] = {
        {"subject zero-filled", "CRMAssuntos", "7", "007", "Reunião", {}},
        {"subject trimmed and filled", "CRMAssuntos", " 12 ", "012", "Visita", {}},
        {"subject longer is not cut", "CRMAssuntos", "0012", {}, kTodos, "Assunto Inexistente"},
        {"subject missing", "CRMAssuntos", "8", {}, kTodos, "Assunto Inexistente"},
        {"blank queries nothing", "CRMAssuntos", "   ", {}, kTodos, {}},
        {"importance", "CRMNiveisImportancia", "7", "007", "Alta", {}},
        {"importance missing", "CRMNiveisImportancia", "8", {}, kTodos, "Nível de Importância Inexistente"},
        {"situation", "CRMSituacoes", "7", "007", "Aberta", {}},
        {"situation missing", "CRMSituacoes", "8", {}, kTodos, "Situação Inexistente"},
        {"urgency", "CRMNiveisUrgencia", "7", "007", "Urgente", {}},
        {"urgency missing", "CRMNiveisUrgencia", "8", {}, kTodos, "Nível de Urgência Inexistente"},
        {"place", "CRMLocalizacoes", "7", "007", "Norte", {}},
        {"place missing", "CRMLocalizacoes", "8", {}, kTodos, "Localização Geográfica Inexistente"},
        {"zone 7 is 007, no window", "CRMZonas", "7", "007", "Zona Centro", {}},
        {"zone missing", "CRMZonas", "8", {}, kTodos, "Zona Inexistente"},
        {"opportunity", "CRMOportunidadeNegocio", "7", "007", "Concurso", {}},
        {"opportunity missing", "CRMOportunidadeNegocio", "8", {}, kTodos, "Opotunidade de Negócio Inexistente"},
        {"large grouping", "CRMTabGrandesAgrup", "7", "007", "Grande", {}},
        {"large grouping missing", "CRMTabGrandesAgrup", "8", {}, kTodos, "Grande Agrupamento Inexistente"},
        {"medium grouping", "CRMTabMediosAgrup", "7", "007", "Médio", {}},
        {"medium grouping missing", "CRMTabMediosAgrup", "8", {}, kTodos, "Médio Agrupamento Inexistente"},
        {"small grouping", "CRMTabPequenosAgrup", "7", "007", "Pequeno", {}},
        {"small grouping missing", "CRMTabPequenosAgrup", "8", {}, kTodos, "Pequeno Agrupamento Inexistente"},
        {"position", "CRMCargos", "7", "007", "Gerente", {}},
        {"position: letters filled too, the stored code wins", "CRMCargos", "ab", "0AB", "Adjunto", {}},
        {"position missing", "CRMCargos", "8", {}, kTodos, "Cargo Inexistente"},
        {"relation", "CRMTabRelaEntEmp", "7", "007", "Parceiro", {}},
        {"relation missing", "CRMTabRelaEntEmp", "8", {}, kTodos, "Relação Inexistente"},
        {"classification", "CRMTabClassifica", "7", "007", "Prioritário", {}},
        {"classification missing", "CRMTabClassifica", "8", {}, kTodos, "Nível de Classificação Inexistente"},
        {"commercial action", "CRMTabAccoesComerciais", "7", "007", "Campanha", {}},
        {"commercial action missing", "CRMTabAccoesComerciais", "8", {}, kTodos, "Acção Comercial Inexistente"},
        {"configured document to five", "CRMConfDocs", "12", "00012", "Proposta", {}},
        {"configured document missing", "CRMConfDocs", "7", {}, kTodos, "Documento Inexistente"},
        {"entity to twenty", "CRMEntidade", "42", "00000000000000000042", "Lusomar", {}},
        {"entity missing", "CRMEntidade", "44", {}, kTodos, "Entidade Inexistente"},
        {"process to ten, one of its rows", "CRMProcessosCtrlFinanceiro", "12", "0000000012", "Obra da ponte", {}},
        {"process missing", "CRMProcessosCtrlFinanceiro", "14", {}, kTodos, "Processo Inexistente"},
    };
    for (const Case &c : cases) {
        // Both traces are needed to place a failure, since each case runs twice through the same
        // expectations.
        SCOPED_TRACE(c.name);
        // The full form with Mostra_Browse False, and the two-argument form,
        // which checks too (no window; a window would be a failure below).
        for (const bool curto : {false, true}) {
            SCOPED_TRACE(curto ? "two arguments" : "full");
            box->setText(c.typed);
            // A marker no lookup would produce. If the label still reads "antes" afterwards, the
            // lookup did not touch it, which would otherwise pass unnoticed in the blank case.
            label->setText(QStringLiteral("antes"));
            // Moves the focus away from the box first, so that finding it there after a refusal
            // proves that the lookup put it back.
            other->setFocus();
            // The host's record grows over the whole loop, so each round compares with the count
            // taken before its own call.
            const qsizetype shown = dialogs.shown().size();
            // Queued before the call, because the answer must be ready when the message appears.
            // Found and blank codes queue nothing.
            if (!c.message.isEmpty())
                dialogs.expectMessage(c.message, MessageAnswer::Ok);
            bool browse = false;
            if (curto)
                (crm().*membro(c.member).curto)(box, label);
            else
                chama(c.member, box, label, browse, {}, kTodos);
            // The check leaves the switch off. This says something for the full form only; the
            // two-argument form never receives the variable.
            EXPECT_FALSE(browse);
            EXPECT_EQ(box->text(), c.box);
            // The two-argument form has no default description.
            EXPECT_EQ(label->text(), curto && c.label == kTodos ? QString() : c.label);
            if (c.message.isEmpty()) {
                EXPECT_EQ(dialogs.shown().size(), shown);
            } else {
                // Fatal on purpose: last() below must not be reached with an empty record.
                ASSERT_EQ(dialogs.shown().size(), shown + 1);
                EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
                EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
                EXPECT_EQ(form->focusWidget(), box);
            }
        }
    }
    // A queued message that never came up would stay pending, so this catches a refusal that was
    // silent.
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// What the search window showed.
struct Visto
{
    // The search text and the selected search field as the window opened with them, before any
    // click.
    QString key, field;
    // fields are the entries of the search-field box, headers the titles of the visible columns.
    // They are kept apart because a window may name or count them differently.
    QStringList fields, headers;
    // One list per visible column, each from top to bottom. Indexes count visible columns only, so
    // a hidden column shifts the ones after it.
    QList<QStringList> columns;
};

// Builds the handler that plays the user: it copies the window's state into visto, then chooses
// row pick (counted from 0) or closes the window when pick is negative. visto is captured by
// reference and is written only when the window opens, so it must still exist then.
ScriptedDialogHost::DialogHandler olha(Visto &visto, int pick)
{
    return LookupTestEnv::window([&visto, pick](WPesquisaNOVA &w) {
        visto.key = w.txtChave->text();
        visto.field = w.cmbCampos->currentText();
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            visto.fields << w.cmbCampos->itemText(i);
        for (int c = 0; c < w.lvwTabela->columnCount(); ++c) {
            // Hidden columns are left out, so the expectations describe what a user sees.
            if (w.lvwTabela->isColumnHidden(c))
                continue;
            visto.headers << w.lvwTabela->headerItem()->text(c);
            visto.columns << LookupTestEnv::column(w, c);
        }
        if (pick < 0) {
            QTest::mouseClick(w.Cancelar, Qt::LeftButton);
        } else {
            // The row has to be current before the click, since the button acts on the window's
            // selection. pick must lie within the rows listed.
            w.lvwTabela->setCurrentItem(w.lvwTabela->topLevelItem(pick));
            QTest::mouseClick(w.Selecionar, Qt::LeftButton);
        }
    });
}

// Covers the ways into the search window with CRMAssuntos as the example: a leading "\" or "/" in
// the box, or the caller's switch. The expectations cover the opening key and field, the rows
// listed and what the choice writes back.
TEST_P(CRMTest, TheStandardBrowse)
{
    struct Case
    {
        const char *name;
        QString typed;
        bool browse; // the caller's switch
        int pick;    // the row chosen, -1 closes the window
        QString key, field;
        QStringList listed;
        QString box, label;
    };
    // The prefix is cut off and the rest becomes the key: "/01" searches the code for "01" and
    // lists "012" but not "007". With the switch on and no prefix the typed text is dropped, so
    // "005" opens with an empty key and both rows. Row 1 of the list by description is "Visita",
    // after "Reunião". Closing without a choice empties the box and sets the default description.
    const Case cases[] = {
        {"\"\\\" searches the description", "\\Reu", false, 0, "Reu", "Descrição", {"007"}, "007", "Reunião"},
        {"\"\\\" with the switch on alike", "\\Vis", true, 0, "Vis", "Descrição", {"012"}, "012", "Visita"},
        {"\"/\" searches the code", "/01", false, 0, "01", "Código", {"012"}, "012", "Visita"},
        {"\"\\\" alone lists everything by description", "\\", false, 1, {}, "Descrição", {"007", "012"}, "012",
         "Visita"},
        {"the switch: the typed code is no key", "005", true, 0, {}, "Código", {"007", "012"}, "007", "Reunião"},
        {"closed without a choice empties both", "007", true, -1, {}, "Código", {"007", "012"}, {}, kTodos},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Visto visto;
        // olha keeps a reference to this round's visto, and the handler must be queued before the
        // lookup opens its window.
        dialogs.onDialog(olha(visto, c.pick));
        box->setText(c.typed);
        label->setText(QStringLiteral("antes"));
        other->setFocus();
        // A fresh copy, because the lookup writes to the switch and the case is const.
        bool browse = c.browse;
        crm().CRMAssuntos(box, label, browse, {}, kTodos);
        // The switch ends on in every case, also where it began off: the prefix turns it on, and
        // the caller can tell from it that a window was shown.
        EXPECT_TRUE(browse);
        EXPECT_EQ(visto.key, c.key);
        EXPECT_EQ(visto.field, c.field);
        EXPECT_EQ(visto.fields, (QStringList{"Código", "Descrição"}));
        EXPECT_EQ(visto.headers, (QStringList{"Código", "Descrição"}));
        // value(0) yields an empty list when no column was recorded, so a window that never opened
        // fails the comparison instead of indexing out of range.
        EXPECT_EQ(visto.columns.value(0), c.listed);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(form->focusWidget(), box);
    }
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Entities show more columns than they return. The cases choose a row by description and by code;
// a last window is closed at once and serves to compare the full contents.
TEST_P(CRMTest, EntitiesListFourColumnsAndFillTwo)
{
    struct Case
    {
        const char *name;
        QString typed;
        int pick;
        QString key, field;
        QString box, label;
    };
    // "/" alone has an empty key and lists both entities by code, so row 1 is the one ending in
    // 43.
    const Case cases[] = {
        {"by description", "\\Lus", 0, "Lus", "Descrição", "00000000000000000042", "Lusomar"},
        {"by code", "/", 1, {}, "Código", "00000000000000000043", "Atlântida"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Visto visto;
        dialogs.onDialog(olha(visto, c.pick));
        box->setText(c.typed);
        bool browse = false;
        crm().CRMEntidade(box, label, browse);
        EXPECT_EQ(visto.key, c.key);
        EXPECT_EQ(visto.field, c.field);
        EXPECT_EQ(visto.fields, (QStringList{"Código", "Descrição", "Classificação", "Interno-Externo"}));
        EXPECT_EQ(visto.headers, (QStringList{"Código", "Descrição", "Classificação", "Interno-Externo"}));
        // Fatal, so a wrong number of columns is reported as such before the written-back values
        // are compared.
        ASSERT_EQ(visto.columns.size(), 4);
        // The classification and the mark are listed, never written back.
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
    }
    Visto porCodigo;
    dialogs.onDialog(olha(porCodigo, -1));
    box->setText(QStringLiteral("/"));
    bool browse = false;
    crm().CRMEntidade(box, label, browse);
    // Compared column by column: the nth entries of the four lists belong to the same entity, in
    // the order of the code.
    EXPECT_EQ(porCodigo.columns, (QList<QStringList>{{"00000000000000000042", "00000000000000000043"},
                                                     {"Lusomar", "Atlântida"},
                                                     {"007", "012"},
                                                     {"I", "E"}}));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// CRMHistoricoCtrlFinanceiro is seeded with the same process twice, which the window shows twice.
// The search "obra" in small letters finds "Obra" too.
TEST_P(CRMTest, ProcessesOfTheFinancialControl)
{
    Visto visto;
    // Row 2 is the third one, past the two equal rows of process 12, so the choice must return
    // process 13.
    dialogs.onDialog(olha(visto, 2));
    box->setText(QStringLiteral("\\obra"));
    bool browse = false;
    crm().CRMProcessosCtrlFinanceiro(box, label, browse);
    EXPECT_TRUE(browse);
    EXPECT_EQ(visto.key, QStringLiteral("obra"));
    EXPECT_EQ(visto.field, QStringLiteral("Descrição"));
    EXPECT_EQ(visto.fields, (QStringList{"Processo", "Descrição"}));
    EXPECT_EQ(visto.headers, (QStringList{"Processo", "Descrição"}));
    // Each row of the history is listed, in the order of the description.
    EXPECT_EQ(visto.columns.value(0), (QStringList{"0000000012", "0000000012", "0000000013"}));
    EXPECT_EQ(box->text(), QStringLiteral("0000000013"));
    EXPECT_EQ(label->text(), QStringLiteral("Obra do porto"));

    Visto porNumero;
    dialogs.onDialog(olha(porNumero, 0));
    box->setText(QStringLiteral("/0000000013"));
    // browse is still on from the call above. The "/" takes effect all the same: the typed number
    // is used as the key and only its row is listed.
    crm().CRMProcessosCtrlFinanceiro(box, label, browse);
    EXPECT_EQ(porNumero.field, QStringLiteral("Processo"));
    EXPECT_EQ(porNumero.columns.value(1), (QStringList{"Obra do porto"}));
    EXPECT_EQ(box->text(), QStringLiteral("0000000013"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// A condition added by the caller must hold for the typed code as well as for the window. The same
// extra variable is passed to every call, so text left over from one call would show in the next.
TEST_P(CRMTest, TheCallersConditionLimitsBothPathsAndStaysAsItWas)
{
    const QString extra = QStringLiteral(" and Descricao<>?");
    // Excluding the description "Reunião" takes away code "007" and leaves "012" as the only
    // subject.
    const QVariantList values{QStringLiteral("Reunião")};
    struct Case
    {
        const char *name;
        QString typed, box, label;
    };
    // "7" is filled to "007", which exists but is excluded, so it is refused like an unknown code.
    // The third case repeats the first after a successful lookup, to show that the condition still
    // works on reuse.
    const Case cases[] = {
        {"the row the condition leaves out", "7", {}, kTodos},
        {"another row", "12", "012", "Visita"},
        {"the same variable again", "7", {}, kTodos},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.box.isEmpty())
            dialogs.expectMessage(QStringLiteral("Assunto Inexistente"), MessageAnswer::Ok);
        box->setText(c.typed);
        bool browse = false;
        crm().CRMAssuntos(box, label, browse, extra, kTodos, values);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
    }
    Visto visto;
    dialogs.onDialog(olha(visto, -1));
    box->setText(QStringLiteral("\\"));
    bool browse = false;
    crm().CRMAssuntos(box, label, browse, extra, kTodos, values);
    // "\" alone would list both subjects, as TheStandardBrowse shows; the condition reduces them
    // to one.
    EXPECT_EQ(visto.columns.value(0), (QStringList{"012"}));
    EXPECT_EQ(extra, QStringLiteral(" and Descricao<>?"));
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Feeds awkward text to every member in kMembros as a typed code and as a search key, and to
// CRMZonas as a condition value. The text must match nothing, and the tables must keep their row
// counts.
TEST_P(CRMTest, HostileValuesStayValues)
{
    // A quote as used to end an SQL literal, the two LIKE wildcards, a text far longer than the
    // codes, and letters outside Latin-1.
    const QString hostiles[] = {QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                QString(10000, u'x'), QStringLiteral("Ωμέγα")};
    const QList<int> before = contagens();
    const QString extra = QStringLiteral(" and Codigo<>?");
    for (const QString &hostile : hostiles) {
        // Cut to 20 characters so that the text of 10000 does not fill the test output.
        SCOPED_TRACE(hostile.left(20).toStdString());
        for (const Membro &m : kMembros) {
            SCOPED_TRACE(m.nome);
            // In the code box: refused with the member's own message.
            dialogs.expectMessage(MessageAnswer::Ok);
            box->setText(hostile);
            bool browse = false;
            chama(m.nome, box, label, browse);
            EXPECT_TRUE(box->text().isEmpty());
            ASSERT_FALSE(dialogs.shown().isEmpty());
            EXPECT_TRUE(dialogs.shown().last().text.endsWith(QStringLiteral("Inexistente")))
                << dialogs.shown().last().text.toStdString();
            // As the window's key: nothing listed.
            Visto visto;
            dialogs.onDialog(olha(visto, -1));
            box->setText(u'\\' + hostile);
            chama(m.nome, box, label, browse);
            EXPECT_EQ(visto.columns.value(0), QStringList{});
        }
        // As the value of the caller's condition.
        box->setText(QStringLiteral("7"));
        bool browse = false;
        // No zone has such a code, so Codigo<>? stays true and "7" still finds "007".
        crm().CRMZonas(box, label, browse, extra, {}, {hostile});
        EXPECT_EQ(label->text(), QStringLiteral("Zona Centro"));
    }
    EXPECT_EQ(extra, QStringLiteral(" and Codigo<>?"));
    // Compared with the counts taken before the loops: lookups only read, whatever text they are
    // given.
    EXPECT_EQ(contagens(), before);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so the tests above depend on this
// line.
WK_DB_ENGINES(CRMTest);

} // namespace
} // namespace wk
