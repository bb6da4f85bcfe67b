// The two code-table listings opened from the main window's menu through the
// access gate: an empty table is said, and the order chosen by keyboard
// prints the movement types to the preview.
#include "agency/AgencyForms.h"
#include "agency/WMenu.h"
#include "agency/frmImpTabItems.h"
#include "agency/frmImpTabTipoMov.h"
#include "common/Clock.h"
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

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

void tecla(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::keyPress(w, key, mod);
    QTest::keyRelease(w, key, mod);
}

template<typename Condicao>
bool espera(Condicao feito)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!feito() && relogio.elapsed() < 5000)
        QTest::qWait(20);
    return feito();
}

class JanelaListagemTabelaTest : public CompanyTestEnv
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
        Session::instance().strNomeEmpresaListagens = QStringLiteral("Agência Teste");
        Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30)));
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
        GatedForms::setFactory(frmImpTabItems::kNome, {});
        GatedForms::setFactory(frmImpTabTipoMov::kNome, {});
        Clock::clearFixed();
        CompanyTestEnv::TearDown();
    }

    // The supervisor's main window, and the "Listagens de Tabelas" entry
    // `entrada` opened from it.
    template<typename Form>
    Form *abre(const char *entrada)
    {
        Session::instance().strCodigoUtilizador = QStringLiteral("01");
        {
            ScriptedDialogHost loading;
            MainWindowLink::Show();
            QCoreApplication::processEvents();
        }
        WMenu &menu = WMenu::instance();
        menu.Entrada(QString::fromLatin1(entrada))->trigger();
        QMdiSubWindow *janela = menu.JanelaDoForm(Form::kNome);
        EXPECT_NE(janela, nullptr);
        auto *form = janela ? qobject_cast<Form *>(janela->widget()) : nullptr;
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_EQ(janela->pos(), QPoint(0, 0));
            EXPECT_EQ(form->windowTitle(), Form::kCaption);
            EXPECT_TRUE(form->optNumerica->isChecked());
            form->optNumerica->setFocus();
            QCoreApplication::processEvents();
        }
        return form;
    }
};

TEST_P(JanelaListagemTabelaTest, AnEmptyItemsTableIsSaidAndNothingIsAsked)
{
    auto *form = abre<frmImpTabItems>("ImpTabItens");
    ASSERT_NE(form, nullptr);
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Não existem registos para esta Tabela!"), MessageAnswer::Ok);
    tecla(form->optNumerica, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return dialogs.shown().size() == 1; }));
    EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::None);
    EXPECT_EQ(dialogs.shown().front().buttons, MessageButtons::Ok);
    EXPECT_EQ(form->printer(), nullptr);
    EXPECT_TRUE(espera([&] { return form->cmdImprimir->hasFocus(); }));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(JanelaListagemTabelaTest, TheTypesPrintInTheOrderChosenByKeyboard)
{
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorTipos")));
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta, AfectaCaixa) "
                                                 "VALUES ('D01', 'Taxas', 'D', 'NA'), ('R01', 'Fretes', 'R', 'R+')")));
    auto *form = abre<frmImpTabTipoMov>("ImpTabTipoMov");
    ASSERT_NE(form, nullptr);

    ScriptedDialogHost dialogs;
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
    tecla(form->optNumerica, Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return form->optAlfabetica->isChecked(); }));
    tecla(form->optAlfabetica, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return !paginas.isEmpty(); }));

    EXPECT_EQ(paginas.filter(QStringLiteral("página ")).size(), 1);
    EXPECT_TRUE(paginas.contains(
        QStringLiteral("texto 10.00 14.00 \"Listagens de Tipos de Movimentos\" Times New Roman 12 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 10.00 20.00 \"Ordem : Alfabética\" Times New Roman 10 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 30.00 34.00 \"Fretes\" Times New Roman 10")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 30.00 38.00 \"Taxas\" Times New Roman 10")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 150.00 38.00 \"D\" Times New Roman 10")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 170.00 38.00 \"NA\" Times New Roman 10")));
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 1 / 1\"")).size(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

WK_DB_ENGINES(JanelaListagemTabelaTest);

} // namespace
} // namespace wk
