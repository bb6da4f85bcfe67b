// The lookups of the family's other editions end to end through the
// program's wiring, on both engines: the supervisor logs in; the company's
// general parameters name an accounting database made on the test's server,
// whose account 2.1.1 the accounts' lookup finds on a connection of its own
// and leaves closed; the nationalities' lookup given "\ing" lists the match
// in the search window and the chosen row fills box and label.
#include "AppFlowFixture.h"

#include "common/Session.h"
#include "lookup/LookupTables.h"
#include "lookup/PesquisaTabelas.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "support/BaseProdutoTeste.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace wk {
namespace {

// Gives each lookup test a real form with an edit box and a label, which the tests pass to
// PesquisaTabelas as the field typed into and the place for the description. The form is built
// after the base set-up and destroyed before the base tear-down.
class AppLookupFlow : public AppFlow
{
protected:
    void SetUp() override
    {
        AppFlow::SetUp();
        // A skip or fatal assertion in the base SetUp returns from that function alone, so its
        // outcome has to be tested here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        form = std::make_unique<QWidget>();
        form->setWindowTitle(QStringLiteral("Ficha de Hóspedes"));
        auto *layout = new QVBoxLayout(form.get());
        // The form owns the box and the label as their parent; the raw pointers are valid until
        // TearDown resets the form.
        box = new QLineEdit(form.get());
        label = new QLabel(form.get());
        layout->addWidget(box);
        layout->addWidget(label);
        form->show();
    }
    void TearDown() override
    {
        // Also reached when SetUp returned early, where the form is still null and the reset does
        // nothing.
        form.reset();
        AppFlow::TearDown();
    }

    std::unique_ptr<QWidget> form;
    QLineEdit *box = nullptr;
    QLabel *label = nullptr;
};

TEST_P(AppLookupFlow, AnAccountIsFoundInTheAccountingDatabaseTheParametersName)
{
    BaseProdutoTeste contabilidade(server(), adminLogin(), adminPassword(), isPostgres());
    const QString database = QStringLiteral("KelmContab") + code();
    ASSERT_TRUE(contabilidade.cria(database, LookupTables::contabilidade()));
    // The account is stored in both spellings, "2.1.1" in ContaCP and "211" in ContaSP, so that
    // the loop below can type either one.
    ASSERT_TRUE(contabilidade.db().execute(
        QStringLiteral("INSERT INTO Contas (ContaCP, ContaSP, Titulo, Tipo) VALUES (?, ?, ?, ?)"),
        {QStringLiteral("2.1.1"), QStringLiteral("211"), QStringLiteral("Clientes c/c"), QStringLiteral("M")}));
    // The test's own connection is closed before the lookups, since abertas() is expected to be 0
    // after each of them.
    contabilidade.fecha();
    // There is no WHERE, so the values go to all rows of ParamGeral.
    ASSERT_TRUE(company().execute(
        QStringLiteral("UPDATE ParamGeral SET Server = ?, empresa = ?, Login = ?, Password = ?, ContabAutenticaSQL = ?"),
        {server(), database, adminLogin(), adminPassword(), QStringLiteral("SQL")}));

    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Session::instance().connPrincipal && Session::instance().connPrincipal->isOpen());

    ScriptedDialogHost dialogs;
    for (const QString &typed : {QStringLiteral("2.1.1"), QStringLiteral("211")}) {
        SCOPED_TRACE(typed.toStdString());
        box->setText(typed);
        // Emptied on each pass, so a title left by "2.1.1" cannot satisfy the check for "211".
        label->clear();
        bool browse = false;
        PesquisaTabelas::instance().Contas_Contabilidade(false, box, label, browse);
        EXPECT_EQ(box->text(), QStringLiteral("2.1.1"));
        EXPECT_EQ(label->text(), QStringLiteral("Clientes c/c"));
        EXPECT_EQ(contabilidade.abertas(), 0);
    }
    // No dialog was scripted: both spellings must resolve without a window or message.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(AppLookupFlow, ANationalitySearchedByItsNameFillsBoxAndLabel)
{
    // Of the three descriptions only "Inglesa" contains "ing", hence the single row expected in
    // the list.
    for (const auto &[codigo, descricao] : {std::pair{"001", "Portuguesa"}, std::pair{"002", "Inglesa"},
                                           std::pair{"003", "Espanhola"}})
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO HotelTabNacionalidades (Codigo, Descricao) VALUES (?, ?)"),
            {QString::fromLatin1(codigo), QString::fromLatin1(descricao)}));

    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;

    ScriptedDialogHost dialogs;
    QStringList listed;
    QString key;
    // Registered before the lookup is called, because the handler acts on the window while that
    // call is still running. It copies the key and rows into locals for checking afterwards.
    dialogs.onDialog([&](QDialog &d) {
        auto *w = qobject_cast<WPesquisaNOVA *>(&d);
        if (!w) {
            ADD_FAILURE() << "expected the search window, got " << d.metaObject()->className();
            return d.result();
        }
        key = w->txtChave->text();
        for (int i = 0; i < w->lvwTabela->topLevelItemCount(); ++i)
            listed << w->lvwTabela->topLevelItem(i)->text(0) + u' ' + w->lvwTabela->topLevelItem(i)->text(1);
        // The test selects no row itself, so the button acts on whatever row the window has made
        // current.
        QTest::mouseClick(w->Selecionar, Qt::LeftButton);
        return d.result();
    });
    // The escaped literal is one backslash followed by "ing"; the window's key must arrive without
    // the backslash.
    box->setText(QStringLiteral("\\ing"));
    bool browse = false;
    PesquisaTabelas::instance().Hotel_Nacionalidades(box, label, browse);
    EXPECT_TRUE(browse);
    EXPECT_EQ(key, QStringLiteral("ing"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("002 Inglesa")});
    EXPECT_EQ(box->text(), QStringLiteral("002"));
    EXPECT_EQ(label->text(), QStringLiteral("Inglesa"));
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Tests written with TEST_P need their suite instantiated with parameters before they can run.
WK_DB_ENGINES(AppLookupFlow);

} // namespace
} // namespace wk
