// Movement types by module (next number, effect labels, the user's
// permission), bank accounts of a bank and items of a client's norm, on both
// engines: the check path, the search window, and hostile input.
#include "LookupTestEnv.h"

#include "common/frmMsgINFORMA.h"
#include "data/DataTables.h"
#include "lookup/LookupTables.h"
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

const QString kTipoInexistente = QStringLiteral("Tipo Inexistente ou não pertence a este Módulo");
const QString kContaInexistente = QStringLiteral("Conta Inexistente para o Banco seleccionado");
const QString kItemInexistente = QStringLiteral("Item Inexistente");

// The declared tables of that name, so tests and the company schema agree.
QList<TableSpec> declared(const QList<TableSpec> &family, const QStringList &names)
{
    // The result follows the order of the family, not of the names, and a name that matches no
    // table is dropped without an error. A misspelt name would therefore show up only later, when
    // SetUp inserts into a table that was not created.
    QList<TableSpec> picked;
    for (const TableSpec &table : family)
        if (names.contains(table.name))
            picked << table;
    return picked;
}

// Fixture for the three members under test. SetUp builds tables whose rows are chosen so that each
// outcome can be told apart, and adds a number box and seven effect labels to the base form. The
// helpers then call the member with these controls, mark the labels and take a snapshot of the
// data.
class ModulosTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be tested here before the database and the form are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables{DataTables::tabTipoMov()};
        tables << LookupTables::tiposMovimento() << LookupTables::bancos()
               << declared(LookupTables::produtos(), {QStringLiteral("TabItem"), QStringLiteral("CliItem")});
        createTables(tables);
        const QString tipo = QStringLiteral(
            "INSERT INTO TabTipoMov (Codigo, Descricao, UltNumero, Modulo, AfectaCli, AfectaFor, AfectaStk, "
            "AfectaBan, AfectaCaixa, AfectaIVA, GuiaTransp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The last numbers cover the cases of the next number: 00000123 gives 00000124, an empty
        // one gives 00000001, and 99999999 grows to nine digits. FO belongs to another module, so
        // a condition on CL must hide it.
        for (const QVariantList &row : QList<QVariantList>{
                 {"FA", "Factura", "00000123", "CL", "D+", "", "S-", "", "C+", 1, 1},
                 {"NC", "Nota de Crédito", "", "CL", "C+", "", "S+", "", "", 1, 0},
                 {"GR", "Guia de Remessa", "99999999", "CL", "", "", "S-", "", "", 0, 1},
                 {"FO", "Factura Fornecedor", "00000200", "FO", "", "C+", "S+", "", "", 1, 0},
                 {"XX", "Reservado", "00000007", "CL", "D+", "", "", "D-", "", 0, 0}})
            ASSERT_TRUE(db().execute(tipo, row)) << db().lastError().description().toStdString();
        // User 05 may use the types listed; user 09 has no list.
        for (const char *type : {"FA", "NC", "GR", "FO"})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO TabTipoMovUtilizador (Tipo, Util) VALUES (?, '05')"), {type}));
        // XX is listed for user 07 only. User 05 has a list without XX and is refused, while user
        // 09 has no row at all and is let through, so an empty list means no restriction.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabTipoMovUtilizador (Tipo, Util) VALUES ('XX', '07')")));

        ASSERT_TRUE(db().execute(QStringLiteral(
            "INSERT INTO Bancos (Codigo, Descricao) VALUES ('01', 'Banco Um'), ('02', 'Banco Dois')")));
        // Account 123 exists in both banks, so only the bank or the description tells its two rows
        // apart. Account 789 points to bank 09, which has no row in Bancos, and must be neither
        // found nor listed.
        for (const QVariantList &row : QList<QVariantList>{{"123", "01", "Ordem no Um"},
                                                          {"123", "02", "Ordem no Dois"},
                                                          {"456", "02", "Prazo no Dois"},
                                                          {"789", "09", "Banco que não existe"}})
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ContaBan (Conta, Banco, Descricao) VALUES (?, ?, ?)"),
                                     row));

        // Code 00012 is in both item tables under different descriptions, so the description shows
        // which table was read. 00056 is only in TabItem and 00034 only in CliItem.
        ASSERT_TRUE(db().execute(QStringLiteral(
            "INSERT INTO TabItem (Codigo, Descricao) VALUES ('00012', 'Item doze'), ('00056', 'Só geral')")));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO CliItem (Item, Descricao) VALUES "
                                                "('00012', 'Doze do cliente'), ('00034', 'Trinta e quatro')")));

        Session::instance().strCodigoUtilizador = QStringLiteral("05");
        auto *layout = form->layout();
        // The form is the Qt parent of these controls and deletes them, so the fixture keeps plain
        // pointers that are valid only while the form lives.
        numero = new QLineEdit(form.get());
        layout->addWidget(numero);
        for (int i = 0; i < 7; ++i) {
            efeitos << new QLabel(form.get());
            layout->addWidget(efeitos.last());
        }
        // The tests compare the focus widget and send keys, and setFocus takes effect at once only
        // in an active window, hence the wait before any test body runs.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The labels go in the order of the Afecta columns followed by GuiaTransp, the same order as
    // in the INSERT of SetUp and in the expected lists. A swap here would make every comparison of
    // effects misleading.
    void tiposMovB(bool browse, const QString &extra = {}, const QVariantList &params = {})
    {
        PesquisaTabelas::instance().TiposMovB_str(box, label, extra, browse, numero, efeitos[0], efeitos[1],
                                                  efeitos[2], efeitos[3], efeitos[4], efeitos[5], efeitos[6],
                                                  params);
    }
    QStringList textosEfeitos() const
    {
        QStringList texts;
        for (const QLabel *l : efeitos)
            texts << l->text();
        return texts;
    }
    // Puts a known old text in the labels, so that a member that empties them can be told from one
    // that leaves them alone.
    void marcaEfeitos()
    {
        for (QLabel *l : efeitos)
            l->setText(QStringLiteral("antigo"));
    }
    // Every row of the tables the members read, as text, to show none changed.
    QStringList todasAsLinhas()
    {
        QStringList rows;
        for (const QString &sql : {QStringLiteral("SELECT NumRegisto, Codigo, UltNumero FROM TabTipoMov"),
                                   QStringLiteral("SELECT NumRegisto, Tipo, Util FROM TabTipoMovUtilizador"),
                                   QStringLiteral("SELECT NumRegisto, Conta, Banco, Descricao FROM ContaBan"),
                                   QStringLiteral("SELECT NumRegisto, Codigo, Descricao FROM TabItem"),
                                   QStringLiteral("SELECT NumRegisto, Item, Descricao FROM CliItem")}) {
            Recordset rs;
            // This is an EXPECT because an ASSERT can only be used in a function that returns
            // void. The order by NumRegisto makes two snapshots comparable on either engine, which
            // need not return rows in a fixed order otherwise.
            EXPECT_TRUE(rs.open(db(), sql + QStringLiteral(" ORDER BY NumRegisto")));
            for (; !rs.isEOF(); rs.moveNext()) {
                QStringList fields;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    fields << rs.value(i).toString();
                rows << fields.join(u'|');
            }
        }
        return rows;
    }

    ScriptedDialogHost dialogs;
    QLineEdit *numero = nullptr;
    // Filled once in SetUp with seven labels; tiposMovB indexes 0 to 6 without checking the size.
    QList<QLabel *> efeitos;
};

TEST_P(ModulosTest, TiposMovBCheckFillsNumberAndEffectsOrEmptiesEverything)
{
    const QStringList vazios(7, QString());
    // A row with an empty message expects no message box, and its icon is then not compared. An
    // empty title means that the title is not checked, as in the two rows for a missing type.
    const struct
    {
        const char *name;
        QString user;
        QString typed;
        QString extra;
        QVariantList params;
        QString message, title; // expected message box, if any
        MessageIcon icon;
        QString code, description, number;
        QStringList effects;
    } cases[] = {
        {"nextNumber", "05", "fa", {}, {}, {}, {}, MessageIcon::None, "FA", "Factura", "00000124",
         {"D+", "", "S-", "", "C+", "1", "1"}},
        {"emptyLastNumber", "05", "nc", {}, {}, {}, {}, MessageIcon::None, "NC", "Nota de Crédito", "00000001",
         {"C+", "", "S+", "", "", "1", "0"}},
        {"nineDigits", "05", "GR", {}, {}, {}, {}, MessageIcon::None, "GR", "Guia de Remessa", "100000000",
         {"", "", "S-", "", "", "0", "1"}},
        {"insideModule", "05", "fa", " and Modulo=?", {"CL"}, {}, {}, MessageIcon::None, "FA", "Factura",
         "00000124", {"D+", "", "S-", "", "C+", "1", "1"}},
        {"outsideModule", "05", "fo", " and Modulo=?", {"CL"}, kTipoInexistente, {}, MessageIcon::Critical, {}, {},
         {}, vazios},
        {"missing", "05", "zz", {}, {}, kTipoInexistente, {}, MessageIcon::Critical, {}, {}, {}, vazios},
        {"notAllowed", "05", "xx", {}, {}, "Não pode Movimentar este Tipo de Movimento (XX)", "A T E N Ç Ã O !",
         MessageIcon::Information, {}, {}, {}, vazios},
        {"userWithoutList", "09", "xx", {}, {}, {}, {}, MessageIcon::None, "XX", "Reservado", "00000008",
         {"D+", "", "", "D-", "", "0", "0"}},
        {"blank", "05", "   ", {}, {}, {}, {}, MessageIcon::None, {}, {}, {}, vazios},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session::instance().strCodigoUtilizador = c.user;
        // Box, description, number and effects all start with stale content, so a field the member
        // forgets to fill or empty fails the comparison. For "fa" the code must also come back as
        // "FA", as stored.
        box->setText(c.typed);
        label->setText(QStringLiteral("antiga"));
        numero->setText(QStringLiteral("99"));
        marcaEfeitos();
        other->setFocus();
        // The host keeps the boxes of all earlier cases, so only the growth of the list tells
        // whether this case showed one.
        const qsizetype shownBefore = dialogs.shown().size();
        // The answer is queued before the call, because the message box appears while the member
        // is still running.
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        tiposMovB(false, c.extra, c.params);
        EXPECT_EQ(box->text(), c.code);
        EXPECT_EQ(label->text(), c.description) << "no default description";
        EXPECT_EQ(numero->text(), c.number);
        EXPECT_EQ(textosEfeitos(), c.effects);
        // Fatal on purpose: if no box was shown, last() below could be called on an empty list or
        // return the box of an earlier case.
        ASSERT_EQ(dialogs.shown().size(), shownBefore + (c.message.isEmpty() ? 0 : 1));
        if (!c.message.isEmpty()) {
            const MessageRequest &shown = dialogs.shown().last();
            EXPECT_EQ(shown.icon, c.icon);
            if (!c.title.isEmpty()) {
                EXPECT_EQ(shown.title, c.title);
            }
        }
        EXPECT_EQ(form->focusWidget(), other) << "the focus is not moved";
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ModulosTest, TiposMovBSearchFillsTheLastNumberAndLeavesTheEffects)
{
    QStringList fields, codes;
    QString field, key;
    // The handler runs inside the tiposMovB call below, while the window is open. It captures
    // locals by reference, which works because the call returns before they go out of scope.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        field = w.cmbCampos->currentText();
        key = w.txtChave->text();
        codes = column(w, 0);
        // The list is read before the selection. One step down moves from FA to FO, so the result
        // proves that the current row is taken and not simply the first.
        QTest::keyClick(w.lvwTabela, Qt::Key_Down);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // The leading "/" asks for a search by code and the rest, "F", becomes the key. Only FA and FO
    // start with it.
    box->setText(QStringLiteral("/F"));
    marcaEfeitos();
    tiposMovB(false);
    EXPECT_EQ(fields, (QStringList{"Código", "Descrição", "Últ. Número"}));
    EXPECT_EQ(field, QStringLiteral("Código"));
    EXPECT_EQ(key, QStringLiteral("F"));
    EXPECT_EQ(codes, (QStringList{"FA", "FO"}));
    EXPECT_EQ(box->text(), QStringLiteral("FO"));
    EXPECT_EQ(label->text(), QStringLiteral("Factura Fornecedor"));
    EXPECT_EQ(numero->text(), QStringLiteral("00000200")) << "the last number as listed, not the next";
    EXPECT_EQ(textosEfeitos(), QStringList(7, QStringLiteral("antigo")));

    // The same box checked afterwards fills the next number and the effects.
    tiposMovB(false);
    // FO was listed with 00000200, and the check adds one to it. Opening the window alone never
    // gives the number to use next.
    EXPECT_EQ(numero->text(), QStringLiteral("00000201"));
    EXPECT_EQ(textosEfeitos(), (QStringList{"", "C+", "S+", "", "", "1", "0"}));

    // "\" searches the descriptions within the caller's module; "&Fechar"
    // empties box, description and number, and leaves the effects.
    marcaEfeitos();
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        field = w.cmbCampos->currentText();
        codes = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("\\"));
    tiposMovB(false, QStringLiteral(" and Modulo=?"), {QStringLiteral("CL")});
    EXPECT_EQ(field, QStringLiteral("Descrição"));
    // The order is that of the descriptions: Factura, Guia, Nota, Reservado. XX is listed although
    // user 05 may not use it, so the permission belongs to the check and not to the search.
    EXPECT_EQ(codes, (QStringList{"FA", "GR", "NC", "XX"}));
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), QString());
    EXPECT_EQ(numero->text(), QString());
    EXPECT_EQ(textosEfeitos(), QStringList(7, QStringLiteral("antigo")));

    // The browse flag alone opens the window on the code, whatever is typed;
    // "Últ. Número" searches its own column.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        field = w.cmbCampos->currentText();
        key = w.txtChave->text();
        // Index 2 is "Últ. Número", the third field. Of the stored numbers only 00000123 contains
        // "0000012", so the new search leaves FA as the single row, and it is selected without a
        // key press.
        w.cmbCampos->setCurrentIndex(2);
        w.txtChave->setText(QStringLiteral("0000012"));
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        codes = column(w, 0);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("NC"));
    tiposMovB(true);
    EXPECT_EQ(field, QStringLiteral("Código"));
    EXPECT_EQ(key, QString());
    EXPECT_EQ(codes, QStringList{QStringLiteral("FA")});
    EXPECT_EQ(box->text(), QStringLiteral("FA"));
    EXPECT_EQ(numero->text(), QStringLiteral("00000123"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ModulosTest, TiposMovBWithoutTheOptionalControls)
{
    box->setText(QStringLiteral("fa"));
    // The number box, the labels and the parameters are left out, first on the path that would
    // fill them and then on the one that would empty them. Both must get by without these
    // controls.
    PesquisaTabelas::instance().TiposMovB_str(box, label, {}, false);
    EXPECT_EQ(box->text(), QStringLiteral("FA"));
    EXPECT_EQ(label->text(), QStringLiteral("Factura"));
    dialogs.expectMessage(kTipoInexistente, MessageAnswer::Ok);
    box->setText(QStringLiteral("zz"));
    PesquisaTabelas::instance().TiposMovB_str(box, label, {}, false);
    EXPECT_EQ(box->text(), QString());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ModulosTest, TiposMovBPermissionThatCannotBeReadRefusesTheType)
{
    QString title;
    // The handler notes the title and hands back the dialog's result as it stands, without
    // pressing a button. The title is the only sign of which member reported the error.
    dialogs.onDialog([&title](QDialog &d) {
        EXPECT_NE(qobject_cast<frmMsgINFORMA *>(&d), nullptr) << d.metaObject()->className();
        title = d.windowTitle();
        return d.result();
    });
    // The type FA still exists and user 05 had it on the list, so the failed read of the
    // permissions is the sole reason for a refusal. A read error must not be taken for an empty
    // list, which would let the user through.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE TabTipoMovUtilizador")));
    box->setText(QStringLiteral("fa"));
    numero->setText(QStringLiteral("99"));
    marcaEfeitos();
    tiposMovB(false);
    EXPECT_EQ(title, QStringLiteral("Movimentos em Navios -> TiposMovB_str"));
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), QString());
    EXPECT_EQ(numero->text(), QString());
    EXPECT_EQ(textosEfeitos(), QStringList(7, QString()));
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ModulosTest, ContasBancCheckWithinTheBank)
{
    // An empty or blank bank means any bank. Account 456 is found with "  " but not with "01",
    // since it belongs to bank 02. In the last row, found only means that no message is expected:
    // a blank box is emptied and accepted.
    const struct
    {
        const char *name;
        QString bank, typed;
        bool found;
    } cases[] = {
        {"anyBank", "", "123", true},
        {"ownBank", "02", "456", true},
        {"bankWithBlanks", "  ", "456", true},
        {"otherBank", "01", "456", false},
        {"bankNotInBancos", "", "789", false},
        {"noZeroFill", "", "0123", false},
        {"blankBoxNoQuery", "01", "  ", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The member can write to the bank it is given, so each case passes a copy and compares it
        // with the constant original.
        QString bank = c.bank;
        box->setText(c.typed);
        other->setFocus();
        if (!c.found)
            dialogs.expectMessage(kContaInexistente, MessageAnswer::Ok);
        const qsizetype shownBefore = dialogs.shown().size();
        PesquisaTabelas::instance().Contas_Banc(bank, box, false);
        EXPECT_EQ(bank, c.bank) << "a check leaves the bank as it is";
        EXPECT_EQ(box->text(), c.found ? c.typed.trimmed() : QString());
        EXPECT_EQ(dialogs.shown().size(), shownBefore + (c.found ? 0 : 1));
        if (!c.found) {
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            // Unlike the check of a movement type, a refused account moves the focus from the
            // other control back to the box.
            EXPECT_EQ(form->focusWidget(), box);
        }
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ModulosTest, ContasBancSearchWritesTheBankBack)
{
    QStringList fields, accounts, banks, headers;
    QString field, key;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        for (int i = 0; i < 4; ++i)
            headers << w.lvwTabela->headerItem()->text(i);
        field = w.cmbCampos->currentText();
        key = w.txtChave->text();
        accounts = column(w, 0);
        banks = column(w, 1);
        // End goes to the last of the three rows, which belongs to bank 02, so a bank written back
        // as "02" comes from the selection; the variable was empty before.
        QTest::keyClick(w.lvwTabela, Qt::Key_End);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    QString bank;
    // For accounts "/" selects the bank field and "\" the account field, so "/0" lists the banks
    // that start with 0.
    box->setText(QStringLiteral("/0"));
    PesquisaTabelas::instance().Contas_Banc(bank, box, false);
    EXPECT_EQ(fields, (QStringList{"Conta Bancária", "Banco"}));
    EXPECT_EQ(headers, (QStringList{"Conta Bancária", "Banco", "Descrição do Banco", "Descrição da Conta"}));
    EXPECT_EQ(field, QStringLiteral("Banco"));
    EXPECT_EQ(key, QStringLiteral("0"));
    EXPECT_EQ(banks, (QStringList{"01", "02", "02"})) << "ordered by bank; an account without its bank is not listed";
    // Two accounts share bank 02 and their order within it is not fixed by the test, so the
    // expected account is taken from the list itself. value(2) gives an empty string if the list
    // is too short.
    EXPECT_EQ(box->text(), accounts.value(2));
    EXPECT_EQ(bank, QStringLiteral("02"));

    // "\" searches the accounts of the bank given; "&Fechar" empties the box
    // and the bank.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        field = w.cmbCampos->currentText();
        // The column with the account's description is read because both rows of 123 look alike in
        // the first one. "Ordem no Um" alone proves that the bank given limits the search.
        accounts = column(w, 3);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    bank = QStringLiteral("01");
    box->setText(QStringLiteral("\\1"));
    PesquisaTabelas::instance().Contas_Banc(bank, box, false);
    EXPECT_EQ(field, QStringLiteral("Conta Bancária"));
    EXPECT_EQ(accounts, QStringList{QStringLiteral("Ordem no Um")});
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(bank, QString());

    // The browse button: the accounts, on the account.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        field = w.cmbCampos->currentText();
        accounts = column(w, 0);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("999"));
    // Without the third argument the window opens, and the typed 999 does not narrow the list. The
    // bank is empty since the cancel above, so the accounts of both banks appear.
    PesquisaTabelas::instance().Contas_Banc(bank, box);
    EXPECT_EQ(field, QStringLiteral("Conta Bancária"));
    EXPECT_EQ(accounts, (QStringList{"123", "123", "456"}));
    EXPECT_EQ(box->text(), QStringLiteral("123"));
    // Either row of 123 may come first, so the test asks only that some bank was written back.
    EXPECT_FALSE(bank.isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ModulosTest, ItemsNormaTransitChoosesTheTableByTheCondition)
{
    // The condition decides the table: with one, CliItem is read, otherwise TabItem, and blanks
    // count as none. A description other than "x" holds for both client rows, so that condition
    // switches the table without filtering. Typed codes are filled to five digits, 12 becoming
    // 00012, but 123456 is not shortened and so is not found.
    const struct
    {
        const char *name;
        QString typed, extra;
        QVariantList params;
        QString code, description; // empty code: "Item Inexistente"
    } cases[] = {
        {"generalZeroFilled", "12", {}, {}, "00012", "Item doze"},
        {"clientsItem", "12", " and CliItem.Descricao<>?", {"x"}, "00012", "Doze do cliente"},
        {"onlyGeneralForClient", "56", " and CliItem.Descricao<>?", {"x"}, {}, {}},
        {"blankConditionIsNone", "56", "   ", {}, "00056", "Só geral"},
        {"clientsConditionApplies", "34", " and CliItem.Descricao<>?", {"Trinta e quatro"}, {}, {}},
        {"longerNeverCut", "123456", {}, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        label->setText(QStringLiteral("antiga"));
        if (c.code.isEmpty())
            dialogs.expectMessage(kItemInexistente, MessageAnswer::Ok);
        PesquisaTabelas::instance().Items_Norma_Transit(box, label, false, c.extra, QStringLiteral("Todos"),
                                                        c.params);
        EXPECT_EQ(box->text(), c.code);
        // When the item is refused, the label gets the caller's default description instead of
        // being emptied.
        EXPECT_EQ(label->text(), c.code.isEmpty() ? QStringLiteral("Todos") : c.description);
    }

    // "/" searches the client's item codes, "\" the descriptions.
    QString field;
    QStringList codes;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        field = w.cmbCampos->currentText();
        codes = column(w, 0);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // The key of a search is not filled with zeros: "0003" finds 00034, whereas 00003 would find
    // nothing.
    box->setText(QStringLiteral("/0003"));
    PesquisaTabelas::instance().Items_Norma_Transit(box, label, false, QStringLiteral(" and CliItem.Descricao<>?"),
                                                    {}, {QStringLiteral("x")});
    EXPECT_EQ(field, QStringLiteral("Código"));
    EXPECT_EQ(codes, QStringList{QStringLiteral("00034")});
    EXPECT_EQ(box->text(), QStringLiteral("00034"));
    EXPECT_EQ(label->text(), QStringLiteral("Trinta e quatro"));

    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        field = w.cmbCampos->currentText();
        codes = column(w, 1);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("\\"));
    // No condition is passed, so the list comes from TabItem. Cancelling empties the code and puts
    // the default description back, as a refused check does.
    PesquisaTabelas::instance().Items_Norma_Transit(box, label, false, {}, QStringLiteral("Todos"));
    EXPECT_EQ(field, QStringLiteral("Descrição"));
    EXPECT_EQ(codes, (QStringList{"Item doze", "Só geral"}));
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), QStringLiteral("Todos"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ModulosTest, HostileInputIsOnlyAValue)
{
    // A quote, the two wildcards of LIKE, a text of ten thousand digits and letters outside Latin.
    // Each is used as typed code, bound parameter, bank and search key in turn.
    const QStringList hostile{QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                              QString(10000, u'9'), QStringLiteral("Ωμέγα")};
    const QStringList before = todasAsLinhas();
    for (const QString &text : hostile) {
        SCOPED_TRACE(text.left(12).toStdString());
        // The code box, checked.
        dialogs.expectMessage(kTipoInexistente, MessageAnswer::Ok);
        box->setText(text);
        tiposMovB(false, QStringLiteral(" and Modulo=?"), {text});
        EXPECT_EQ(box->text(), QString());

        QString bank = text;
        dialogs.expectMessage(kContaInexistente, MessageAnswer::Ok);
        box->setText(text);
        PesquisaTabelas::instance().Contas_Banc(bank, box, false);
        EXPECT_EQ(bank, text) << "the caller's bank is unchanged";

        dialogs.expectMessage(kItemInexistente, MessageAnswer::Ok);
        box->setText(text);
        PesquisaTabelas::instance().Items_Norma_Transit(box, label, false, QStringLiteral(" and CliItem.Descricao<>?"),
                                                        {}, {text});
        EXPECT_EQ(box->text(), QString());

        // The window's key and the bank: an empty list, no error.
        for (int member = 0; member < 3; ++member) {
            // Starts at -1, so a window that never opened is not mistaken for one with an empty
            // list.
            int rows = -1;
            dialogs.onDialog(window([&](WPesquisaNOVA &w) {
                rows = w.lvwTabela->topLevelItemCount();
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
            }));
            box->setText(QStringLiteral("\\") + text);
            if (member == 0)
                tiposMovB(false);
            else if (member == 1)
                PesquisaTabelas::instance().Contas_Banc(bank, box, false);
            else
                PesquisaTabelas::instance().Items_Norma_Transit(box, label, false);
            EXPECT_EQ(rows, 0) << member;
        }
        // Every scripted answer must be used up within its own round, or it would be taken by a
        // call for the next text and hide a missing message.
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }
    // Compared after all the texts, so a row added, removed or altered in the snapshot's columns
    // by any of the calls would show.
    EXPECT_EQ(todasAsLinhas(), before);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// TEST_P only defines the test bodies; they run once the suite is instantiated, here for each
// database engine.
WK_DB_ENGINES(ModulosTest);

} // namespace
} // namespace wk
