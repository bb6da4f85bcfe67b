/*
 * Defines a company's jobs from statements on the input and runs the job requests that are
 * pending. Both commands check their options, read the password line and open the company through
 * AdminServerAccess before JobRunner works on the connection. runJobs makes a single pass, or with
 * --watch repeats passes until a signal asks it to end. The exit status is 2 for refused options
 * or password, and 1 when the company cannot be opened or the work fails.
 */
#include "app/AdminJobCommands.h"

#include "app/AdminInput.h"
#include "app/AdminOptions.h"
#include "app/AdminServerAccess.h"
#include "app/SinaisDeFim.h"
#include "data/JobRunner.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"

#include <QTextStream>

#include <chrono>
#include <thread>

namespace wk {

namespace {

// The job commands' server, company and (define-job) name; false with the
// usage written to `err` when one is missing.
bool jobOptions(const AdminOptions &options, bool withName, QTextStream &err)
{
    if (options.refused(err))
        return false;
    // The company code is tested through the database name built from it, which is the same name
    // the commands open later.
    const bool valid = !options.server().isEmpty()
        && ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(options.value(QStringLiteral("company"))))
        && (!withName || !options.value(QStringLiteral("name")).isEmpty());
    if (!valid)
        err << (withName ? QStringLiteral("Indique o servidor, a empresa (4 letras ou algarismos) e o nome da tarefa.")
                         : QStringLiteral("Indique o servidor e a empresa (4 letras ou algarismos)."))
            << Qt::endl;
    return valid;
}

} // namespace

int AdminJobCommands::defineJob(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const AdminOptions options = AdminOptions::parse(arguments,
                                                     {QStringLiteral("server"), QStringLiteral("company"),
                                                      QStringLiteral("name"), QStringLiteral("description"),
                                                      QStringLiteral("login")});
    if (!jobOptions(options, true, err))
        return 2;
    QString adminPassword;
    // The password line must be taken before readAll() below, which takes everything left as
    // steps. Without --login the steps begin at the first line.
    if (!AdminInput::readAdminPassword(options, in, adminPassword, err))
        return 2;
    const QString name = options.value(QStringLiteral("name"));
    const QStringList steps = JobRunner::splitSteps(in.readAll());

    ServerCatalog catalog;
    const QString database = ServerCatalog::companyDatabaseName(options.value(QStringLiteral("company")));
    Connection connection;
    if (!AdminServerAccess::openCompanyAtVersion(catalog, connection, options, adminPassword, database, err))
        return 1;
    // This can be asked only once the catalog is open, and it comes before defineJob so that a
    // login without these rights changes nothing.
    if (!catalog.administers()) {
        err << QStringLiteral("Só um login que administra o servidor pode definir tarefas.") << Qt::endl;
        return 1;
    }
    // An empty script is reported with status 1, after the company and the login's rights are
    // checked, so a problem with those is told first.
    if (steps.isEmpty()) {
        err << QStringLiteral("A tarefa %1 não tem passos: escreva as instruções na entrada, separadas por linhas só "
                              "com GO.")
                   .arg(name)
            << Qt::endl;
        return 1;
    }
    QString cause;
    const QString description =
        options.given(QStringLiteral("description")) ? options.value(QStringLiteral("description")) : QString();
    if (!JobRunner::defineJob(connection, name, steps, description, &cause)) {
        err << QStringLiteral("Não foi possível definir a tarefa %1 na empresa %2: %3").arg(name, database, cause)
            << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Tarefa %1 definida na empresa %2 com %3 passos.").arg(name, database).arg(steps.size())
        << Qt::endl;
    return 0;
}

int AdminJobCommands::runJobs(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const AdminOptions options = AdminOptions::parse(
        arguments, {QStringLiteral("server"), QStringLiteral("company"), QStringLiteral("login")},
        {QStringLiteral("watch")});
    if (!jobOptions(options, false, err))
        return 2;
    QString password;
    if (!AdminInput::readAdminPassword(options, in, password, err))
        return 2;

    ServerCatalog catalog;
    const QString database = ServerCatalog::companyDatabaseName(options.value(QStringLiteral("company")));
    Connection connection;
    if (!AdminServerAccess::openCompanyAtVersion(catalog, connection, options, password, database, err))
        return 1;
    // The catalog was needed only to open the company. The loop below uses connection alone and
    // with --watch may run for a long time.
    catalog.close();
    // The steps run with a company login's row rights, never more: a login
    // that holds more leaves every request pending.
    if (const QString refused = JobRunner::rightsProblem(connection); !refused.isEmpty()) {
        err << QStringLiteral("Não foi possível executar as tarefas da empresa %1: %2").arg(database, refused)
            << Qt::endl;
        return 1;
    }

    // SIGTERM and SIGINT end the runner after the request in hand, watching
    // or not: the requests not yet begun stay pending for the next runner.
    const bool watch = options.has(QStringLiteral("watch"));
    // Declared before hooks and outside the loop, because hooks.stop keeps a reference to it and
    // asks it during every pass.
    const SinaisDeFim sinais;
    JobRunner::PassHooks hooks;
    int failed = 0;
    // Called for a single failed request, which does not make the pass negative. The count runs
    // over the whole command and sets the final status of a run without --watch.
    hooks.failed = [&](qint64 id, const QString &job, const QString &cause) {
        ++failed;
        err << QStringLiteral("O pedido %1 da tarefa %2 falhou na empresa %3: %4").arg(id).arg(job, database, cause)
            << Qt::endl;
    };
    hooks.stop = [&sinais] { return sinais.pedido(); };
    int total = 0;
    QString lastCause;
    for (;;) {
        QString cause;
        const int ran = JobRunner::runPending(connection, &cause, hooks);
        // A negative result means that the pass itself failed, and cause then says why.
        if (ran < 0) {
            // Watching, a failure is written once until it changes, and the
            // connection is opened again for the next look.
            if (cause != lastCause)
                err << QStringLiteral("Não foi possível executar as tarefas da empresa %1: %2").arg(database, cause)
                    << Qt::endl;
            if (!watch)
                return 1;
            lastCause = cause;
            connection.close();
            connection.reopen();
        } else {
            total += ran;
            // Forgetting the cause after a good pass lets the same failure be told again. Passes
            // ending in A, A, good, A write the message twice: at the first A and at the last.
            lastCause.clear();
        }
        if (!watch)
            break;
        // Only passes that ran something are reported, so an idle watch writes nothing each
        // second.
        if (ran > 0)
            out << QStringLiteral("Pedidos de tarefas executados na empresa %1: %2").arg(database).arg(ran)
                << Qt::endl;
        // The pause is ten sleeps of 100 ms, about one second, so a signal is noticed within about
        // a tenth of a second. One that came during the pass skips the pause altogether.
        for (int i = 0; i < 10 && !sinais.pedido(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (sinais.pedido())
            break;
    }
    // A watch ended by a signal is a normal end: it gives 0 even when requests failed, since each
    // was already named in err.
    if (watch)
        return 0;
    // The finished ones are counted; a failed one (named above) makes the
    // run fail.
    out << QStringLiteral("Pedidos de tarefas executados na empresa %1: %2").arg(database).arg(total) << Qt::endl;
    return failed > 0 ? 1 : 0;
}

} // namespace wk
