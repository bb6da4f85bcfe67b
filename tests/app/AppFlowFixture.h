#pragma once

// The program as main() wires it, on both engines: the server list names the
// test's server, the company selection lists the test's company, and the
// login window lets the supervisor in to the main window. The helpers walk
// that road as a user does.
#include "session/SupervisorRoleLock.h"
#include "support/CompanyTestEnv.h"

#include <QList>
#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QMdiSubWindow;

namespace wk {

class ScriptedDialogHost;
class WVSExportPDF;
class WVSPrint;
class frmImpVias;

class AppFlow : public CompanyTestEnv
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString supervisorPassword() const;

    static void login(const QString &user, const QString &password);
    static void closeErrorBox(ScriptedDialogHost &dialogs, QString *text);

    // Shows the company selection. On the shared PostgreSQL cluster other
    // tests' companies come and go (half created, being dropped) while the
    // list opens each one, and those are rightly reported in the error box:
    // only the embedded server is ours alone.
    void showSelection();

    static bool mainWindowShown();

    // Chooses the test's company in the selection and logs the supervisor in.
    void loginSupervisorAtTheCompany();

    static void logOff();

    // The printer choices of the program and of its print windows forgotten:
    // the server's default prints.
    static void esqueceImpressoras();
    // A print test's tear-down: the print windows unloaded, their pending
    // deletions run, the printer choices forgotten.
    static void fechaImpressao();

    // From the preview: "Exportar para PDF", the file written to `pdf` on
    // disk (the export window's first choice), "Exportação Terminada!" OK.
    static void exportaPdf(ScriptedDialogHost &dialogs, WVSPrint &preview, const QString &pdf);
    // The same, with `noExporta` working the export window after the path
    // and before "Exportar" in place of the answer to "Exportação
    // Terminada!".
    static void exportaPdf(ScriptedDialogHost &dialogs, WVSPrint &preview, const QString &pdf,
                           const std::function<void(WVSExportPDF &)> &noExporta);

    // "Modo de Impressão" "Ecran", then the print options: `confere` looks
    // at them, "&Fechar" closes them.
    static void imprimeNoEcran(ScriptedDialogHost &dialogs, const std::function<void(frmImpVias &)> &confere = {});

    // Makes the new user "05" with a server login of his own, configured as
    // the supervisor is (his warehouse and cash box); his password.
    QString makeUser();

    // From the login window: the supervisor logs in, ticks or clears nodes
    // of user "05" in the rights editor (each found in the other state),
    // saves, and logs off.
    void setInTheRightsEditor(const QList<std::pair<QString, Qt::CheckState>> &nodes);

    // The child window of a form the menu entry opened, activated; nullptr
    // when none is open.
    static QMdiSubWindow *openedByTheMenu(const QString &form);

    // A menu entry, checked to sit in its top-level menu.
    static QAction *menuEntry(const char *topLevel, const char *entry, const QString &caption);

    QString m_user;
    QString m_unlockLogin; // the server login of user "02" of the rules' flow
    std::unique_ptr<SupervisorRoleLock> m_supervisorLock;
};

} // namespace wk
