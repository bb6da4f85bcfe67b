// The statement's window opened from the main window's menu through the
// access gate: its default period, the ship lookup as a person types, and
// "&Imprimir" (by Alt+I with the focus still in the ship box) to the preview.
#include "agency/AgencyForms.h"
#include "agency/WMenu.h"
#include "agency/frmImpExtracto.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/Session.h"
#include "platform/ScriptedDialogHost.h"
#include "print/WVSPrint.h"
#include "print/cPrinter.h"
#include "print/frmPrintDlg.h"
#include "session/GatedForms.h"
#include "session/MainWindowLink.h"
#include "session/frmLogin.h"
#include "support/CompanyTestEnv.h"
#include "support/JanelasRespostas.h"

#include "PaginasImpressas.h"

#include <QAction>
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

class frmImpExtractoTest : public CompanyTestEnv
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
        Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30)));
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao, Tonelagem) VALUES ('00012', 'Atlântida', ?), "
                           "('00013', 'Zarco', ?)"),
            {QVariant::fromValue(Money::fromText(QStringLiteral("1234.5"))), QVariant::fromValue(Money())}));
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
        GatedForms::setFactory(frmImpExtracto::kNome, {});
        Clock::clearFixed();
        CompanyTestEnv::TearDown();
    }

    void movimentos(const QString &navio, int quantos, const QString &data)
    {
        for (int i = 0; i < quantos; ++i)
            ASSERT_TRUE(company().execute(
                QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta, Observa) "
                               "VALUES (?, 'DA', ?, '2025', ?, ?, 'R', 'Taxas')"),
                {navio, QStringLiteral("%1").arg(++m_numero, 8, 10, QLatin1Char('0')), data,
                 QVariant::fromValue(Money::fromText(QStringLiteral("1250")))}));
    }

    // The supervisor's main window, and "Listagens de Movimentos" >
    // "Extracto de Conta" opened from it.
    frmImpExtracto *abre()
    {
        Session::instance().strCodigoUtilizador = QStringLiteral("01");
        {
            ScriptedDialogHost loading;
            MainWindowLink::Show();
            QCoreApplication::processEvents();
        }
        WMenu &menu = WMenu::instance();
        menu.Entrada(QStringLiteral("impExtrato"))->trigger();
        QMdiSubWindow *janela = menu.JanelaDoForm(frmImpExtracto::kNome);
        EXPECT_NE(janela, nullptr);
        auto *form = janela ? qobject_cast<frmImpExtracto *>(janela->widget()) : nullptr;
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_EQ(janela->pos(), QPoint(0, 0));
            form->txtNavio->setFocus();
            QCoreApplication::processEvents();
        }
        return form;
    }

    int m_numero = 0;
};

TEST_P(frmImpExtractoTest, OpensWithThisMonthAndLooksUpTheShipAsTyped)
{
    frmImpExtracto *form = abre();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Extracto de Contas por Navio"));
    EXPECT_EQ(form->edatDataInicial->Conteudo(), QStringLiteral("01-03-2025"));
    EXPECT_EQ(form->edatDataFinal->Conteudo(), QStringLiteral("15-03-2025"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Todos"));

    ScriptedDialogHost dialogs;
    digita(form->txtNavio, QStringLiteral("12"));
    tecla(form->txtNavio, Qt::Key_Tab);
    EXPECT_EQ(form->txtNavio->text(), QStringLiteral("00012"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Atlântida"));
    EXPECT_TRUE(form->edatDataInicial->Text1->hasFocus());

    // An unknown code: the lookup's message, the box emptied, the focus back.
    form->txtNavio->setFocus();
    QCoreApplication::processEvents();
    dialogs.expectMessage(QStringLiteral("Navio Inexistente"), MessageAnswer::Ok);
    tecla(form->txtNavio, Qt::Key_A, Qt::ControlModifier);
    digita(form->txtNavio, QStringLiteral("123456"));
    tecla(form->txtNavio, Qt::Key_Return); // Enter moves on as Tab does
    ASSERT_TRUE(espera([&] { return dialogs.shown().size() == 1; }));
    EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::Critical);
    EXPECT_EQ(form->txtNavio->text(), QString());
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Todos"));
    EXPECT_TRUE(espera([&] { return form->txtNavio->hasFocus(); }));

    // Nothing in the ledger: said, and nothing asked.
    dialogs.expectMessage(kSemRegistos, MessageAnswer::Ok);
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().back().icon, MessageIcon::None);
    EXPECT_EQ(dialogs.shown().back().buttons, MessageButtons::Ok);
    EXPECT_EQ(form->printer(), nullptr);
    EXPECT_TRUE(form->cmdImprimir->hasFocus());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmImpExtractoTest, AltIFirstCompletesTheShipBoxThenPrintsThatShip)
{
    movimentos(QStringLiteral("00012"), 50, QStringLiteral("2025-03-10"));
    movimentos(QStringLiteral("00013"), 1, QStringLiteral("2025-03-11"));
    frmImpExtracto *form = abre();
    ASSERT_NE(form, nullptr);

    // A code the lookup refuses stops the print before anything is asked.
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Navio Inexistente"), MessageAnswer::Ok);
    digita(form->txtNavio, QStringLiteral("77"));
    tecla(form->txtNavio, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return dialogs.shown().size() == 1; }));
    QTest::qWait(200);
    EXPECT_EQ(form->txtNavio->text(), QString());
    EXPECT_EQ(form->printer(), nullptr);

    // A known one is completed and only its entries are printed.
    QStringList paginas;
    dialogs.onDialog(test::respondeAlerta(1, QStringLiteral("Tipo de Listagem?"),
                                          {QStringLiteral("Para o Ecran"), QStringLiteral("Para a Impressora")}));
    dialogs.onDialog([&](QDialog &d) {
        auto *preview = qobject_cast<WVSPrint *>(&d);
        EXPECT_NE(preview, nullptr);
        if (preview)
            paginas = test::paginasComoTexto(*preview->VP, preview->VP->marginLeft() / 56.7,
                                               preview->VP->marginTop() / 56.7);
        return int(QDialog::Rejected);
    });
    form->txtNavio->setFocus();
    digita(form->txtNavio, QStringLiteral("12"));
    tecla(form->txtNavio, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return !paginas.isEmpty(); }));
    EXPECT_EQ(form->txtNavio->text(), QStringLiteral("00012"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Atlântida"));
    EXPECT_EQ(Session::instance().strTipoListagem, QStringLiteral("S"));
    EXPECT_EQ(paginas.filter(QStringLiteral("página ")).size(), 2);
    EXPECT_TRUE(paginas.contains(QStringLiteral(
        "texto 10.00 14.00 \"Extracto de Contas por Navio de 01-03-2025 a 15-03-2025\" Times New Roman 12 negrito")));
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Navio ...: [ 00012 ]\"")).size(), 2);
    EXPECT_TRUE(paginas.filter(QStringLiteral("[ 00013 ]")).isEmpty());
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 169.00 262.00 \"Transporte ......:\" Times New Roman 10 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 189.00 70.00 \"62,500.00\" Times New Roman 10 negrito")));
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 1 / 2\"")).size(), 1);
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 2 / 2\"")).size(), 1);
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Data Emissão : 15-03-2025\"")).size(), 2);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

WK_DB_ENGINES(frmImpExtractoTest);

} // namespace
} // namespace wk
