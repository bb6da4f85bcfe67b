/*
 * Runs the company upgrade over the whole server list in two passes and shows the outcome. The
 * first pass checks each entry's login, prepares the server's own databases and collects the
 * companies; the second upgrades them one at a time, so the total is known before the first
 * progress call. Skipped servers and failures become reports in the same list, and the run goes on
 * after them. ActualizarTodasAsEmpresas() adds the progress window and ends with one message built
 * from the reports.
 */
#include "app/CompanyUpgradeRun.h"

#include "common/Session.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "session/ServerList.h"
#include "session/frmProcessando.h"
#include "startup/MainMod.h"

#include <QApplication>
#include <QGroupBox>

#include <algorithm>

namespace wk {

const QString CompanyUpgradeRun::kTitle = QStringLiteral("Actualizar Todas as Empresas");

namespace {

// The administrator check reads the server and the authentication type from
// the session: they are the entry's while it runs.
bool administers(const CompanyUpgrade::Server &server)
{
    // Both values are put back before returning; otherwise the rest of the program would go on
    // with the server checked last.
    Session &session = Session::instance();
    const QString keptServer = session.strServidorSQL;
    const QString keptType = session.strTipoAutenticacao;
    session.strServidorSQL = server.server;
    session.strTipoAutenticacao = server.authType;
    const bool result = MainMod::ValidarLoginSysAdmin(server.login, server.password);
    session.strServidorSQL = keptServer;
    session.strTipoAutenticacao = keptType;
    return result;
}

// Holds its own copy of the server and credentials, since the variable they come from ends with
// each list entry.
struct Target
{
    CompanyUpgrade::Server server;
    QString database;
};

} // namespace

QList<CompanyUpgrade::Report> CompanyUpgradeRun::upgradeServerList(const Progress &progress, const QStringList &only)
{
    QList<CompanyUpgrade::Report> reports;
    QList<Target> targets;
    for (const ServerList::Entry &entry : ServerList::read(ServerList::kEditorBound)) {
        CompanyUpgrade::Server server;
        server.server = entry.servidor.trimmed();
        server.login = entry.login;
        server.password = ServerList::decipher(entry.password);
        server.authType = entry.tipoAutenticacao.trimmed().isEmpty() ? QStringLiteral("SQL") : entry.tipoAutenticacao;
        if (!administers(server)) {
            CompanyUpgrade::Report skipped;
            skipped.server = server.server;
            skipped.outcome = CompanyUpgrade::Outcome::ServerSkipped;
            skipped.detail = QStringLiteral("o login %1 não administra o servidor ou não foi aceite").arg(server.login);
            reports.append(skipped);
            continue;
        }
        QStringList databases;
        CompanyUpgrade::Report failure;
        if (!CompanyUpgrade::companies(server, &databases, &failure)) {
            reports.append(failure);
            continue;
        }
        CompanyUpgrade::secureServerDatabases(server, &reports);
        for (const QString &database : databases) {
            if (!only.isEmpty() && !only.contains(database, Qt::CaseInsensitive))
                continue;
            // A server listed twice has its companies upgraded once.
            const bool listed = std::any_of(targets.cbegin(), targets.cend(), [&](const Target &target) {
                // The first entry's credentials are the ones kept: "SRV" and "srv" with the same
                // database make one target.
                return target.server.server.compare(server.server, Qt::CaseInsensitive) == 0
                    && target.database.compare(database, Qt::CaseInsensitive) == 0;
            });
            if (!listed)
                targets.append({server, database});
        }
    }
    // The count is of finished companies, so progress is called before each upgrade: three targets
    // give 0, 1 and 2 with a name, then a closing 3 with an empty one.
    for (qsizetype i = 0; i < targets.size(); ++i) {
        if (progress)
            progress(int(i), int(targets.size()), targets.at(i).database);
        reports.append(CompanyUpgrade::upgrade(targets.at(i).server, targets.at(i).database));
    }
    if (progress)
        progress(int(targets.size()), int(targets.size()), QString());
    return reports;
}

void CompanyUpgradeRun::ActualizarTodasAsEmpresas(const QStringList &only)
{
    QList<CompanyUpgrade::Report> reports;
    {
        const WaitCursor busy;
        bool shown = false;
        reports = upgradeServerList(
            [&shown](int done, int total, const QString &name) {
                frmProcessando &window = frmProcessando::instance();
                // The range is set at the first call, when the total is known; a total of 0 is
                // raised to 1 so that the range is not empty.
                if (!shown) {
                    window.pgMin(0);
                    window.pgMax(qMax(total, 1));
                    window.ShowForm();
                    shown = true;
                }
                window.SetValor(done);
                window.Frame1->setTitle(name);
                // The upgrades run on this same thread, so the window has to be redrawn here or it
                // would stand still during the run.
                window.repaint();
                QApplication::processEvents();
            },
            only);
        if (frmProcessando::isLoaded())
            frmProcessando::instance().UnloadForm();
    }
    const bool anyFailed = std::any_of(reports.cbegin(), reports.cend(), [](const CompanyUpgrade::Report &report) {
        return report.outcome == CompanyUpgrade::Outcome::Failed;
    });
    Dialogs::message(anyFailed ? MessageIcon::Exclamation : MessageIcon::Information, CompanyUpgrade::summary(reports),
                     MessageButtons::Ok, kTitle);
}

} // namespace wk
