/*
 * Runs a private CUPS server for a whole test suite and drives the program's printer chooser
 * against it. The suite's setup starts the server and creates the office queue, and when that goes
 * wrong it asserts nothing but leaves the reason in the static `skip` or `problem`. The server is
 * shared by the suite's tests, while each test's own setup and teardown forget the printer choices
 * and close the print windows.
 */
#include "AppCupsFlow.h"

#include "platform/ScriptedDialogHost.h"
#include "print/frmPrintDlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace wk {

void AppCupsFlow::SetUpTestSuite()
{
    cups = std::make_unique<CupsTestServer>();
    if (!cups->start()) {
        skip = cups->skipReason();
        problem = skip.isEmpty() ? cups->error() : QString();
        return;
    }
    const QString pasta = QFileInfo(cups->socketPath()).absolutePath();
    // The order matters: the first call creates the queue and the second names it as the server's
    // default, which lpadmin refuses for a queue that does not exist.
    for (const QStringList &argumentos :
         {QStringList{QStringLiteral("-p"), kEscritorio, QStringLiteral("-E"), QStringLiteral("-v"),
                      QStringLiteral("file:///dev/null"), QStringLiteral("-P"), pasta + QStringLiteral("/queue.ppd")},
          QStringList{QStringLiteral("-d"), kEscritorio}}) {
        QProcess lpadmin;
        lpadmin.start(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-h"), cups->socketPath()} + argumentos);
        if (!lpadmin.waitForFinished(30000) || lpadmin.exitCode() != 0) {
            problem = QStringLiteral("lpadmin: ") + QString::fromLocal8Bit(lpadmin.readAllStandardError());
            return;
        }
    }
}

void AppCupsFlow::TearDownTestSuite()
{
    cups.reset();
}

void AppCupsFlow::SetUp()
{
    AppFlow::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    esqueceImpressoras();
}

void AppCupsFlow::TearDown()
{
    fechaImpressao();
    AppFlow::TearDown();
}

void AppCupsFlow::definirImpressoras(ScriptedDialogHost &dialogs, const std::function<void(frmPrintDlg &)> &escolhe)
{
    // Registered before the menu entry is triggered, because the chooser is answered while
    // `trigger` is still running.
    dialogs.onDialog([escolhe](QDialog &d) {
        auto *escolha = dynamic_cast<frmPrintDlg *>(&d);
        EXPECT_NE(escolha, nullptr) << "the printer chooser";
        if (!escolha)
            return int(QDialog::Rejected);
        escolhe(*escolha);
        QTest::mouseClick(escolha->cmdSelecionar, Qt::LeftButton);
        return d.result();
    });
    QAction *entrada = menuEntry("Utilis", "mnuDefImpressorass", QStringLiteral("Definir Impressoras"));
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace wk
