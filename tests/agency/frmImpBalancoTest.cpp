// The balance's window opened from the main window's menu through the access
// gate: its default period, the shipowner lookup as a person types, and
// "&Imprimir" (by Alt+I with the focus still in the shipowner box) to a
// landscape preview, in detail and in summary.
#include "agency/AgencyForms.h"
#include "agency/WMenu.h"
#include "agency/frmImpBalanco.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/Session.h"
#include "platform/ScriptedDialogHost.h"
#include "print/WVSPrint.h"
#include "print/frmPrintDlg.h"
#include "session/GatedForms.h"
#include "session/MainWindowLink.h"
#include "session/frmLogin.h"
#include "support/CompanyTestEnv.h"
#include "support/JanelasRespostas.h"

#include "ListagemJanelaTestEnv.h"
#include "PaginasImpressas.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

// Drives the shipowner and ship balance window from its menu entry to the printed page, in detail
// and in summary. The fixture supplies two shipowners and one ship but no documents, so one test
// meets the "no records" message and the other adds its documents before opening the window. Both
// printouts of the second test come from the same open window, so its fields, the list of captured
// pages and the queued answers carry over from the first to the second. The client zero-fill
// setting kept in the Session singleton is saved and put back around each test.
class frmImpBalancoTest : public ListagemJanelaTestEnv
{
protected:
    frmImpBalancoTest()
        : ListagemJanelaTestEnv(frmImpBalanco::kNome)
    {
    }

    void SetUp() override
    {
        ListagemJanelaTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Session &s = Session::instance();
        // Taken before the company's setting is changed, so that TearDown has the earlier value to
        // put back.
        m_zerarClientes = s.intZerarClientes;
        // The company fills client codes with zeros to 10 characters.
        ASSERT_TRUE(company().execute(QStringLiteral("UPDATE ParamGeral SET zerarclientes = 1")));
        // The codes are stored at their full ten characters because that is the form the lookup
        // produces from a short typed code.
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Situacao) VALUES ('0000000001', 'Armadores do "
                           "Atlântico', 'A'), ('0000000002', 'Navegação do Norte', 'A')")));
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES ('00012', 'Atlântida')")));
    }
    void TearDown() override
    {
        // Session outlives the fixture. Without this, a zero-fill setting picked up here would
        // stay in force for whatever test runs next in the same process.
        Session::instance().intZerarClientes = m_zerarClientes;
        ListagemJanelaTestEnv::TearDown();
    }

    // Adds a document as a header row and one item row, tied by the same client, ship, type,
    // number and year. The expense is fixed at 250, so a document's balance is its income less
    // 250: "1250" gives 1,000.00. The caller supplies the number and must not repeat it for the
    // same client.
    void documento(const QString &cliente, const QString &numero, const char *receita)
    {
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data) "
                           "VALUES (?, '00012', 'FA', ?, '2025', '2025-03-10')"),
            {cliente, numero}));
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMovItem (Cliente, Navio, Tipo, Numero, Ano, Receita, Despesa) "
                           "VALUES (?, '00012', 'FA', ?, '2025', ?, ?)"),
            {cliente, numero, QVariant::fromValue(Money::fromText(QString::fromLatin1(receita))),
             QVariant::fromValue(Money::fromText(QStringLiteral("250")))}));
    }

    // The supervisor's main window, and "Listagens de Movimentos" >
    // "Balanço de Movimentos (Armador/Navio)" opened from it.
    frmImpBalanco *abre()
    {
        // The helper gets the shipowner box as a pointer to member, since the window is created
        // inside the call.
        return abreJanela<frmImpBalanco>(QStringLiteral("ImpBalacoMov"), &frmImpBalanco::txtCliente);
    }

    int m_zerarClientes = 0;
};

TEST_P(frmImpBalancoTest, OpensWithThisMonthAndLooksUpTheShipownerAsTyped)
{
    frmImpBalanco *form = abre();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Balanço de Movimentos (Armador/Navio)"));
    EXPECT_EQ(form->edatDataInicial->Conteudo(), QStringLiteral("01-03-2025"));
    EXPECT_EQ(form->edatDataFinal->Conteudo(), QStringLiteral("15-03-2025"));
    EXPECT_EQ(form->lblCliente->text(), QStringLiteral("Todos"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Todos"));
    EXPECT_EQ(form->chkImpResumo->text(), QStringLiteral("Imprime Resumo"));
    EXPECT_FALSE(form->chkImpResumo->isChecked());

    ScriptedDialogHost dialogs;
    digita(form->txtCliente, QStringLiteral("2"));
    tecla(form->txtCliente, Qt::Key_Tab);
    // Client codes are filled to ten characters and ship codes to five, so the same kind of typing
    // gives "0000000002" here and "00012" below.
    EXPECT_EQ(form->txtCliente->text(), QStringLiteral("0000000002"));
    EXPECT_EQ(form->lblCliente->text(), QStringLiteral("Navegação do Norte"));
    EXPECT_TRUE(form->txtNavio->hasFocus());
    digita(form->txtNavio, QStringLiteral("12"));
    tecla(form->txtNavio, Qt::Key_Return); // Enter moves on as Tab does
    EXPECT_TRUE(espera([&] { return form->txtNavio->text() == QStringLiteral("00012"); }));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Atlântida"));

    // No documents: said, and nothing asked.
    dialogs.expectMessage(kSemRegistos, MessageAnswer::Ok);
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
    // A count of one also proves that the two lookups above raised no message of their own.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().back().icon, MessageIcon::None);
    EXPECT_EQ(dialogs.shown().back().buttons, MessageButtons::Ok);
    EXPECT_EQ(form->printer(), nullptr);
    EXPECT_TRUE(form->cmdImprimir->hasFocus());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmImpBalancoTest, AltIFirstCompletesTheShipownerBoxThenPrintsLandscape)
{
    // The balances are 1250 - 250 = 1,000.00 and 1000 - 250 = 750.00 for the first shipowner, and
    // 7 - 250 = -243.00 for the second. The negative one makes a wrongly included document change
    // the totals.
    documento(QStringLiteral("0000000001"), QStringLiteral("00000001"), "1250");
    documento(QStringLiteral("0000000001"), QStringLiteral("00000002"), "1000");
    documento(QStringLiteral("0000000002"), QStringLiteral("00000003"), "7");
    frmImpBalanco *form = abre();
    ASSERT_NE(form, nullptr);

    // Detail of the shipowner typed, completed by Alt+I.
    ScriptedDialogHost dialogs;
    QStringList paginas;
    aoEcran(dialogs, paginas);
    digita(form->txtCliente, QStringLiteral("1"));
    tecla(form->txtCliente, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return !paginas.isEmpty(); }));
    EXPECT_EQ(form->txtCliente->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(form->lblCliente->text(), QStringLiteral("Armadores do Atlântico"));
    // A4 on its side: 297 mm wide and 210 mm high.
    EXPECT_EQ(paginas.front(), QStringLiteral("página 1 297.0x210.0"));
    EXPECT_EQ(paginas.filter(QStringLiteral("página ")).size(), 1);
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 10.00 14.00 \"Balanço de Movimentos (Armador/Navio) de "
                                                "01-03-2025 a 15-03-2025\" Times New Roman 12 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral(
        "texto 20.00 35.00 \"Armador : 0000000001  Armadores do Atlântico\" Times New Roman 12 negrito")));
    // Searched without quotes, so the second shipowner's code is caught even inside a longer text
    // such as the "Armador : " heading.
    EXPECT_TRUE(paginas.filter(QStringLiteral("0000000002")).isEmpty());
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 279.00 47.00 \"1,000.00\" Times New Roman 10")));
    // 1,000.00 + 750.00 = 1,750.00. The figure appears in two bold total lines, 4 mm apart, and
    // they agree because the listing holds one ship of one shipowner.
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 279.00 56.00 \"1,750.00\" Times New Roman 10 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 279.00 60.00 \"1,750.00\" Times New Roman 10 negrito")));
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 1 / 1\"")).size(), 1);
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Data Emissão : 15-03-2025\"")).size(), 1);

    // The summary box ticked from the keyboard, the shipowner emptied: one
    // line for the ship, all its documents.
    paginas.clear();
    // The first print used up its scripted answer, so the second needs one of its own.
    aoEcran(dialogs, paginas);
    // The preview closed, the main window is the active one again.
    form->window()->activateWindow();
    // Activation is granted by the window system some time after the request. Keys sent earlier
    // could miss, as Qt matches shortcuts against the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    form->txtCliente->setFocus();
    QCoreApplication::processEvents();
    tecla(form->txtCliente, Qt::Key_A, Qt::ControlModifier);
    tecla(form->txtCliente, Qt::Key_Delete);
    tecla(form->txtCliente, Qt::Key_Tab);
    EXPECT_EQ(form->lblCliente->text(), QStringLiteral("Todos"));
    form->chkImpResumo->setFocus();
    QCoreApplication::processEvents();
    tecla(form->chkImpResumo, Qt::Key_Space);
    EXPECT_TRUE(form->chkImpResumo->isChecked());
    // The shortcut belongs to the window, so it works from the check box as well as from a text
    // box.
    tecla(form->chkImpResumo, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return !paginas.isEmpty(); }));
    EXPECT_TRUE(paginas.filter(QStringLiteral("Armador : ")).isEmpty());
    EXPECT_TRUE(
        paginas.contains(QStringLiteral("texto 40.00 37.00 \"Navio : 00012  Atlântida\" Times New Roman 10 negrito")));
    // Documents of both shipowners are added up for the ship: 1,000.00 + 750.00 - 243.00 =
    // 1,507.00.
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 279.00 38.00 \"1,507.00\" Times New Roman 10 negrito")));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

WK_DB_ENGINES(frmImpBalancoTest);

} // namespace
} // namespace wk
