#pragma once

// The program's road with a private CUPS server of two queues for the suite:
// the office printer (the server's default, printing to nowhere) and the
// test's PDF queue. Each test starts and ends with the printer choices
// forgotten and the print windows closed.
#include "AppFlowFixture.h"

#include "support/CupsTestServer.h"

#include <QString>

#include <functional>
#include <memory>

namespace wk {

class frmPrintDlg;
class ScriptedDialogHost;

class AppCupsFlow : public AppFlow
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    void SetUp() override;
    void TearDown() override;

    // "Utilitários > Definir Impressoras" from the main window: `escolhe`
    // looks at the printer chooser and picks a printer, then "Selecionar"
    // is clicked.
    static void definirImpressoras(ScriptedDialogHost &dialogs, const std::function<void(frmPrintDlg &)> &escolhe);

    static inline const QString kEscritorio = QStringLiteral("Escritorio");

    static inline std::unique_ptr<CupsTestServer> cups;
    // Why the server is not there: a reason to pass the tests over (`skip`)
    // or a failure (`problem`).
    static inline QString skip;
    static inline QString problem;
};

} // namespace wk
