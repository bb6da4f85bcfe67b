// The lookups of clients and suppliers, the sales force, orders and
// shipments, and the e-mail address picker: their code rules, checks,
// search lists, the status filter, joins, the caller's connection and
// hostile input.
#include "LookupTestEnv.h"

#include "data/DataTables.h"
#include "lookup/LookupTables.h"
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace wk {
namespace {

// The client check gives this one text both for a code with no row and for a row that the caller's
// condition shuts out, so the tests expect it in both cases.
const QString kCliente = QStringLiteral("Cliente Inexistente ou não pode Movimentar nesta Opção!");
// The ending differs from the client message, so the two constants cannot stand in for each other
// in an expected message.
const QString kFornecedor = QStringLiteral("Fornecedor Inexistente ou não pode Movimentar nestas Condições!");

// The statement that declares the e-mail view in a company.
const QString kEmailsView = QStringLiteral(
    "CREATE VIEW TEMP_Emails AS Select Clientes.NumRegisto, Clientes.Descricao as Entidade,Clientes.Email as EMail "
    "from Clientes where Clientes.Email<>'' Union All Select Fornece.NumRegisto,Fornece.Descricao as "
    "Entidade,Fornece.Email as EMail from Fornece where Fornece.Email<>''");

// A member as the tests call it: box, label, browse switch, the caller's
// condition with its values, the default label.
using Member = std::function<void(QLineEdit *, QWidget *, bool &, const QString &, const QVariantList &,
                                  const QString &)>;

// Clientes takes the default label before the join, the distinct word and the connection, and the
// bound values last. The three empty arguments mean no join, no distinct word and no connection of
// the caller's own; the test bodies pass those directly.
Member clientes()
{
    return [](QLineEdit *b, QWidget *l, bool &browse, const QString &extra, const QVariantList &values,
              const QString &def) {
        PesquisaTabelas::instance().Clientes(b, l, browse, extra, def, {}, {}, {}, values);
    };
}

// Same reshaping as for clients, but Fornecedores has only the connection between the default
// label and the values, hence a single empty argument.
Member fornecedores()
{
    return [](QLineEdit *b, QWidget *l, bool &browse, const QString &extra, const QVariantList &values,
              const QString &def) { PesquisaTabelas::instance().Fornecedores(b, l, browse, extra, def, {}, values); };
}

// The kind is captured by value because the returned function is called after this parameter is
// gone. "C" reads the client orders and "F" the supplier orders, in either letter case.
Member encomendas(const QString &cliFor)
{
    return [cliFor](QLineEdit *b, QWidget *l, bool &browse, const QString &extra, const QVariantList &values,
                    const QString &def) {
        PesquisaTabelas::instance().Encomendas(b, l, browse, extra, def, cliFor, values);
    };
}

// The members of the standard table lookups share one signature.
using Standard = void (PesquisaTabelas::*)(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                           const QVariantList &);

// Turns a pointer to one of the standard members into a Member, so that one table of cases can mix
// them with clients, suppliers and orders. The singleton is fetched at each call and not stored.
Member standard(Standard member)
{
    return [member](QLineEdit *b, QWidget *l, bool &browse, const QString &extra, const QVariantList &values,
                    const QString &def) { (PesquisaTabelas::instance().*member)(b, l, browse, extra, def, values); };
}

// Fixture whose rows are chosen in near-miss pairs: codes that differ only in their leading zeros,
// names with a common start but different statuses, and one order number stored in both order
// tables. A wrong rule therefore finds a different row or none, and the test sees it in the box or
// the label. Changing a row here can alter the expected lists of several tests.
class EntidadesTest : public LookupTestEnv
{
protected:
    // The base class must run first, since the database, the form and the controls used below come
    // from it.
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or a fatal failure inside the base SetUp ends only that function, so without this
        // test the code would go on to use a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables(LookupTables::entidades());
        // This table holds the statuses a user may see in search lists; it is created on its own,
        // next to the tables of the lookup family.
        createTables({DataTables::utilConfigDiv()});
        // The table name goes in through %1 because a placeholder can bind a value but not an
        // identifier. Clients and suppliers share these columns, so one statement fills both.
        const QString entity = QStringLiteral(
            "INSERT INTO %1 (Codigo, Descricao, Contribuinte, Morada, Local, DescricaoOutra, Situacao, "
            "ID_TarvoComNet, Email) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // "0000000123" and "123" are two different clients: the name that comes back, Alfa or
        // Curto, tells whether the code was zero-filled. Three names start with "Alf" and have the
        // statuses A, B and C, so the status filter can be seen at work in a search by name.
        for (const QVariantList &row : QList<QVariantList>{
                 {"0000000123", "Alfa", "500100200", "Rua A", "Lisboa", "Alfa Outra", "A", "T1", "a@x"},
                 {"123", "Curto", "", "", "", "", "A", "", ""},
                 {"0000000200", "Alfama Lda", "500100300", "Rua B", "Porto", "", "B", "", ""},
                 {"0000000250", "Beta", "", "", "", "", "B", "", ""},
                 {"0000000300", "Alfazema", "", "", "", "", "C", "T3", ""}})
            ASSERT_TRUE(db().execute(entity.arg(QStringLiteral("Clientes")), row))
                << db().lastError().description().toStdString();
        // One client alone gets a number, so an empty third column for the others shows that the
        // list reads it row by row.
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE Clientes SET NumDravin = 'D-77' WHERE Codigo = '0000000123'")));
        // Delta has the status C, which the user below is not given, so the suppliers' list must
        // leave it out.
        for (const QVariantList &row : QList<QVariantList>{
                 {"0000000007", "Gama", "", "", "", "", "A", "", "g@y"},
                 {"0000000008", "Delta", "", "", "", "", "C", "", ""}})
            ASSERT_TRUE(db().execute(entity.arg(QStringLiteral("Fornece")), row));
        // Number 42 is in both tables with different names, Alfa and Gama, so the label shows
        // which table was read. Number 43 exists for suppliers only and 44 for clients only.
        const QString order = QStringLiteral("INSERT INTO %1 (Numenc, Descricao, Situacao) VALUES (?, ?, ?)");
        for (const QVariantList &row :
             QList<QVariantList>{{"0000000042", "Alfa", "P"}, {"0000000044", "Alfama Lda", "F"}})
            ASSERT_TRUE(db().execute(order.arg(QStringLiteral("CliMovEnc")), row));
        for (const QVariantList &row : QList<QVariantList>{{"0000000042", "Gama", "P"}, {"0000000043", "Delta", "F"}})
            ASSERT_TRUE(db().execute(order.arg(QStringLiteral("ForMovEnc")), row));
        // The stored codes have the full width of their table: two characters for salesmen and
        // collectors, three for supplier classes and shipments. A typed "1" matches only after it
        // is filled up to that width.
        const QString code = QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)");
        ASSERT_TRUE(db().execute(code.arg(QStringLiteral("TabVendedor")), {"01", "Vendedor Um"}));
        ASSERT_TRUE(db().execute(code.arg(QStringLiteral("TabCobradores")), {"01", "Cobrador Um"}));
        ASSERT_TRUE(db().execute(code.arg(QStringLiteral("TabClassificaFornecedores")), {"001", "Classe Um"}));
        ASSERT_TRUE(db().execute(code.arg(QStringLiteral("TabExpedicoes")), {"007", "Via Marítima"}));
        // The second delegate has an empty ID_TarvoComNet, so the condition the tests pass can
        // tell the two apart.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Delegados (Codigo, Descricao, ID_TarvoComNet) VALUES "
                                                "('0001', 'Delegado Norte', 'T1'), ('0002', 'Delegado Sul', '')")));
        // The user may see the statuses A and B in search lists.
        Session::instance().strCodigoUtilizador = QStringLiteral("05");
        // The rows are stored under the user code set just above; the two must agree or the lists
        // would not find these statuses. C is left out on purpose, as the tests rely on it being
        // hidden.
        for (const char *status : {"A", "B"})
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO UtilConfig_Div (Utilizador, NomeForm, Chave) "
                                                    "VALUES ('05', 'SituacoesPesquisa', ?)"),
                                     {QLatin1String(status)}));
        // The form is the Qt parent and deletes the label, so the plain pointer needs no clean-up.
        dravin = new QLabel(form.get());
    }

    // Every stored row of the family's tables, to show that nothing changed.
    QString snapshot()
    {
        // All values are joined into one string, so that two snapshots can be compared with a
        // single equality.
        QString all;
        // Sorting by NumRegisto gives both snapshots the same row order; without it equal data
        // could give different strings.
        for (const char *sql : {"Select Codigo, Descricao, Situacao, ID_TarvoComNet from Clientes order by NumRegisto",
                                "Select Codigo, Descricao, Situacao from Fornece order by NumRegisto",
                                "Select Numenc, Descricao from CliMovEnc order by NumRegisto",
                                "Select Codigo, Descricao from TabVendedor order by NumRegisto"}) {
            Recordset rs;
            // A non-fatal check is needed here because the fatal ASSERT macros work only in
            // functions that return void.
            EXPECT_TRUE(rs.open(db(), QLatin1String(sql), Recordset::Cursor::ForwardOnly));
            // The bar after each value keeps neighbours apart: "ab" and "c" do not give the same
            // text as "a" and "bc".
            for (; !rs.isEOF(); rs.moveNext())
                for (int i = 0; i < rs.fieldCount(); ++i)
                    all += rs.text(rs.fieldName(i)) + u'|';
        }
        return all;
    }

    // Answers are queued here before the call that opens the message or the window, in the order
    // they will be needed.
    ScriptedDialogHost dialogs;
    QLabel *dravin = nullptr;
};

// The host collects its failures in a list instead of failing the test itself, so a test has to
// ask for them at its end or they go unnoticed.
void expectNoFailures(const ScriptedDialogHost &dialogs)
{
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// --- Checks --------------------------------------------------------------------------

TEST_P(EntidadesTest, ChecksTheNormalisedCodeOfEveryMember)
{
    // The first fields are the input, the last three the expected outcome. An empty message means
    // that the check must stay silent.
    struct Case
    {
        const char *name;
        Member member;
        // A value of 1 turns on filling with zeros to ten characters for that table; with 0 the
        // code is looked up as typed.
        int zerarClientes, zerarFornece;
        QString typed;
        QString extra;
        QVariantList values;
        QString box, label, message;
    };
    // Passed as the default label in each case, so a refused or blank code must leave this word in
    // the label.
    const QString todos = QStringLiteral("Todos");
    // Client "300" has the status C and still passes, because the status filter belongs to the
    // lists and not to the check. With only the clients' switch on, supplier "7" stays "7" and
    // misses "0000000007". Salesman "001" is already longer than two characters, so it is not cut
    // down to "01" and is refused.
    const Case cases[] = {
        {"clientZeroFilled", clientes(), 1, 0, "123", {}, {}, "0000000123", "Alfa", {}},
        {"clientAsTypedWithoutTheRule", clientes(), 0, 0, "123", {}, {}, "123", "Curto", {}},
        {"clientStatusNotListedStillChecks", clientes(), 1, 0, "300", {}, {}, "0000000300", "Alfazema", {}},
        {"clientExcludedByTheCaller", clientes(), 1, 0, "200", " and ID_TarvoComNet<>''", {}, {}, todos, kCliente},
        {"clientCallersValueBound", clientes(), 1, 0, "123", " and ID_TarvoComNet=?", {"T1"}, "0000000123", "Alfa", {}},
        {"clientMissing", clientes(), 1, 0, "999", {}, {}, {}, todos, kCliente},
        {"clientBlankQueriesNothing", clientes(), 1, 0, "   ", {}, {}, {}, todos, {}},
        {"supplierZeroFilled", fornecedores(), 0, 1, " 7 ", {}, {}, "0000000007", "Gama", {}},
        {"supplierOfElevenAsTyped", fornecedores(), 0, 1, "12345678901", {}, {}, {}, todos, kFornecedor},
        {"supplierTakesItsOwnRule", fornecedores(), 1, 0, "7", {}, {}, {}, todos, kFornecedor},
        {"salesmanTwo", standard(&PesquisaTabelas::Vendedores), 0, 0, "1", {}, {}, "01", "Vendedor Um", {}},
        {"salesmanLongerAsTyped", standard(&PesquisaTabelas::Vendedores), 0, 0, "001", {}, {}, {}, todos,
         "Vendedor Inexistente"},
        {"collectorTwo", standard(&PesquisaTabelas::Cobrador), 0, 0, "1", {}, {}, "01", "Cobrador Um", {}},
        {"collectorMissing", standard(&PesquisaTabelas::Cobrador), 0, 0, "9", {}, {}, {}, todos,
         "Cobrador Inexistente"},
        {"delegateFour", standard(&PesquisaTabelas::Delegados), 0, 0, "1", " and ID_TarvoComNet<>''", {}, "0001",
         "Delegado Norte", {}},
        {"delegateWithoutIdentity", standard(&PesquisaTabelas::Delegados), 0, 0, "2", " and ID_TarvoComNet<>''", {}, {},
         todos, "Delegado Inexistente"},
        {"supplierClassThree", standard(&PesquisaTabelas::ClassificaFornecedores), 0, 0, "1", {}, {}, "001",
         "Classe Um", {}},
        {"supplierClassMissing", standard(&PesquisaTabelas::ClassificaFornecedores), 0, 0, "5", {}, {}, {}, todos,
         "Classificação de Fornecedor Inexistente"},
        {"shipmentThree", standard(&PesquisaTabelas::Expedicoes), 0, 0, "7", {}, {}, "007", "Via Marítima", {}},
        {"shipmentMissing", standard(&PesquisaTabelas::Expedicoes), 0, 0, "8", {}, {}, {}, todos,
         "Expedição Inexistente"},
        {"clientOrderTen", encomendas("C"), 0, 0, "42", {}, {}, "0000000042", "Alfa", {}},
        {"supplierOrderLowerCase", encomendas("f"), 0, 0, "42", {}, {}, "0000000042", "Gama", {}},
        {"orderOnlyInTheOtherTable", encomendas("c"), 0, 0, "43", {}, {}, {}, todos, "Encomenda Inexistente"},
        {"orderOfElevenAsTyped", encomendas("F"), 0, 0, "12345678901", {}, {}, {}, todos, "Encomenda Inexistente"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set for each case, so no case depends on the one before it.
        Session::instance().intZerarClientes = c.zerarClientes;
        Session::instance().intZerarFornece = c.zerarFornece;
        box->setText(c.typed);
        // No case expects this word, so a label that the call failed to write would show up.
        label->setText(QStringLiteral("antes"));
        // Focus is moved away first; otherwise finding it on the box after a refusal would prove
        // nothing.
        other->setFocus();
        // The host is shared by all cases and its list keeps growing, so the number of new
        // messages is measured from here.
        const qsizetype shown = dialogs.shown().size();
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        bool browse = false;
        c.member(box, label, browse, c.extra, c.values, todos);
        // A plain code is checked without a search list, and the switch has to come back false to
        // tell the caller so.
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(dialogs.shown().size(), shown + (c.message.isEmpty() ? 0 : 1));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(form->focusWidget(), box);
        }
        // Asked inside the loop, while the trace still carries the case name, so a failure can be
        // tied to its case.
        expectNoFailures(dialogs);
    }
}

TEST_P(EntidadesTest, DravinNumberFollowsTheFoundRow)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    Session::instance().intZerarClientes = 1;
    bool browse = false;
    box->setText(QStringLiteral("123"));
    // "123" is filled up to "0000000123", the one client with a stored number, so name and number
    // both come from that row.
    p.ClientesDravin(box, label, dravin, browse);
    EXPECT_EQ(box->text(), QStringLiteral("0000000123"));
    EXPECT_EQ(label->text(), QStringLiteral("Alfa"));
    EXPECT_EQ(dravin->text(), QStringLiteral("D-77"));

    // A blank box clears the name only.
    box->setText(QString());
    p.ClientesDravin(box, label, dravin, browse, {}, QStringLiteral("Todos"));
    EXPECT_EQ(label->text(), QStringLiteral("Todos"));
    // D-77 is still the text from the first call: a blank box starts no query, so nothing replaces
    // the number.
    EXPECT_EQ(dravin->text(), QStringLiteral("D-77"));

    // A refused code clears both.
    dialogs.expectMessage(kCliente, MessageAnswer::Ok);
    box->setText(QStringLiteral("999"));
    p.ClientesDravin(box, label, dravin, browse);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(dravin->text().isEmpty());

    // The search list's third column is the Dravin number.
    QStringList fields, numbers;
    // The handler runs inside the ClientesDravin call below, while the window is open, and must
    // end with a click so that the call can return.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        // Columns count from zero, so 2 is the third one.
        numbers = column(w, 2);
        // No row is chosen first, so the button takes the top row of the list, code 0000000123.
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // The key is seven zeros. It fits 0000000123, 0000000200 and 0000000250, not "123"; 0000000300
    // fits too but its status is not listed. That leaves the three rows expected below.
    box->setText(QStringLiteral("/0000000"));
    p.ClientesDravin(box, label, dravin, browse);
    EXPECT_TRUE(browse);
    EXPECT_EQ(fields, (QStringList{"Código", "Descrição", "Dravin"}));
    EXPECT_EQ(numbers, (QStringList{"D-77", "", ""}));
    EXPECT_EQ(box->text(), QStringLiteral("0000000123"));
    EXPECT_EQ(dravin->text(), QStringLiteral("D-77"));
    expectNoFailures(dialogs);
}

// --- Search lists ---------------------------------------------------------------------

TEST_P(EntidadesTest, ClientsSearchedByNameShowOnlyTheListedStatuses)
{
    Session::instance().intZerarClientes = 1;
    QString key, field, boxWhileOpen;
    QStringList fields, names, codes;
    // What the window shows is copied into locals while it is open, and the comparisons follow
    // once the call has returned.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        key = w.txtChave->text();
        field = w.cmbCampos->currentText();
        // Read from inside the handler to show that the typed text stays in the box until the user
        // has answered.
        boxWhileOpen = box->text();
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        names = column(w, 1);
        codes = column(w, 0);
        // Index 1 is the second row, Alfama Lda. Choosing something other than the top row proves
        // that the selection is what gets written back.
        w.lvwTabela->setCurrentItem(w.lvwTabela->topLevelItem(1));
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // The C++ literal holds a single backslash, which asks for a search by description; the rest,
    // "Alf", becomes the key.
    box->setText(QStringLiteral("\\Alf"));
    bool browse = false;
    PesquisaTabelas::instance().Clientes(box, label, browse);
    EXPECT_TRUE(browse);
    EXPECT_EQ(key, QStringLiteral("Alf"));
    EXPECT_EQ(field, QStringLiteral("Descrição"));
    EXPECT_EQ(boxWhileOpen, QStringLiteral("\\Alf"));
    EXPECT_EQ(fields,
              (QStringList{"Código", "Descrição", "Contribuinte", "Morada", "Localidade", "Outra Descrição"}));
    EXPECT_EQ(names, (QStringList{"Alfa", "Alfama Lda"})) << "Alfazema's status is not listed";
    EXPECT_EQ(box->text(), QStringLiteral("0000000200"));
    EXPECT_EQ(label->text(), QStringLiteral("Alfama Lda"));

    // "/": the key on the code exactly as typed, never zero-filled.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        // The same locals are overwritten by each handler, so they must be compared before the
        // next window is opened.
        key = w.txtChave->text();
        field = w.cmbCampos->currentText();
        codes = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // Filled with zeros the key would be 0000000012 and match nothing. As typed, "12" is the start
    // of "123" alone, since 0000000123 starts with a zero.
    box->setText(QStringLiteral("/12"));
    // The switch is still true from the call before; the slash in the box decides the field and
    // the key all the same.
    PesquisaTabelas::instance().Clientes(box, label, browse, {}, QStringLiteral("Todos"));
    EXPECT_EQ(key, QStringLiteral("12"));
    EXPECT_EQ(field, QStringLiteral("Código"));
    EXPECT_EQ(codes, QStringList{QStringLiteral("123")});
    EXPECT_TRUE(box->text().isEmpty()) << "closed without a choice";
    EXPECT_EQ(label->text(), QStringLiteral("Todos"));

    // The browse button: an empty key on the code, every listed status.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        key = w.txtChave->text();
        codes = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // This is the code of a stored client, so the empty key below shows that the button ignores
    // the box's content.
    box->setText(QStringLiteral("123"));
    PesquisaTabelas::instance().Clientes(box, label);
    EXPECT_TRUE(key.isEmpty());
    // Codes sort as text, which puts "123" after those that start with a zero. 0000000300 is
    // absent because of its status C.
    EXPECT_EQ(codes, (QStringList{"0000000123", "0000000200", "0000000250", "123"}));
    expectNoFailures(dialogs);
}

TEST_P(EntidadesTest, SuppliersListTheirSixColumnsUnderTheStatusFilter)
{
    QStringList names, fields;
    QString field;
    // The handler clicks without choosing a row, so the answer is the top row, which is also the
    // only one left by the filter.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        names = column(w, 1);
        field = w.cmbCampos->currentText();
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // The short form without a switch acts as the browse button and opens the list on the code
    // with an empty key.
    PesquisaTabelas::instance().Fornecedores(box, label);
    EXPECT_EQ(field, QStringLiteral("Código"));
    EXPECT_EQ(fields,
              (QStringList{"Código", "Descrição", "Contribuinte", "Morada", "Localidade", "Outra Descrição"}));
    EXPECT_EQ(names, QStringList{QStringLiteral("Gama")}) << "Delta's status is not listed";
    EXPECT_EQ(box->text(), QStringLiteral("0000000007"));
    EXPECT_EQ(label->text(), QStringLiteral("Gama"));
    expectNoFailures(dialogs);
}

TEST_P(EntidadesTest, StandardMembersBrowseTheirTables)
{
    // The typed text starts with the search sign: a slash for the code, a backslash for the
    // description.
    struct Case
    {
        const char *name;
        Standard member;
        QString typed, extra;
        QStringList listed;
        QString box, label;
    };
    // For the delegates the backslash stands alone, so the key is empty and would fit both rows;
    // the condition on ID_TarvoComNet is what drops Delegado Sul.
    const Case cases[] = {
        {"salesmen", &PesquisaTabelas::Vendedores, "\\Vend", {}, {"Vendedor Um"}, "01", "Vendedor Um"},
        {"collectors", &PesquisaTabelas::Cobrador, "/0", {}, {"Cobrador Um"}, "01", "Cobrador Um"},
        {"delegatesWithIdentity", &PesquisaTabelas::Delegados, "\\", " and ID_TarvoComNet<>''", {"Delegado Norte"},
         "0001", "Delegado Norte"},
        {"supplierClasses", &PesquisaTabelas::ClassificaFornecedores, "\\C", {}, {"Classe Um"}, "001", "Classe Um"},
        {"shipments", &PesquisaTabelas::Expedicoes, "/00", {}, {"Via Marítima"}, "007", "Via Marítima"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList listed;
        dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
            listed = column(w, 1);
            QTest::mouseClick(w.Selecionar, Qt::LeftButton);
        }));
        box->setText(c.typed);
        // Starts false, so it is the sign in the box that opens the list, and the call itself that
        // sets the switch to true.
        bool browse = false;
        (PesquisaTabelas::instance().*c.member)(box, label, browse, c.extra, {}, {});
        EXPECT_TRUE(browse);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
    }
    expectNoFailures(dialogs);
}

TEST_P(EntidadesTest, OrdersAreSearchedByTheEntityUnlessTheNumberIsAsked)
{
    QString key, field;
    QStringList names, statuses, headers;
    // Builds the handler for three windows. The argument is captured by value because the handler
    // runs after this lambda has returned; the result variables are captured by reference and live
    // until the test ends.
    auto look = [&](bool pick) {
        return window([&, pick](WPesquisaNOVA &w) {
            key = w.txtChave->text();
            field = w.cmbCampos->currentText();
            names = column(w, 1);
            statuses = column(w, 2);
            // The other lists are assigned anew, but this one is appended to, so it would grow by
            // three with each window if it were not cleared.
            headers.clear();
            for (int c = 0; c < 3; ++c)
                headers << w.lvwTabela->headerItem()->text(c);
            QTest::mouseClick(pick ? w.Selecionar : w.Cancelar, Qt::LeftButton);
        });
    };
    // The browse button: an empty key on the entity, sorted on it.
    dialogs.onDialog(look(true));
    // 42 is a stored supplier order, yet it is neither checked nor used as a key, because the
    // switch goes in as true.
    box->setText(QStringLiteral("42"));
    bool browse = true;
    // A lower-case "f" reads the supplier orders. Sorted by entity, Delta comes before Gama, so
    // the top row is order 0000000043 although 0000000042 has the lower number.
    PesquisaTabelas::instance().Encomendas(box, label, browse, {}, {}, QStringLiteral("f"));
    EXPECT_TRUE(key.isEmpty());
    EXPECT_EQ(field, QStringLiteral("Descrição da Entidade"));
    EXPECT_EQ(names, (QStringList{"Delta", "Gama"}));
    EXPECT_EQ(statuses, (QStringList{"F", "P"}));
    EXPECT_EQ(headers, (QStringList{"Nº Encomenda", "Descrição da Entidade", "Sit."}));
    EXPECT_EQ(box->text(), QStringLiteral("0000000043"));
    EXPECT_EQ(label->text(), QStringLiteral("Delta"));

    // "/": the order number.
    dialogs.onDialog(look(false));
    // The key is eight zeros, the start of both client order numbers, so the list shows the two of
    // them.
    box->setText(QStringLiteral("/00000000"));
    browse = false;
    // No kind is passed here, and the names expected below are those of the client orders, which
    // makes "C" the default.
    PesquisaTabelas::instance().Encomendas(box, label, browse);
    EXPECT_TRUE(browse);
    EXPECT_EQ(key, QStringLiteral("00000000"));
    EXPECT_EQ(field, QStringLiteral("Nº Encomenda"));
    EXPECT_EQ(names, (QStringList{"Alfa", "Alfama Lda"}));

    // "\": the entity.
    dialogs.onDialog(look(false));
    // "Alfam" is one letter longer than Alfa, so that order drops out and only Alfama Lda fits.
    box->setText(QStringLiteral("\\Alfam"));
    PesquisaTabelas::instance().Encomendas(box, label, browse);
    EXPECT_EQ(field, QStringLiteral("Descrição da Entidade"));
    EXPECT_EQ(names, QStringList{QStringLiteral("Alfama Lda")});
    expectNoFailures(dialogs);
}

TEST_P(EntidadesTest, OrdersOfAnotherKindAreRefusedBeforeAnything)
{
    // A wrong letter, nothing at all, and two valid letters together: the kind must be exactly one
    // letter, C or F.
    for (const QString &kind : {QStringLiteral("X"), QString(), QStringLiteral("CF")}) {
        SCOPED_TRACE(kind.toStdString());
        // The blanks around the number matter. If the box were trimmed or filled before the kind
        // is tested, the comparison after the throw would show it.
        box->setText(QStringLiteral(" 42 "));
        bool browse = false;
        EXPECT_THROW(PesquisaTabelas::instance().Encomendas(box, label, browse, {}, {}, kind), std::invalid_argument);
        EXPECT_EQ(box->text(), QStringLiteral(" 42 "));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// --- Join, distinct word, the caller's connection ---------------------------------------

TEST_P(EntidadesTest, JoinAndDistinctEnterTheCheckAndTheList)
{
    const QString insert = QStringLiteral("INSERT INTO ClientesMoradas (Cliente, Codigo, Descricao) VALUES (?, ?, ?)");
    // The first client has two addresses, so the join yields it twice; the second has one, and
    // 0000000250 has none and must vanish from the joined result.
    for (const QVariantList &row : QList<QVariantList>{{"0000000123", "001", "Cais 1"},
                                                       {"0000000123", "002", "Cais 2"},
                                                       {"0000000200", "001", "Armazém"}})
        ASSERT_TRUE(db().execute(insert, row));
    const QString join =
        QStringLiteral(" inner join ClientesMoradas on ClientesMoradas.Cliente=Clientes.Codigo ");
    const QString distinct = QStringLiteral("Distinct");
    PesquisaTabelas &p = PesquisaTabelas::instance();
    Session::instance().intZerarClientes = 1;

    // The check: a client with addresses; both tables have Codigo and Descricao.
    bool browse = false;
    box->setText(QStringLiteral("123"));
    // The address table has its own Codigo and Descricao, with values such as "001" and "Cais 1".
    // Box and label must still get the client's columns.
    p.Clientes(box, label, browse, {}, {}, join, distinct);
    EXPECT_EQ(box->text(), QStringLiteral("0000000123"));
    EXPECT_EQ(label->text(), QStringLiteral("Alfa"));
    dialogs.expectMessage(kCliente, MessageAnswer::Ok);
    // 0000000250 is a stored client and would pass without the join; it is the inner join that
    // leaves no row for it.
    box->setText(QStringLiteral("250"));
    p.Clientes(box, label, browse, {}, {}, join, distinct);
    EXPECT_TRUE(box->text().isEmpty()) << "no address, no row";

    // The list: each client with addresses once.
    QStringList codes;
    dialogs.onDialog(window([&codes](WPesquisaNOVA &w) {
        codes = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // A lone backslash gives an empty key, so only the join and the status filter narrow the list.
    box->setText(QStringLiteral("\\"));
    p.Clientes(box, label, browse, {}, {}, join, distinct);
    // Without the distinct word 0000000123 would be listed twice, once for each of its addresses.
    EXPECT_EQ(codes, (QStringList{"0000000123", "0000000200"}));

    // A distinct word other than "Distinct" is refused before any query.
    box->setText(QStringLiteral("123"));
    browse = false;
    // The word becomes part of the SQL text and cannot be bound as a value, so anything else is
    // answered with an exception. The untouched "123" shows that it comes before the code is
    // zero-filled.
    EXPECT_THROW(p.Clientes(box, label, browse, {}, {}, {}, QStringLiteral("Top 1")), std::invalid_argument);
    EXPECT_EQ(box->text(), QStringLiteral("123"));
    expectNoFailures(dialogs);
}

TEST_P(EntidadesTest, CallersConnectionServesTheCheckAndTheList)
{
    // A client the caller's connection adds in its open transaction is seen
    // by that connection only.
    auto propria = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*propria, 10));
    // The transaction is opened before the inserts so that the new rows stay uncommitted, hidden
    // from the main connection and easy to undo.
    ASSERT_TRUE(propria->beginTrans());
    ASSERT_TRUE(propria->execute(
        QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Situacao) VALUES ('0000000900', 'Nova', 'A')")));
    ASSERT_TRUE(propria->execute(
        QStringLiteral("INSERT INTO Fornece (Codigo, Descricao, Situacao) VALUES ('0000000900', 'Novo', 'A')")));
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // With both rules on, "900" becomes 0000000900, the code under which the client and the
    // supplier were inserted.
    Session::instance().intZerarClientes = 1;
    Session::instance().intZerarFornece = 1;
    bool browse = false;
    box->setText(QStringLiteral("900"));
    p.Clientes(box, label, browse, {}, {}, {}, {}, propria);
    EXPECT_EQ(label->text(), QStringLiteral("Nova"));
    // The box has to be filled again, because the client check has just written the full ten
    // characters into it.
    box->setText(QStringLiteral("900"));
    p.Fornecedores(box, label, browse, {}, {}, propria);
    EXPECT_EQ(label->text(), QStringLiteral("Novo"));

    QStringList names;
    dialogs.onDialog(window([&names](WPesquisaNOVA &w) {
        names = column(w, 1);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // Nova is the one client whose name starts with N, and it exists only in the open transaction,
    // so the list can show it only through the caller's connection.
    box->setText(QStringLiteral("\\N"));
    p.Clientes(box, label, browse, {}, {}, {}, {}, propria);
    EXPECT_EQ(names, QStringList{QStringLiteral("Nova")});

    // The main connection does not see it.
    dialogs.expectMessage(kCliente, MessageAnswer::Ok);
    box->setText(QStringLiteral("900"));
    // The search above left the switch true. It must be false again, or the call would open a list
    // instead of checking the code.
    browse = false;
    p.Clientes(box, label, browse);
    EXPECT_TRUE(box->text().isEmpty());
    // Removes the uncommitted client and supplier.
    propria->rollbackTrans();
    expectNoFailures(dialogs);
}

// --- The e-mail address picker ----------------------------------------------------------

TEST_P(EntidadesTest, MailsListsTheAddressesOfClientsAndSuppliers)
{
    ASSERT_TRUE(db().execute(kEmailsView)) << db().lastError().description().toStdString();
    PesquisaTabelas &p = PesquisaTabelas::instance();
    QString key, field;
    QStringList entities, addresses, fields;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        key = w.txtChave->text();
        field = w.cmbCampos->currentText();
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        // In this list the entity is the first column and the address the second, unlike the code
        // and name of the other lookups.
        entities = column(w, 0);
        addresses = column(w, 1);
        // The second row is Gama, a supplier, so the pick also proves that the second half of the
        // view can be chosen.
        w.lvwTabela->setCurrentItem(w.lvwTabela->topLevelItem(1));
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // For the other lookups this text would start a search by name. Here the window must open with
    // an empty key.
    box->setText(QStringLiteral("\\Beta"));
    p.Mails(box);
    EXPECT_TRUE(key.isEmpty()) << "the control's text is no key";
    EXPECT_EQ(field, QStringLiteral("Entidade"));
    EXPECT_EQ(fields, (QStringList{"Entidade", "Email"}));
    EXPECT_EQ(entities, (QStringList{"Alfa", "Gama"})) << "Beta has no address";
    EXPECT_EQ(addresses, (QStringList{"a@x", "g@y"}));
    // The address is what goes into the control, although it is not the first column.
    EXPECT_EQ(box->text(), QStringLiteral("g@y"));
    EXPECT_EQ(form->focusWidget(), box);

    // A further condition with its value bound; any text control takes the answer.
    QComboBox combo(form.get());
    // An editable combo box can take a text that is not among its items, as the address here is
    // not.
    combo.setEditable(true);
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        entities = column(w, 0);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // The value fills the question mark: with Gama excluded, Alfa is the only row left, and its
    // address goes into the combo box.
    p.Mails(&combo, QStringLiteral(" and Entidade<>?"), {QStringLiteral("Gama")});
    EXPECT_EQ(entities, QStringList{QStringLiteral("Alfa")});
    EXPECT_EQ(combo.currentText(), QStringLiteral("a@x"));

    // "&Fechar" empties the control.
    dialogs.onDialog(window([](WPesquisaNOVA &w) {
        EXPECT_EQ(w.Cancelar->text(), QStringLiteral("&Fechar"));
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // The box still holds g@y from the first pick, so an empty box afterwards shows that closing
    // cleared it.
    p.Mails(box);
    EXPECT_TRUE(box->text().isEmpty());
    expectNoFailures(dialogs);
}

// --- Hostile input ------------------------------------------------------------------------

TEST_P(EntidadesTest, HostileInputStaysAValue)
{
    // The view must exist before the first snapshot and before Mails is called at the end of the
    // loop.
    ASSERT_TRUE(db().execute(kEmailsView));
    Session::instance().intZerarClientes = 1;
    Session::instance().intZerarFornece = 1;
    // Taken before the first input, to be compared with the same reading after the last one.
    const QString before = snapshot();
    struct Target
    {
        const char *name;
        Member member;
        QString message; // of the check
    };
    // The four cover the different routes: the two zero-fill switches, the choice between order
    // tables, and one of the standard members.
    const Target targets[] = {
        {"clients", clientes(), kCliente},
        {"suppliers", fornecedores(), kFornecedor},
        {"orders", encomendas("C"), QStringLiteral("Encomenda Inexistente")},
        {"salesmen", standard(&PesquisaTabelas::Vendedores), QStringLiteral("Vendedor Inexistente")},
    };
    // A quote would end an SQL literal, % and _ are wildcards in LIKE, the long text goes far
    // beyond a code's width, and the Greek word tests characters outside Latin.
    for (const QString &hostile : {QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                   QString(10000, u'x'), QStringLiteral("Ωμέγα")}) {
        for (const Target &t : targets) {
            // The text is cut to twelve characters so that the one of 10000 does not flood the
            // output of a failure.
            SCOPED_TRACE(std::string(t.name) + " " + hostile.left(12).toStdString());
            // No stored description equals the values, so the condition excludes no row, and the
            // empty results must come from the typed text itself.
            const QString extra = QStringLiteral(" and Descricao<>?");
            const QVariantList values{hostile};

            // In the code box (check), and in the caller's bound value.
            dialogs.expectMessage(t.message, MessageAnswer::Ok);
            box->setText(hostile);
            bool browse = false;
            t.member(box, label, browse, extra, values, {});
            EXPECT_FALSE(browse);
            EXPECT_TRUE(box->text().isEmpty());
            EXPECT_EQ(values, QVariantList{hostile});

            // As the window's key: nothing listed, no error box.
            int rows = -1;
            // The counter starts at -1, so the 0 expected later also proves that the window opened
            // and the handler ran.
            dialogs.onDialog(window([&rows](WPesquisaNOVA &w) {
                rows = w.lvwTabela->topLevelItemCount();
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
            }));
            // The backslash is added in front, so the whole text after it becomes the key.
            box->setText(QStringLiteral("\\") + hostile);
            t.member(box, label, browse, extra, values, {});
            EXPECT_TRUE(browse);
            EXPECT_EQ(rows, 0);
            EXPECT_TRUE(box->text().isEmpty());
        }
        // The e-mail picker's own condition.
        int rows = -1;
        dialogs.onDialog(window([&rows](WPesquisaNOVA &w) {
            rows = w.lvwTabela->topLevelItemCount();
            QTest::mouseClick(w.Cancelar, Qt::LeftButton);
        }));
        // Here the text can come in only as a bound value, because this window opens with an empty
        // key. No address equals it, so no row is left.
        PesquisaTabelas::instance().Mails(box, QStringLiteral(" and EMail=?"), {hostile});
        EXPECT_EQ(rows, 0);
    }
    // A window or message that was announced but never appeared would still be waiting here.
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(snapshot(), before);
    expectNoFailures(dialogs);
}

// Tests written with TEST_P run only once their suite is instantiated with parameters; without
// this line none of the bodies above would be executed.
WK_DB_ENGINES(EntidadesTest);

} // namespace
} // namespace wk
