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

#include "PaginasImpressas.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

const QString kSemRegistos = QStringLiteral("Não existem registos para esta Tabela!");

void tecla(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::keyPress(w, key, mod);
    QTest::keyRelease(w, key, mod);
}

void digita(QWidget *w, const QString &texto)
{
    for (const QChar c : texto) {
        QTest::keyPress(w, c.toLatin1());
        QTest::keyRelease(w, c.toLatin1());
    }
}

// Waits (events running) until `feito` holds, at most 5 s.
template<typename Condicao>
bool espera(Condicao feito)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!feito() && relogio.elapsed() < 5000)
        QTest::qWait(20);
    return feito();
}

class frmImpBalancoTest : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        WMenu::InstalaLigacao();
        WMenu::setFimPrograma([] {});
        frmPrintDlg::setListaImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
        openMainConnection();
        AgencyForms::install();
        Session &s = Session::instance();
        s.strNomeEmpresaListagens = QStringLiteral("Agência Teste");
        s.lngCasasDecimais = 2;
        m_zerarClientes = s.intZerarClientes;
        // The company fills client codes with zeros to 10 characters.
        ASSERT_TRUE(company().execute(QStringLiteral("UPDATE ParamGeral SET zerarclientes = 1")));
        Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30)));
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Situacao) VALUES ('0000000001', 'Armadores do "
                           "Atlântico', 'A'), ('0000000002', 'Navegação do Norte', 'A')")));
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES ('00012', 'Atlântida')")));
    }
    void TearDown() override
    {
        if (WMenu::isLoaded())
            delete &WMenu::instance();
        if (frmLogin::isLoaded())
            delete &frmLogin::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowLink::uninstall();
        WMenu::setFimPrograma({});
        frmPrintDlg::setListaImpressoras({});
        GatedForms::setFactory(frmImpBalanco::kNome, {});
        Session::instance().intZerarClientes = m_zerarClientes;
        Clock::clearFixed();
        CompanyTestEnv::TearDown();
    }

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
        Session::instance().strCodigoUtilizador = QStringLiteral("01");
        {
            ScriptedDialogHost loading;
            MainWindowLink::Show();
            QCoreApplication::processEvents();
        }
        WMenu &menu = WMenu::instance();
        menu.Entrada(QStringLiteral("ImpBalacoMov"))->trigger();
        QMdiSubWindow *janela = menu.JanelaDoForm(frmImpBalanco::kNome);
        EXPECT_NE(janela, nullptr);
        auto *form = janela ? qobject_cast<frmImpBalanco *>(janela->widget()) : nullptr;
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_EQ(janela->pos(), QPoint(0, 0));
            form->txtCliente->setFocus();
            QCoreApplication::processEvents();
        }
        return form;
    }

    // Answers "Tipo de Listagem?" with the screen and keeps the preview's
    // pages in `paginas`.
    static void aoEcran(ScriptedDialogHost &dialogs, QStringList &paginas)
    {
        dialogs.onDialog(test::respondeAlerta(1, QStringLiteral("Tipo de Listagem?"),
                                              {QStringLiteral("Para o Ecran"), QStringLiteral("Para a Impressora")}));
        dialogs.onDialog([&paginas](QDialog &d) {
            auto *preview = qobject_cast<WVSPrint *>(&d);
            EXPECT_NE(preview, nullptr);
            if (preview)
                paginas = test::paginasComoTexto(*preview->VP, preview->VP->marginLeft() / 56.7,
                                                   preview->VP->marginTop() / 56.7);
            return int(QDialog::Rejected);
        });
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
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().back().icon, MessageIcon::None);
    EXPECT_EQ(dialogs.shown().back().buttons, MessageButtons::Ok);
    EXPECT_EQ(form->printer(), nullptr);
    EXPECT_TRUE(form->cmdImprimir->hasFocus());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmImpBalancoTest, AltIFirstCompletesTheShipownerBoxThenPrintsLandscape)
{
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
    EXPECT_EQ(paginas.front(), QStringLiteral("página 1 297.0x210.0"));
    EXPECT_EQ(paginas.filter(QStringLiteral("página ")).size(), 1);
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 10.00 14.00 \"Balanço de Movimentos (Armador/Navio) de "
                                                "01-03-2025 a 15-03-2025\" Times New Roman 12 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral(
        "texto 20.00 35.00 \"Armador : 0000000001  Armadores do Atlântico\" Times New Roman 12 negrito")));
    EXPECT_TRUE(paginas.filter(QStringLiteral("0000000002")).isEmpty());
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 279.00 47.00 \"1,000.00\" Times New Roman 10")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 279.00 56.00 \"1,750.00\" Times New Roman 10 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 279.00 60.00 \"1,750.00\" Times New Roman 10 negrito")));
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 1 / 1\"")).size(), 1);
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Data Emissão : 15-03-2025\"")).size(), 1);

    // The summary box ticked from the keyboard, the shipowner emptied: one
    // line for the ship, all its documents.
    paginas.clear();
    aoEcran(dialogs, paginas);
    // The preview closed, the main window is the active one again.
    form->window()->activateWindow();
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
    tecla(form->chkImpResumo, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return !paginas.isEmpty(); }));
    EXPECT_TRUE(paginas.filter(QStringLiteral("Armador : ")).isEmpty());
    EXPECT_TRUE(
        paginas.contains(QStringLiteral("texto 40.00 37.00 \"Navio : 00012  Atlântida\" Times New Roman 10 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 279.00 38.00 \"1,507.00\" Times New Roman 10 negrito")));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

WK_DB_ENGINES(frmImpBalancoTest);

} // namespace
} // namespace wk
