// The lookups of the construction works: types of works, budgets of works
// with their year, machines with their year, works, employees, autos,
// sections, phases, works to be carried out and machine types.
#include "LookupTestEnv.h"

#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"

#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// Default description handed to the members. It is expected in the label after a blank box, a
// missing code or a window closed without a choice, except for the budgets, which take no label.
const QString kTodos = QStringLiteral("Todos");

// A member as the tests call it: code box (any text control), label, the
// third box (the budget's or the machine's year; unused by the others), the
// caller's switch, condition, default description and bound values.
using Member = std::function<void(QWidget *, QWidget *, QLineEdit *, bool &, const QString &, const QString &,
                                  const QVariantList &)>;

// Brings ten lookups to one signature so that the case tables can name them. Seven share a
// parameter list and go through plain; sections take any text control, and machines and budgets
// also take the year box. The budgets are the final return and so catch each name not matched
// earlier, which means a new member needs its branch above it.
Member memberNamed(const QString &name)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // The cast yields null for anything but a line edit. A combo box may therefore only be passed
    // under the name "seccoes", whose branch hands the widget on unconverted.
    const auto edit = [](QWidget *b) { return qobject_cast<QLineEdit *>(b); };
    using Plain = void (PesquisaTabelas::*)(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                             const QVariantList &);
    // The members are overloaded, with shorter forms that lack the switch. The parameter type
    // Plain is what selects the full overload when a member's address is passed, so a member with
    // another signature cannot go through here.
    const auto plain = [&p, edit](Plain member) -> Member {
        return [&p, edit, member](QWidget *b, QWidget *l, QLineEdit *, bool &browse, const QString &extra,
                                  const QString &def, const QVariantList &values) {
            (p.*member)(edit(b), l, browse, extra, def, values);
        };
    };
    if (name == u"tiposObras")
        return plain(&PesquisaTabelas::TiposObras);
    if (name == u"obras")
        return plain(&PesquisaTabelas::Obras);
    if (name == u"empregados")
        return plain(&PesquisaTabelas::Empregados_Obras);
    if (name == u"autos")
        return plain(&PesquisaTabelas::Autos_Obras);
    if (name == u"fases")
        return plain(&PesquisaTabelas::Fases_Obras);
    if (name == u"trabalhos")
        return plain(&PesquisaTabelas::TrabalhosRealizar_Obras);
    if (name == u"tiposMaquinas")
        return plain(&PesquisaTabelas::TiposMaquinas);
    if (name == u"seccoes")
        return [&p](QWidget *b, QWidget *l, QLineEdit *, bool &browse, const QString &extra, const QString &def,
                    const QVariantList &values) { p.Seccoes_Obras(b, l, browse, extra, def, values); };
    if (name == u"maquinas")
        return [&p, edit](QWidget *b, QWidget *l, QLineEdit *ano, bool &browse, const QString &extra,
                          const QString &def, const QVariantList &values) {
            p.Maquinas_Obras(edit(b), l, ano, browse, extra, def, values);
        };
    // The budgets of works have no description and no default.
    return [&p, edit](QWidget *b, QWidget *, QLineEdit *ano, bool &browse, const QString &extra, const QString &,
                      const QVariantList &values) { p.Orcamentos_Obras(edit(b), ano, browse, extra, values); };
}

// Fixture for the works lookups: it adds a year box to the base form and fills one table for each
// kind of code. Tests set box, label and year, queue the dialogs they expect, call a member and
// finish with expectNoFailures.
class ObrasTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // Leaves at once if the base SetUp skipped or failed, because a return from there does not
        // stop this function and form would be needed on the next line.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The form is the parent and deletes the year box, so the fixture keeps a plain pointer
        // that is valid only as long as the form.
        year = new QLineEdit(form.get());
        form->layout()->addWidget(year);
        createTables(LookupTables::obras());
        // Fills the tables that have just a code and a description. Codes are stored at the full
        // width the lookup pads to, for example "0007" for a width of 4, since the filled text is
        // what has to match.
        const auto codes = [this](const char *table, const QList<std::pair<QString, QString>> &rows) {
            for (const auto &[code, description] : rows)
                insert(table, "Codigo, Descricao", {{code, description}});
        };
        // "123" is longer than the fill width of 2 and is there to show that a longer code is not
        // cut.
        codes("TabTipoObra", {{"07", "Moradias"}, {"123", "Pontes"}});
        codes("TabAutos", {{"0007", "Auto de medição"}});
        codes("TabSeccoesObra", {{"0007", "Cofragem"}});
        codes("TabFasesObra", {{"0007", "Fundações"}});
        codes("TabTrabalhosRealizar", {{"0000000007", "Pintura"}});
        codes("TabTiposMaquinas", {{"007", "Gruas"}});
        // "7" and "07" are two machines, so any zero-filling of machine codes would bring the
        // wrong one.
        insert("TabMaquinas", "Codigo, Descricao, Ano", {{"7", "Grua torre", "2019"}, {"07", "Betoneira", "2021"}});
        // The names sort in the opposite order to the codes, which lets the browse test tell a
        // list ordered by name from one ordered by code.
        insert("Empregados", "Codigo, Nome", {{"0007", "Zé Pedreiro"}, {"0008", "Ana Carpinteira"}});
        const QDateTime closed(QDate(2026, 3, 31), QTime(0, 0));
        insert("Obras", "NumObra, Descricao, DesCliente, Serie, DataFim",
               {{"0000000007", "Escola", "Câmara", "A", closed}, {"0000000008", "Ponte", "Estado", "B", closed}});
        // Number 00000013 exists in two years for different clients, so number and year together
        // identify a budget. Number 00000012 exists once, and can be looked up without a year for
        // a definite result.
        insert("MovOrcamento", "NumeroDoc, ClienteDescricao, AnoDoc",
               {{"00000012", "Câmara", "2025"}, {"00000013", "Estado", "2024"}, {"00000013", "Privado", "2025"}});
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Closing check of each test: no queued message or window may be left over, and the dialog
    // host must have recorded no failure, whose texts are printed if there are some.
    void expectNoFailures()
    {
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }

    QLineEdit *year = nullptr;
    ScriptedDialogHost dialogs;
};

// Calls each lookup with the switch off and compares box, label, year box and message. With a
// width of 2, " 7 " is trimmed and filled to "07" and finds "Moradias"; "8" becomes "08", finds
// nothing, and leaves an empty box, the default description and the message.
TEST_P(ObrasTest, CheckPath)
{
    const QString antes = QStringLiteral("antes");
    struct Case
    {
        const char *name;
        const char *member;
        QString typed;
        QString typedYear; // the third box before the call
        // yearBox counts only for machines and budgets. For the other members the year must come
        // out as typedYear, untouched.
        QString box, label, yearBox;
        QString message; // the not-found message, empty for none
    };
    // Blank input is never reported as missing: it empties the box, and for machines and budgets
    // the year as well, without a message. A missing code does the same but with the message.
    const Case cases[] = {
        {"type of works zero-filled to 2", "tiposObras", QStringLiteral(" 7 "), {}, QStringLiteral("07"),
         QStringLiteral("Moradias"), {}, {}},
        {"type of works longer stays whole", "tiposObras", QStringLiteral("123"), {}, QStringLiteral("123"),
         QStringLiteral("Pontes"), {}, {}},
        {"type of works missing", "tiposObras", QStringLiteral("8"), {}, {}, kTodos, {},
         QStringLiteral("Tipo de Obra Inexistente")},
        {"blank box queries nothing", "tiposObras", QStringLiteral("   "), {}, {}, kTodos, {}, {}},
        {"works zero-filled to 10", "obras", QStringLiteral("7"), {}, QStringLiteral("0000000007"),
         QStringLiteral("Escola"), {}, {}},
        {"works missing", "obras", QStringLiteral("9"), {}, {}, kTodos, {},
         QStringLiteral("Obra Inexistente ou não pode ser aplicada nesta situação")},
        {"employee, the name as description", "empregados", QStringLiteral("7"), {}, QStringLiteral("0007"),
         QStringLiteral("Zé Pedreiro"), {}, {}},
        {"employee missing", "empregados", QStringLiteral("9"), {}, {}, kTodos, {},
         QStringLiteral("Empregado Inexistente")},
        {"auto zero-filled to 4", "autos", QStringLiteral("7"), {}, QStringLiteral("0007"),
         QStringLiteral("Auto de medição"), {}, {}},
        {"auto missing", "autos", QStringLiteral("9"), {}, {}, kTodos, {}, QStringLiteral("Auto Inexistente (Obras)")},
        {"section zero-filled to 4", "seccoes", QStringLiteral("7"), {}, QStringLiteral("0007"),
         QStringLiteral("Cofragem"), {}, {}},
        {"section missing", "seccoes", QStringLiteral("9"), {}, {}, kTodos, {},
         QStringLiteral("Secçãos Inexistente (Obras)")},
        {"phase zero-filled to 4", "fases", QStringLiteral("7"), {}, QStringLiteral("0007"),
         QStringLiteral("Fundações"), {}, {}},
        {"phase missing", "fases", QStringLiteral("9"), {}, {}, kTodos, {}, QStringLiteral("Fase Inexistente (Obras)")},
        {"work to carry out zero-filled to 10", "trabalhos", QStringLiteral("7"), {}, QStringLiteral("0000000007"),
         QStringLiteral("Pintura"), {}, {}},
        {"work to carry out missing", "trabalhos", QStringLiteral("9"), {}, {}, kTodos, {},
         QStringLiteral("Trabalho a Realizar Inexistente (Obras)")},
        {"machine type zero-filled to 3", "tiposMaquinas", QStringLiteral("7"), {}, QStringLiteral("007"),
         QStringLiteral("Gruas"), {}, {}},
        {"machine type missing", "tiposMaquinas", QStringLiteral("9"), {}, {}, kTodos, {},
         QStringLiteral("Tipo de Máquina Inexistente")},
        // Machines: codes as typed, the year into the third box.
        {"machine as typed", "maquinas", QStringLiteral(" 7 "), QStringLiteral("1999"), QStringLiteral("7"),
         QStringLiteral("Grua torre"), QStringLiteral("2019"), {}},
        {"machine 07 is another machine", "maquinas", QStringLiteral("07"), {}, QStringLiteral("07"),
         QStringLiteral("Betoneira"), QStringLiteral("2021"), {}},
        {"machine missing empties the year", "maquinas", QStringLiteral("007"), QStringLiteral("1999"), {}, kTodos, {},
         QStringLiteral("Máquina Inexistente")},
        {"machine blank empties the year", "maquinas", QString(), QStringLiteral("1999"), {}, kTodos, {}, {}},
        // Budgets of works: number zero-filled to 8, the year a condition
        // when given; no description, so the label is never touched.
        {"budget without a year takes its year", "orcamentos", QStringLiteral("12"), {}, QStringLiteral("00000012"),
         antes, QStringLiteral("2025"), {}},
        {"budget of the given year", "orcamentos", QStringLiteral("13"), QStringLiteral("2024"),
         QStringLiteral("00000013"), antes, QStringLiteral("2024"), {}},
        {"budget year's trailing blanks never count", "orcamentos", QStringLiteral("13"), QStringLiteral("2025  "),
         QStringLiteral("00000013"), antes, QStringLiteral("2025"), {}},
        {"budget year's leading blank counts", "orcamentos", QStringLiteral("13"), QStringLiteral(" 2024"), {}, antes,
         {}, QStringLiteral("Orçamento Inexistente")},
        {"budget of another year", "orcamentos", QStringLiteral("12"), QStringLiteral("2024"), {}, antes, {},
         QStringLiteral("Orçamento Inexistente")},
        {"budget blank empties the year, no message", "orcamentos", QStringLiteral(" "), QStringLiteral("2024"), {},
         antes, {}, {}},
    };
    // A local widget with a parent is sound here because it is destroyed before the form, and a
    // destroyed child removes itself from its parent. It must be editable to accept a typed code.
    QComboBox combo(form.get());
    combo.setEditable(true);
    form->layout()->addWidget(&combo);
    combo.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs on the line edit; the section cases run a second time on the combo box,
        // with the same expectations.
        QList<QWidget *> boxes{box};
        if (QLatin1String(c.member) == u"seccoes")
            boxes << &combo;
        for (QWidget *codeBox : boxes) {
            SCOPED_TRACE(codeBox->metaObject()->className());
            // Text is set and read through the lookup class's own helpers, since the loop variable
            // may be a line edit or a combo box and the two have different text functions.
            PesquisaTabelas::DefineTextoControlo(codeBox, c.typed);
            label->setText(antes);
            year->setText(c.typedYear);
            other->setFocus();
            const qsizetype shown = dialogs.shown().size();
            // Queued inside the inner loop because each call shows its own message; a section case
            // with a missing code needs two.
            if (!c.message.isEmpty())
                dialogs.expectMessage(c.message, MessageAnswer::Ok);
            bool browse = false;
            memberNamed(QString::fromLatin1(c.member))(codeBox, label, year, browse, {}, kTodos, {});
            EXPECT_FALSE(browse);
            EXPECT_EQ(PesquisaTabelas::TextoControlo(codeBox), c.box);
            EXPECT_EQ(label->text(), c.label);
            const QLatin1String member(c.member);
            EXPECT_EQ(year->text(), member == u"maquinas" || member == u"orcamentos" ? c.yearBox : c.typedYear);
            if (c.message.isEmpty()) {
                EXPECT_EQ(dialogs.shown().size(), shown);
            } else {
                // Must be fatal, as the lines below read the last dialog and would otherwise judge
                // one left from an earlier case.
                ASSERT_EQ(dialogs.shown().size(), shown + 1);
                EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
                EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
                // An editable combo box gives the focus to its own line edit.
                EXPECT_TRUE(form->focusWidget() == codeBox || codeBox->isAncestorOf(form->focusWidget()));
            }
        }
    }
    expectNoFailures();
}

// Opens the search window through a prefix or through the switch, and compares what the window
// offered with what came back. A backslash searches the descriptive field and a slash the code;
// the rest of the text is the key, so a prefix alone gives an empty key and lists all rows.
TEST_P(ObrasTest, BrowseFieldsColumnsAndTargets)
{
    struct Case
    {
        const char *name;
        const char *member;
        QString typed; // "\" or "/" browses from a check; else the browse button
        int pick;      // the row chosen (0-based); -1 closes without a choice
        // key and field are what the window starts with, offered the searchable fields, headers
        // the leading column titles. first and second hold the expected contents of columns 0 and
        // 1 in list order.
        QString key, field;
        QStringList offered, headers, first, second;
        QString box, label, yearBox;
    };
    const QStringList standard{"Código", "Descrição"};
    // Field names and column titles need not agree: works search "Série" under the title "Nº
    // Série", and employees search "Nome" under "Descrição". Codes sort as text, which puts
    // machine "07" before "7".
    const Case cases[] = {
        {"works: five columns, four fields, by number", "obras", QStringLiteral("/00"), 1, QStringLiteral("00"),
         QStringLiteral("Nº Obra"), {"Nº Obra", "Descrição", "Cliente", "Série"},
         {"Nº Obra", "Descrição", "Cliente", "Nº Série", "Dt Encerramento"}, {"0000000007", "0000000008"},
         {"Escola", "Ponte"}, QStringLiteral("0000000008"), QStringLiteral("Ponte"), {}},
        {"works, \"/\" alone: all by number", "obras", QStringLiteral("/"), 0, {}, QStringLiteral("Nº Obra"),
         {"Nº Obra", "Descrição", "Cliente", "Série"},
         {"Nº Obra", "Descrição", "Cliente", "Nº Série", "Dt Encerramento"}, {"0000000007", "0000000008"},
         {"Escola", "Ponte"}, QStringLiteral("0000000007"), QStringLiteral("Escola"), {}},
        {"employees by name, ordered by name", "empregados", QStringLiteral("\\"), 0, {}, QStringLiteral("Nome"),
         {"Código", "Nome"}, standard, {"0008", "0007"}, {"Ana Carpinteira", "Zé Pedreiro"}, QStringLiteral("0008"),
         QStringLiteral("Ana Carpinteira"), {}},
        {"autos, the button", "autos", QStringLiteral("7"), 0, {}, QStringLiteral("Código"), standard, standard,
         {"0007"}, {"Auto de medição"}, QStringLiteral("0007"), QStringLiteral("Auto de medição"), {}},
        {"machines fill code, description and year", "maquinas", QStringLiteral("\\Grua"), 0, QStringLiteral("Grua"),
         QStringLiteral("Descrição"), {"Código", "Descrição", "Ano"}, {"Código", "Descrição", "Ano"}, {"7"},
         {"Grua torre"}, QStringLiteral("7"), QStringLiteral("Grua torre"), QStringLiteral("2019")},
        {"machines closed: all empty, then the default", "maquinas", QStringLiteral("/"), -1, {},
         QStringLiteral("Código"), {"Código", "Descrição", "Ano"}, {"Código", "Descrição", "Ano"}, {"07", "7"},
         {"Betoneira", "Grua torre"}, {}, kTodos, {}},
        {"budgets by client fill number and year", "orcamentos", QStringLiteral("\\Pri"), 0, QStringLiteral("Pri"),
         QStringLiteral("Descrição do Cliente"), {"Nº Documento", "Descrição do Cliente", "Ano Doc."},
         {"Nº Documento", "Descrição do Cliente", "Ano Doc."}, {"00000013"}, {"Privado"}, QStringLiteral("00000013"),
         QStringLiteral("antes"), QStringLiteral("2025")},
        {"budgets closed: both boxes empty", "orcamentos", QStringLiteral("/00000012"), -1,
         QStringLiteral("00000012"), QStringLiteral("Nº Documento"), {"Nº Documento", "Descrição do Cliente", "Ano Doc."},
         {"Nº Documento", "Descrição do Cliente", "Ano Doc."}, {"00000012"}, {"Câmara"}, {}, QStringLiteral("antes"),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        dialogs.onDialog(scriptWindow(seen, c.pick));
        box->setText(c.typed);
        label->setText(QStringLiteral("antes"));
        // No stored row has this year. Budgets being listed all the same shows that the year box
        // does not restrict a search, and lookups without a year must leave the value standing.
        year->setText(QStringLiteral("1999"));
        const bool prefixed = c.typed.startsWith(u'\\') || c.typed.startsWith(u'/');
        // With a prefix the switch starts off and the member has to turn it on; otherwise it
        // starts on, as from the browse button. In both cases it must be on afterwards.
        bool browse = !prefixed;
        memberNamed(QString::fromLatin1(c.member))(box, label, year, browse, {}, kTodos, {});
        EXPECT_TRUE(browse);
        EXPECT_EQ(seen.key, c.key);
        EXPECT_EQ(seen.field, c.field);
        EXPECT_EQ(seen.fields, c.offered);
        // Only as many titles are compared as the case names, so further columns in the window do
        // not disturb the result.
        EXPECT_EQ(seen.headers.mid(0, c.headers.size()), c.headers);
        EXPECT_EQ(seen.column(0), c.first);
        EXPECT_EQ(seen.column(1), c.second);
        if (QLatin1String(c.member) == u"obras") {
            // The closing date, stored as a date with time at midnight, has to appear as day,
            // month and year without the time.
            EXPECT_EQ(seen.column(4), (QStringList{"31-03-2026", "31-03-2026"}));
        }
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        const QLatin1String member(c.member);
        EXPECT_EQ(year->text(), member == u"maquinas" || member == u"orcamentos" ? c.yearBox : QStringLiteral("1999"));
        EXPECT_EQ(form->focusWidget(), box);
    }

    // A section chosen into a combo box.
    QComboBox combo(form.get());
    combo.setEditable(true);
    form->layout()->addWidget(&combo);
    combo.show();
    // Accepts the window without picking a row. The key "Cof" matches the single section, so that
    // one must end up in the combo box.
    dialogs.onDialog(window([](WPesquisaNOVA &w) { QTest::mouseClick(w.Selecionar, Qt::LeftButton); }));
    combo.setEditText(QStringLiteral("\\Cof"));
    bool browse = false;
    PesquisaTabelas::instance().Seccoes_Obras(&combo, label, browse);
    EXPECT_TRUE(browse);
    EXPECT_EQ(combo.currentText(), QStringLiteral("0007"));
    EXPECT_EQ(label->text(), QStringLiteral("Cofragem"));
    EXPECT_TRUE(combo.isAncestorOf(form->focusWidget()));

    // The forms without the switch browse, whatever the box holds.
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // One call for each of the ten lookups in its form without the switch. The "7" in the box must
    // not be checked; a window has to open with rows in it, and closing it must empty the box.
    const std::function<void()> browsing[] = {
        [&] { p.TiposObras(box, label); },
        [&] { p.Orcamentos_Obras(box, year); },
        [&] { p.Maquinas_Obras(box, label, year); },
        [&] { p.Obras(box, label); },
        [&] { p.Empregados_Obras(box, label); },
        [&] { p.Autos_Obras(box, label); },
        [&] { p.Seccoes_Obras(box, label); },
        [&] { p.Fases_Obras(box, label); },
        [&] { p.TrabalhosRealizar_Obras(box, label); },
        [&] { p.TiposMaquinas(box, label); },
    };
    for (const auto &call : browsing) {
        Seen listed;
        dialogs.onDialog(scriptWindow(listed, -1));
        box->setText(QStringLiteral("7"));
        call();
        EXPECT_FALSE(listed.column(0).isEmpty());
        EXPECT_TRUE(box->text().isEmpty());
    }
    expectNoFailures();
}

// Passes a condition with a placeholder and its value to the check and to the list, and expects
// the same rows to be excluded from both. Works number 7 exists but belongs to the excluded
// client, so it counts as missing, whereas 8 is found and is the only row listed.
TEST_P(ObrasTest, TheCallersConditionRestrictsCheckAndListWithItsValuesBound)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // The works of one client are excluded; its works is then missing, and
    // not listed.
    const QString extra = QStringLiteral(" and Obras.DesCliente<>?");
    const QVariantList values{QStringLiteral("Câmara")};
    dialogs.expectMessage(QStringLiteral("Obra Inexistente ou não pode ser aplicada nesta situação"),
                          MessageAnswer::Ok);
    box->setText(QStringLiteral("7"));
    bool browse = false;
    p.Obras(box, label, browse, extra, {}, values);
    EXPECT_TRUE(box->text().isEmpty());
    // The switch is still off after the failed check, so this call checks the code as well and
    // needs no reset.
    box->setText(QStringLiteral("8"));
    p.Obras(box, label, browse, extra, {}, values);
    EXPECT_EQ(label->text(), QStringLiteral("Ponte"));
    Seen listed;
    dialogs.onDialog(scriptWindow(listed, -1));
    browse = true;
    p.Obras(box, label, browse, extra, {}, values);
    EXPECT_EQ(listed.column(0), QStringList{"0000000008"});
    EXPECT_EQ(extra, QStringLiteral(" and Obras.DesCliente<>?"));

    // The budget check binds the caller's values, the year and the number
    // together: number 13 of the client "Estado" (2024) is excluded, that of
    // 2025 is found.
    const QString notClient = QStringLiteral(" and ClienteDescricao<>?");
    box->setText(QStringLiteral("13"));
    year->setText(QString());
    browse = false;
    p.Orcamentos_Obras(box, year, browse, notClient, {QStringLiteral("Estado")});
    EXPECT_EQ(box->text(), QStringLiteral("00000013"));
    EXPECT_EQ(year->text(), QStringLiteral("2025"));
    dialogs.expectMessage(QStringLiteral("Orçamento Inexistente"), MessageAnswer::Ok);
    // Number 13 of 2024 belongs to the excluded client alone. With the year given no row remains,
    // and both boxes are emptied.
    year->setText(QStringLiteral("2024"));
    p.Orcamentos_Obras(box, year, browse, notClient, {QStringLiteral("Estado")});
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(year->text().isEmpty());
    // The year is a condition of the check only: a search lists every year.
    dialogs.onDialog(scriptWindow(listed, -1));
    box->setText(QStringLiteral("/"));
    year->setText(QStringLiteral("2024"));
    p.Orcamentos_Obras(box, year, browse, notClient, {QStringLiteral("Estado")});
    // Although 2024 stands in the year box, the rows listed are number 12 and the 2025 entry of
    // number 13; the 2024 row is missing only because of the client condition.
    EXPECT_EQ(listed.column(2), (QStringList{"2025", "2025"}));
    EXPECT_EQ(notClient, QStringLiteral(" and ClienteDescricao<>?"));
    expectNoFailures();
}

// Runs values with quotes, LIKE wildcards, great length and non-Latin letters through each lookup,
// first as a code and then as a search key. The code must be reported missing with the member's
// own message, and the key must list nothing.
TEST_P(ObrasTest, HostileValuesStayValues)
{
    const QString hostiles[] = {QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                QString(10000, u'x'), QStringLiteral("Ωμέγα")};
    const std::pair<const char *, QString> members[] = {
        {"tiposObras", QStringLiteral("Tipo de Obra Inexistente")},
        {"obras", QStringLiteral("Obra Inexistente ou não pode ser aplicada nesta situação")},
        {"empregados", QStringLiteral("Empregado Inexistente")},
        {"autos", QStringLiteral("Auto Inexistente (Obras)")},
        {"seccoes", QStringLiteral("Secçãos Inexistente (Obras)")},
        {"fases", QStringLiteral("Fase Inexistente (Obras)")},
        {"trabalhos", QStringLiteral("Trabalho a Realizar Inexistente (Obras)")},
        {"tiposMaquinas", QStringLiteral("Tipo de Máquina Inexistente")},
        {"maquinas", QStringLiteral("Máquina Inexistente")},
        {"orcamentos", QStringLiteral("Orçamento Inexistente")},
    };
    for (const QString &hostile : hostiles) {
        SCOPED_TRACE(hostile.left(20).toStdString());
        for (const auto &[member, message] : members) {
            SCOPED_TRACE(member);
            // In the code box.
            dialogs.expectMessage(message, MessageAnswer::Ok);
            box->setText(hostile);
            // Keeps a year out of the budget check, so that the code alone decides the result.
            year->clear();
            bool browse = false;
            memberNamed(QString::fromLatin1(member))(box, label, year, browse, {}, {}, {});
            EXPECT_TRUE(box->text().isEmpty());
            // As the window's key.
            QStringList listed{QStringLiteral("not run")};
            dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
                listed = column(w, 0);
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
            }));
            // The switch is still off from the check above; the prefix is what makes this second
            // call open the window.
            box->setText(u'\\' + hostile);
            memberNamed(QString::fromLatin1(member))(box, label, year, browse, {}, {}, {});
            EXPECT_TRUE(listed.isEmpty());
        }
        // In the budget's year box, and as the value of the caller's condition.
        dialogs.expectMessage(QStringLiteral("Orçamento Inexistente"), MessageAnswer::Ok);
        // Number 12 exists, so only the year can make the check fail. Likewise type 7 exists
        // below, and only the bound value of the condition excludes it.
        box->setText(QStringLiteral("12"));
        year->setText(hostile);
        bool browse = false;
        PesquisaTabelas::instance().Orcamentos_Obras(box, year, browse);
        EXPECT_TRUE(year->text().isEmpty());
        dialogs.expectMessage(QStringLiteral("Tipo de Obra Inexistente"), MessageAnswer::Ok);
        box->setText(QStringLiteral("7"));
        PesquisaTabelas::instance().TiposObras(box, label, browse, QStringLiteral(" and Descricao=?"), {}, {hostile});
        EXPECT_TRUE(box->text().isEmpty());
    }
    // The counts are those inserted by SetUp, so a lookup that added or removed rows would show
    // here, with the table's name in the output.
    for (const auto &[table, count] :
         {std::pair{"TabTipoObra", 2}, {"TabAutos", 1}, {"TabSeccoesObra", 1}, {"TabFasesObra", 1},
          {"TabTrabalhosRealizar", 1}, {"TabTiposMaquinas", 1}, {"TabMaquinas", 2}, {"Empregados", 2},
          {"Obras", 2}, {"MovOrcamento", 3}})
        EXPECT_EQ(rows(table), count) << table;
    expectNoFailures();
}

// Supplies the parameters without which the TEST_P tests above would be defined but never run.
WK_DB_ENGINES(ObrasTest);

} // namespace
} // namespace wk
