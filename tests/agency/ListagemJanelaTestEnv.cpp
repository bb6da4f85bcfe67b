/*
 * Lets a test drive a listing window through the main window and its menu. SetUp fills state that
 * outlives a single test, such as the session, the clock and the printer list, and TearDown
 * deletes the windows before it clears the hooks and the clock. A test calls aoEcran before the
 * action that brings up the dialogs, since it only queues their answers.
 */
#include "ListagemJanelaTestEnv.h"

#include "agency/AgencyForms.h"
#include "agency/WMenu.h"
#include "common/Clock.h"
#include "common/Session.h"
#include "print/WVSPrint.h"
#include "print/frmPrintDlg.h"
#include "session/GatedForms.h"
#include "session/MainWindowLink.h"
#include "session/frmLogin.h"
#include "support/JanelasRespostas.h"

#include "PaginasImpressas.h"

#include <QAction>
#include <QDialog>

#include <utility>

namespace wk {

ListagemJanelaTestEnv::ListagemJanelaTestEnv(QString nomeForm)
    : m_nomeForm(std::move(nomeForm))
{
}

void ListagemJanelaTestEnv::SetUp()
{
    CompanyTestEnv::SetUp();
    // A skip or a fatal failure in the base ends just the base's SetUp, so it is checked here.
    // gtest still runs TearDown afterwards, which therefore looks at isLoaded before it deletes a
    // window.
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
}

void ListagemJanelaTestEnv::TearDown()
{
    if (WMenu::isLoaded())
        delete &WMenu::instance();
    if (frmLogin::isLoaded())
        delete &frmLogin::instance();
    // Objects left to deleteLater go now, while the hooks and the company are still in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainWindowLink::uninstall();
    WMenu::setFimPrograma({});
    frmPrintDlg::setListaImpressoras({});
    GatedForms::setFactory(m_nomeForm, {});
    Clock::clearFixed();
    CompanyTestEnv::TearDown();
}

void ListagemJanelaTestEnv::tecla(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mod)
{
    QTest::keyPress(w, key, mod);
    QTest::keyRelease(w, key, mod);
}

void ListagemJanelaTestEnv::digita(QWidget *w, const QString &texto)
{
    for (const QChar c : texto) {
        QTest::keyPress(w, c.toLatin1());
        QTest::keyRelease(w, c.toLatin1());
    }
}

void ListagemJanelaTestEnv::aoEcran(ScriptedDialogHost &dialogs, QStringList &paginas)
{
    dialogs.onDialog(test::respondeAlerta(1, QStringLiteral("Tipo de Listagem?"),
                                          {QStringLiteral("Para o Ecran"), QStringLiteral("Para a Impressora")}));
    // The preview comes second, after the choice of output. paginas is filled only when it opens,
    // so the list must live until then.
    dialogs.onDialog([&paginas](QDialog &d) {
        auto *preview = qobject_cast<WVSPrint *>(&d);
        EXPECT_NE(preview, nullptr);
        if (preview)
            paginas = test::paginasComoTexto(*preview->VP, preview->VP->marginLeft() / 56.7,
                                               preview->VP->marginTop() / 56.7);
        return int(QDialog::Rejected);
    });
}

QMdiSubWindow *ListagemJanelaTestEnv::abreDoMenu(const QString &entrada)
{
    Session::instance().strCodigoUtilizador = QStringLiteral("01");
    {
        // This host serves just the loading of the main window; the block ends it before the entry
        // is triggered.
        ScriptedDialogHost loading;
        MainWindowLink::Show();
        QCoreApplication::processEvents();
    }
    WMenu &menu = WMenu::instance();
    menu.Entrada(entrada)->trigger();
    return menu.JanelaDoForm(m_nomeForm);
}

} // namespace wk
