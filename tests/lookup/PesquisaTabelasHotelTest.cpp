// The hotel lookups: the establishment's departments, sub-departments,
// services and products, rooms and price lists, and the guest and
// reservation tables, on the tables as the company declares them.
#include "LookupTestEnv.h"

#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace wk {
namespace {

// Drives the hotel lookup members against a small set of rows and checks what each call leaves in
// the code box, the description label, the browse switch and the dialogs. kMembros pairs a member
// with its table and not-found message, and kLinhas supplies both the inserted rows and the lists
// expected back, so the loops below need no data of their own. A test queues the scripted answer
// first, then types into the box and calls the member, because the dialog opens inside that call.
// The closing checks on pending and failed dialogs show that the queued answers were used up.
const QString kTodos = QStringLiteral("Todos");

using Member = void (PesquisaTabelasHotel::*)(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                              const QVariantList &);
using Browse = void (PesquisaTabelasHotel::*)(QLineEdit *, QWidget *);

// Every member with its two-argument form, its table and its not-found
// message.
struct Membro
{
    const char *name;
    // Each kMembros row writes the same overloaded name twice; the type of this field picks the
    // six-argument overload and the type of browse the two-argument one.
    Member member;
    Browse browse;
    const char *table;
    // UTF-8 text compared as a whole, so the two blanks in "Idioma  Inexistente" count.
    const char *message;
};

// The loops over this table also expect a first row to choose, so a new entry needs at least one
// row for its table in kLinhas; without one the label check in EveryMemberListsItsValidRows fails.
const Membro kMembros[] = {
    {"departamentos", &PesquisaTabelasHotel::Hotel_Departamentos, &PesquisaTabelasHotel::Hotel_Departamentos,
     "HotelTabDepartamentos", "Departamento Inexistente"},
    {"subDepartamentos", &PesquisaTabelasHotel::Hotel_SubDepartamentos, &PesquisaTabelasHotel::Hotel_SubDepartamentos,
     "HotelTabSubDepartamentos", "Sub-Departamento Inexistente"},
    {"servicosProdutos", &PesquisaTabelasHotel::Hotel_ServicosProdutos, &PesquisaTabelasHotel::Hotel_ServicosProdutos,
     "HotelTabServicosProdutos", "Serviço / Produto Inexistente"},
    {"quartos", &PesquisaTabelasHotel::Hotel_Quartos, &PesquisaTabelasHotel::Hotel_Quartos, "HotelTabQuartos",
     "Alojamento / Quarto Inexistente"},
    {"estadoCivil", &PesquisaTabelasHotel::Hotel_EstadoCivil, &PesquisaTabelasHotel::Hotel_EstadoCivil,
     "HotelTabEstadoCivil", "Estado Civil Inexistente"},
    {"tiposID", &PesquisaTabelasHotel::Hotel_TiposID, &PesquisaTabelasHotel::Hotel_TiposID, "HotelTabTiposID",
     "Tipo de Identificação Inexistente"},
    {"idiomas", &PesquisaTabelasHotel::Hotel_Idiomas, &PesquisaTabelasHotel::Hotel_Idiomas, "HotelTabIdiomas",
     "Idioma  Inexistente"},
    {"nacionalidades", &PesquisaTabelasHotel::Hotel_Nacionalidades, &PesquisaTabelasHotel::Hotel_Nacionalidades,
     "HotelTabNacionalidades", "Nacionalidade Inexistente"},
    {"hospedes", &PesquisaTabelasHotel::Hotel_Hospedes, &PesquisaTabelasHotel::Hotel_Hospedes, "HotelTabHospedes",
     "Hóspede Inexistente"},
    {"naturezaReservas", &PesquisaTabelasHotel::Hotel_NaturezaReservas, &PesquisaTabelasHotel::Hotel_NaturezaReservas,
     "HotelTabNaturezaReservas", "Natureza da Reserva Inexistente"},
    {"tiposReservas", &PesquisaTabelasHotel::Hotel_TiposReservas, &PesquisaTabelasHotel::Hotel_TiposReservas,
     "HotelTabTiposReservas", "Tipo de Reserva Inexistente"},
    {"situacaoReservas", &PesquisaTabelasHotel::Hotel_SituacaoReservas, &PesquisaTabelasHotel::Hotel_SituacaoReservas,
     "HotelTabSituacaoReservas", "Situação da Reserva Inexistente"},
    {"precos", &PesquisaTabelasHotel::Hotel_Precos, &PesquisaTabelasHotel::Hotel_Precos, "HotelTabPrecos",
     "Preçário Inexistente"},
};

// Linear search by the short name. The reference points into the constant table and stays valid
// for the whole run.
const Membro &membro(const char *name)
{
    for (const Membro &m : kMembros)
        if (qstrcmp(m.name, name) == 0)
            return m;
    // A mistyped name in a test case ends that test with an exception instead of calling some
    // other member.
    throw std::invalid_argument(name);
}

// The rows of each table ({table, code, description}); the first row of each
// table is its first by code.
struct Linha
{
    const char *table, *code, *description;
};

// Codes are stored at the width the check fills to, so a typed 7 becomes 007 and matches. The
// marital state stored as plain 7 is the deliberate exception: the check looks for 007 and misses
// it, while the window still lists it.
const Linha kLinhas[] = {
    {"HotelTabDepartamentos", "007", "Receção"},
    {"HotelTabSubDepartamentos", "007", "Bar"},
    {"HotelTabServicosProdutos", "000007", "Lavandaria"},
    {"HotelTabQuartos", "0007", "Suite 7"},
    {"HotelTabQuartos", "12345", "Anexo"},
    {"HotelTabEstadoCivil", "001", "Casado"},
    {"HotelTabEstadoCivil", "7", "Solteiro"},
    {"HotelTabTiposID", "007", "Passaporte"},
    {"HotelTabIdiomas", "007", "Inglês"},
    {"HotelTabNacionalidades", "001", "Portuguesa"},
    {"HotelTabNacionalidades", "002", "Inglesa"},
    {"HotelTabNacionalidades", "003", "Espanhola"},
    {"HotelTabNacionalidades", "004", "Indonésia"},
    {"HotelTabHospedes", "0000000123", "Ana Silva"},
    {"HotelTabNaturezaReservas", "007", "Grupo"},
    {"HotelTabTiposReservas", "007", "Individual"},
    {"HotelTabTiposReservas", "1234", "Corporativa"},
    {"HotelTabSituacaoReservas", "007", "Confirmada"},
    // One pair in two rows; one code with two descriptions.
    {"HotelTabPrecos", "001", "Alta"},
    {"HotelTabPrecos", "001", "Alta"},
    {"HotelTabPrecos", "002", "Baixa"},
    {"HotelTabPrecos", "002", "Natal"},
};

// Fixture that adds the hotel tables, their rows and a scripted dialog host to the common lookup
// form. The box, label, other and form used by the tests come from the base class.
class HotelTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables(LookupTables::hotel());
        // A table name cannot be a bound value, so it is put into the SQL text, while code and
        // description are bound. NumRegisto is left out, and the rows still count as valid ones.
        for (const Linha &l : kLinhas)
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)")
                                         .arg(QLatin1String(l.table)),
                                     {QString::fromUtf8(l.code), QString::fromUtf8(l.description)}));
        // A row that is not valid (NumRegisto 0) is never found nor listed.
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO HotelTabDepartamentos (NumRegisto, Codigo, Descricao) VALUES (0, ?, ?)"),
            {QStringLiteral("008"), QStringLiteral("Apagado")}));
        // The tests move the focus and send clicks, so they start only once the form is the active
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // browse goes in and comes out: a prefixed text or the window leaves it true, so a caller that
    // reuses its variable must set it back to false before it wants the plain check again.
    void call(const char *name, bool &browse, const QString &extra = {}, const QString &defaultLabel = {},
              const QVariantList &values = {})
    {
        (PesquisaTabelas::instance().*membro(name).member)(box, label, browse, extra, defaultLabel, values);
    }

    // Row counts of every hotel table.
    QList<int> counts()
    {
        // Filled in kMembros order, so two results can be compared with a single equality.
        QList<int> n;
        for (const Membro &m : kMembros)
            n << rows(QString::fromLatin1(m.table));
        return n;
    }

    ScriptedDialogHost dialogs;
};

// Types a code with the browse switch off and expects either the filled code with its description,
// or an empty box, the default label and one critical message. The type of table decides the
// width: 7 becomes 007 for a department, 0007 for a room, 000007 for a service and 0000000123 is
// what 123 becomes for a guest.
TEST_P(HotelTest, CheckPath)
{
    struct Case
    {
        const char *name;
        const char *member;
        // An empty message means that no dialog may appear; it covers both a found code and a
        // blank box.
        QString typed, box, label, message;
    };
    // Department 8 is filled to 008, which does stand in the table, but with NumRegisto 0, so it
    // must end in the not-found message. Codes already longer than the width, such as room 12345,
    // are neither cut nor filled.
    const Case cases[] = {
        {"department zero-filled to 3", "departamentos", "7", "007", "Receção", {}},
        {"department not valid", "departamentos", "8", {}, kTodos, "Departamento Inexistente"},
        {"sub-department", "subDepartamentos", "7", "007", "Bar", {}},
        {"sub-department missing", "subDepartamentos", "9", {}, kTodos, "Sub-Departamento Inexistente"},
        {"service zero-filled to 6", "servicosProdutos", "7", "000007", "Lavandaria", {}},
        {"service missing", "servicosProdutos", "8", {}, kTodos, "Serviço / Produto Inexistente"},
        {"room zero-filled to 4", "quartos", "7", "0007", "Suite 7", {}},
        {"room trimmed first", "quartos", "  7 ", "0007", "Suite 7", {}},
        {"room longer stays whole", "quartos", "12345", "12345", "Anexo", {}},
        {"room missing", "quartos", "8", {}, kTodos, "Alojamento / Quarto Inexistente"},
        {"marital state", "estadoCivil", "1", "001", "Casado", {}},
        {"marital state stored unfilled", "estadoCivil", "7", {}, kTodos, "Estado Civil Inexistente"},
        {"identification type", "tiposID", "7", "007", "Passaporte", {}},
        {"identification type missing", "tiposID", "8", {}, kTodos, "Tipo de Identificação Inexistente"},
        {"language", "idiomas", "7", "007", "Inglês", {}},
        {"language missing, two blanks", "idiomas", "8", {}, kTodos, "Idioma  Inexistente"},
        {"nationality", "nacionalidades", "2", "002", "Inglesa", {}},
        {"nationality missing", "nacionalidades", "9", {}, kTodos, "Nacionalidade Inexistente"},
        {"guest zero-filled to 10", "hospedes", "123", "0000000123", "Ana Silva", {}},
        {"guest missing", "hospedes", "124", {}, kTodos, "Hóspede Inexistente"},
        {"reservation nature", "naturezaReservas", "7", "007", "Grupo", {}},
        {"reservation nature missing", "naturezaReservas", "8", {}, kTodos, "Natureza da Reserva Inexistente"},
        {"reservation type", "tiposReservas", "7", "007", "Individual", {}},
        {"reservation type longer stays whole", "tiposReservas", "1234", "1234", "Corporativa", {}},
        {"reservation type missing", "tiposReservas", "8", {}, kTodos, "Tipo de Reserva Inexistente"},
        {"reservation state", "situacaoReservas", "7", "007", "Confirmada", {}},
        {"reservation state missing", "situacaoReservas", "8", {}, kTodos, "Situação da Reserva Inexistente"},
        {"price list in two rows found", "precos", "1", "001", "Alta", {}},
        {"price list missing", "precos", "3", {}, kTodos, "Preçário Inexistente"},
        {"blank box queries nothing", "hospedes", "   ", {}, kTodos, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        // A text that no case expects, so a label the lookup failed to write would show up.
        label->setText(QStringLiteral("antes"));
        // Takes the focus away from the box, so that finding it there after a message proves the
        // lookup moved it back.
        other->setFocus();
        // The host keeps its dialogs across the cases, so only the growth since this point belongs
        // to the current one.
        const qsizetype shown = dialogs.shown().size();
        // Must be queued before the call, since the message is answered while the member is still
        // running.
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        bool browse = false;
        call(c.member, browse, {}, kTodos);
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().size(), shown);
        } else {
            // Fatal on purpose: last() must not be reached on an empty list.
            ASSERT_EQ(dialogs.shown().size(), shown + 1);
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_EQ(form->focusWidget(), box);
        }
    }

    // One code with two descriptions: the check takes one of its pairs.
    box->setText(QStringLiteral("2"));
    bool browse = false;
    call("precos", browse);
    EXPECT_EQ(box->text(), QStringLiteral("002"));
    // Rows 002 Baixa and 002 Natal both match and no order is promised between them, so either
    // description passes.
    EXPECT_TRUE(label->text() == u"Baixa" || label->text() == u"Natal") << label->text().toStdString();

    // A queued message left over here would mean that a missing code was not reported.
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Reads the search window from inside its script, picks the first row and compares what the window
// showed with what came back to the form. A backslash starts a search by description, a slash one
// by code, and the browse switch opens the full list.
TEST_P(HotelTest, NationalitiesThroughTheSearchWindow)
{
    struct Case
    {
        const char *name;
        QString typed; // with the browse switch off; no prefix: the browse button
        // What the window holds on opening: the typed text without its prefix, and the column
        // chosen for the search.
        QString key, field;
        QStringList codes, descriptions;
        QString box, label; // after picking the first row
    };
    // The doubled backslash is one character in the string. Typing in lower case still finds
    // Inglesa and Indonésia, and the key "in" puts 004 before 002 because the list follows the
    // description, where Indonésia sorts before Inglesa.
    const Case cases[] = {
        {"\\ing: the description", "\\ing", "ing", "Descrição", {"002"}, {"Inglesa"}, "002", "Inglesa"},
        {"\\in: listed by description", "\\in", "in", "Descrição", {"004", "002"}, {"Indonésia", "Inglesa"}, "004",
         "Indonésia"},
        {"/00: the code, listed by code", "/00", "00", "Código", {"001", "002", "003", "004"},
         {"Portuguesa", "Inglesa", "Espanhola", "Indonésia"}, "001", "Portuguesa"},
        {"the button ignores the typed code", "002", {}, "Código", {"001", "002", "003", "004"},
         {"Portuguesa", "Inglesa", "Espanhola", "Indonésia"}, "001", "Portuguesa"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop because the script appends to these lists; kept outside, they
        // would carry over the columns of the previous case.
        QString key, field;
        QStringList fields, headers, codes, descriptions;
        // The script captures the locals by reference, which holds because the window opens and
        // closes within the call below.
        dialogs.onDialog(window([&](WPesquisaNOVA &w) {
            key = w.txtChave->text();
            field = w.cmbCampos->currentText();
            for (int i = 0; i < w.cmbCampos->count(); ++i)
                fields << w.cmbCampos->itemText(i);
            for (int i = 0; i < w.lvwTabela->columnCount(); ++i)
                headers << w.lvwTabela->headerItem()->text(i);
            codes = column(w, 0);
            descriptions = column(w, 1);
            // No row is selected beforehand, so this also checks that the first row is the current
            // one when the window opens.
            QTest::mouseClick(w.Selecionar, Qt::LeftButton);
        }));
        box->setText(c.typed);
        other->setFocus();
        // The switch starts as the opposite of the prefix: a prefixed text has to turn it on by
        // itself, and the plain 002 stands for the browse button.
        const bool prefixed = c.typed.startsWith(u'\\') || c.typed.startsWith(u'/');
        bool browse = !prefixed;
        call("nacionalidades", browse, {}, kTodos);
        EXPECT_TRUE(browse);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(fields, (QStringList{"Código", "Descrição"}));
        // Only the first two headers are compared; further columns would not disturb the test.
        EXPECT_EQ(headers.mid(0, 2), (QStringList{"Código", "Descrição"}));
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(descriptions, c.descriptions);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(form->focusWidget(), box);
    }

    // Closed without a choice: box and label empty, then the default.
    dialogs.onDialog(window([](WPesquisaNOVA &w) { QTest::mouseClick(w.Cancelar, Qt::LeftButton); }));
    // The box starts with text, so finding it empty afterwards shows that closing the window
    // cleared it.
    box->setText(QStringLiteral("\\ing"));
    bool browse = false;
    call("nacionalidades", browse, {}, kTodos);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(label->text(), kTodos);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(HotelTest, EveryMemberListsItsValidRows)
{
    // "/" lists the member's valid rows by code; the first one chosen fills
    // box and label. The two-argument form browses, and a closed window
    // empties both.
    for (const Membro &m : kMembros) {
        SCOPED_TRACE(m.name);
        // Each pair of code and description once (a price list's pair stands
        // in two rows), by code.
        QStringList pairs;
        // The expected list is built from the inserted rows, so a new row in kLinhas is expected
        // here without further change.
        for (const Linha &l : kLinhas)
            if (qstrcmp(l.table, m.table) == 0)
                pairs << QString::fromUtf8(l.code) + u'|' + QString::fromUtf8(l.description);
        // The two rows 001 Alta shrink to one, while 002 Baixa and 002 Natal both remain, giving
        // 001, 002, 002 for the price lists.
        pairs.removeDuplicates();
        // Sorts by code and then by description. The bar sorts after the digits, so a code that
        // begins another code of the same table would land behind it; the present rows have no
        // such pair.
        pairs.sort();
        QStringList expectedCodes;
        for (const QString &pair : pairs)
            expectedCodes << pair.section(u'|', 0, 0);
        QStringList codes;
        dialogs.onDialog(window([&codes](WPesquisaNOVA &w) {
            codes = column(w, 0);
            QTest::mouseClick(w.Selecionar, Qt::LeftButton);
        }));
        // A prefix with nothing after it is an empty key, which lists the whole table.
        box->setText(QStringLiteral("/"));
        bool browse = false;
        call(m.name, browse);
        EXPECT_TRUE(browse);
        EXPECT_EQ(codes, expectedCodes);
        // value(0) gives an empty string when the list is empty, so a missing row fails the
        // comparison instead of stopping the run.
        EXPECT_EQ(box->text(), expectedCodes.value(0));
        EXPECT_FALSE(label->text().isEmpty());

        // Counts the openings, since an emptied box and label alone would not prove that a window
        // came up.
        int opened = 0;
        dialogs.onDialog(window([&opened](WPesquisaNOVA &w) {
            ++opened;
            QTest::mouseClick(w.Cancelar, Qt::LeftButton);
        }));
        // A typed 7 would be a valid code for many of the tables; the two-argument form must open
        // the window all the same.
        box->setText(QStringLiteral("7"));
        (PesquisaTabelas::instance().*m.browse)(box, label);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_TRUE(label->text().isEmpty());
    }
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(HotelTest, PriceListsListEachPairOnce)
{
    QStringList codes, descriptions;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        codes = column(w, 0);
        descriptions = column(w, 1);
        // Moves to the second row, which is 002 Baixa. If the repeated pair were listed twice,
        // this step would land on 001 Alta again and the checks on box and label would fail.
        QTest::keyClick(w.lvwTabela, Qt::Key_Down);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("\\"));
    bool browse = false;
    call("precos", browse);
    EXPECT_EQ(codes, (QStringList{"001", "002", "002"}));
    EXPECT_EQ(descriptions, (QStringList{"Alta", "Baixa", "Natal"}));
    EXPECT_EQ(box->text(), QStringLiteral("002"));
    EXPECT_EQ(label->text(), QStringLiteral("Baixa"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(HotelTest, TheCallersConditionRestrictsBothPathsAndStaysAsItWas)
{
    // The fragment brings its own leading "and" and has one placeholder, so the list passed with
    // it must hold exactly one value.
    const QString extra = QStringLiteral(" and Descricao<>?");
    const QVariantList values{QStringLiteral("Inglesa")};

    dialogs.expectMessage(QStringLiteral("Nacionalidade Inexistente"), MessageAnswer::Ok);
    // Code 2 is filled to 002, Inglesa, which the condition excludes, so an existing code ends in
    // the not-found message.
    box->setText(QStringLiteral("2"));
    bool browse = false;
    call("nacionalidades", browse, extra, {}, values);
    EXPECT_TRUE(box->text().isEmpty());

    box->setText(QStringLiteral("4"));
    call("nacionalidades", browse, extra, {}, values);
    EXPECT_EQ(box->text(), QStringLiteral("004"));
    EXPECT_EQ(label->text(), QStringLiteral("Indonésia"));

    QStringList listed;
    dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
        listed = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // The same key lists 004 and 002 when no condition is given; here Inglesa drops out and 004
    // remains.
    box->setText(QStringLiteral("\\in"));
    call("nacionalidades", browse, extra, {}, values);
    EXPECT_EQ(listed, (QStringList{"004"}));

    // The same condition on the distinct price lists.
    dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
        listed = column(w, 1);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("/"));
    call("precos", browse, extra, {}, {QStringLiteral("Baixa")});
    EXPECT_EQ(listed, (QStringList{"Alta", "Natal"}));
    // Without a condition code 2 has two possible descriptions; with Baixa excluded only Natal is
    // left, so the label can be checked exactly.
    box->setText(QStringLiteral("2"));
    // The window calls above left the switch on, and the check path runs only with it off.
    browse = false;
    call("precos", browse, extra, {}, {QStringLiteral("Baixa")});
    EXPECT_EQ(label->text(), QStringLiteral("Natal"));

    EXPECT_EQ(extra, QStringLiteral(" and Descricao<>?"));
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(HotelTest, HostileValuesStayValues)
{
    // A quote ends an SQL string, % and _ are wildcards in LIKE, and the others test great length
    // and letters outside Latin. None of them occurs in kLinhas, so each lookup must come back
    // empty.
    const QString hostiles[] = {QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                QString(10000, u'x'), QStringLiteral("Ωμέγα")};
    const QList<int> before = counts();
    for (const QString &hostile : hostiles) {
        // Cut short, or the value of 10000 characters would fill the trace.
        SCOPED_TRACE(hostile.left(20).toStdString());
        for (const Membro &m : kMembros) {
            SCOPED_TRACE(m.name);
            // In the code box.
            dialogs.expectMessage(QString::fromUtf8(m.message), MessageAnswer::Ok);
            box->setText(hostile);
            bool browse = false;
            call(m.name, browse);
            EXPECT_TRUE(box->text().isEmpty());
            // As the window's key, on the description and on the code.
            for (const QChar prefix : {u'\\', u'/'}) {
                // Filled beforehand, so that an empty list proves both that the script ran and
                // that it found no rows.
                QStringList listed{QStringLiteral("not run")};
                dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
                    listed = column(w, 0);
                    QTest::mouseClick(w.Cancelar, Qt::LeftButton);
                }));
                box->setText(prefix + hostile);
                // The second pass enters with the switch already turned on by the first; the
                // prefixed text still has to serve as the key, or the list would show the table's
                // rows.
                call(m.name, browse);
                EXPECT_TRUE(listed.isEmpty());
            }
            // As the value of the caller's condition.
            box->setText(QStringLiteral("7"));
            // Back to the check path, because the window calls left the switch on.
            browse = false;
            dialogs.expectMessage(QString::fromUtf8(m.message), MessageAnswer::Ok);
            call(m.name, browse, QStringLiteral(" and Descricao=?"), {}, {hostile});
            EXPECT_TRUE(box->text().isEmpty());
        }
    }
    // The lookups only read, so no table may have gained or lost a row.
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    for (const MessageRequest &shown : dialogs.shown())
        EXPECT_EQ(shown.icon, MessageIcon::Critical);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(HotelTest, CodesAreKeysExceptInPriceLists)
{
    // A code used twice is refused by every code table; a price list's pair
    // may stand in several rows.
    for (const Membro &m : kMembros) {
        SCOPED_TRACE(m.name);
        // Doubles as the expected result of the second insert: true for the price lists, false for
        // the other tables.
        const bool repeats = qstrcmp(m.table, "HotelTabPrecos") == 0;
        // X1 is not among the inserted codes, so the first run must succeed and only the second
        // one meets a duplicate.
        const QString sql = QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES ('X1', 'a')").arg(
            QLatin1String(m.table));
        ASSERT_TRUE(db().execute(sql));
        EXPECT_EQ(db().execute(sql), repeats);
    }
}

// A parameterized suite runs only once it is instantiated; without this line none of the tests
// above would be executed.
WK_DB_ENGINES(HotelTest);

} // namespace
} // namespace wk
