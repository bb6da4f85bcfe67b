#include "app/AdminCommand.h"
#include "app/ProgramAppearance.h"
#include "app/ProgramWiring.h"
#include "app/ShownReporter.h"
#include "common/Session.h"
#include "data/JobRunner.h"
#include "platform/ProgramInfo.h"
#include "platform/ProgramLocale.h"
#include "platform/db/LoginCheckAhead.h"
#include "session/ServerList.h"
#include "startup/MainMod.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// "--admin ...": the administration commands, without a window.
int runAdminCommand(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(wk::ProgramInfo::fileName());
    wk::ProgramLocale::apply();
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return wk::AdminCommand::run(QCoreApplication::arguments().mid(2), in, out, err);
}

// A "<@>" command where there is no display to show a window on (a tool
// asking for the version marker on a server, say): the command runs without
// a window and a failure is written to the error output.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int runCommandWithoutDisplay(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(wk::ProgramInfo::fileName());
    wk::ProgramLocale::apply();
    try {
        wk::MainMod::TrataLinhaComando(wk::MainMod::commandLine());
        return 0;
    } catch (const std::exception &error) {
        QTextStream err(stderr);
        err << QStringLiteral("Não foi possível abrir a Entidade Seleccionada") << Qt::endl
            << QString::fromStdString(error.what()) << Qt::endl;
        return 1;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (wk::AdminCommand::isAdminCommandLine(arguments))
        return runAdminCommand(argc, argv);
    if (arguments.mid(1).join(u' ').trimmed().startsWith(QLatin1String("<@>")) && !hasDisplay())
        return runCommandWithoutDisplay(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(wk::ProgramInfo::fileName());
    wk::ProgramLocale::apply();
    // A plain start shows the company selection, which lists the companies
    // of every server the user keeps: their logins are checked meanwhile.
    if (arguments.size() == 1)
        wk::ServerList::checkLoginsAhead();
    // The designed font, the program's icon and Qt's texts in Portuguese.
    wk::ProgramAppearance::apply();
    wk::ProgramWiring::install();
    wk::ShownReporter::installIfAsked();
    // Every way out of the program leaves this event loop: the session's
    // connections are closed there, while the database drivers are still
    // loaded, and never by the session's own end after main has returned;
    // a job the program is running on its own thread ends first.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        wk::JobRunner::waitForWorkers();
        wk::LoginCheckAhead::finish();
        wk::Session::instance().FechaLigacoes();
    });
    // The start routine: the "<@>" commands, the single instance, the
    // company selection. When no window stays open the loop ends at once.
    if (!wk::MainMod::Main())
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
