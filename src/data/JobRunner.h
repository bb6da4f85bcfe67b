#pragma once

#include "data/JobRequestState.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace wk {

class Connection;
class SqlDialect;

// The program's own job runner. A job is a named list of SQL steps kept in
// the company tables Tarefas and TarefasPassos (written only by
// `--admin define-job`); a request to run one is a TarefasPedidos row, whose
// state goes P (pending) -> R (running) -> F (finished) or E (failed). The
// steps run on a company connection with that connection's own rights, which
// must be no more than a company login's row rights (a runner given a login
// that administers the server fails the request and runs nothing).
//
// How the program uses it (the handheld export, say):
//
//     const JobRunner::Request pedido = JobRunner::start(nomeDaTarefa);
//     if (pedido.outcome != JobRunner::Outcome::Accepted)
//         return false;                                  // Busy or Unknown
//     const JobRunner::WaitResult fim = JobRunner::wait(*Orbo::connPrincipal(), pedido.id);
//     if (fim.outcome != JobRunner::WaitOutcome::Finished)
//         ...                                            // fim.error names why
//
// start() requests the job on the session's main connection and, unless the
// setting Tarefas/Executor (program area) is "externo", runs it on a worker
// thread with a connection of its own to the session's company; with
// "externo" `--admin run-jobs` (runPending) runs it. wait() only polls.
//
// Every value is bound; a step's SQL text is the job's own (trusted input of
// the administrator who defined it) and runs as it stands, one statement a
// step. Failures of the database leave their text in the `error` arguments.
class JobRunner
{
public:
    // ---- Defining a job ---------------------------------------------------
    // The steps of a script: the text split at lines that hold only "GO"
    // (any case, blanks around allowed); each step trimmed, empty ones
    // (blank lines between two GO) left out. "GO" inside a line is text.
    static QStringList splitSteps(const QString &script);
    // Makes the job `name` (trimmed, not empty) when missing and replaces its
    // steps by `steps`, in one transaction; a description that is not null
    // replaces the job's (a null one leaves it). An empty list is refused
    // (false, nothing changed). False with the cause in *error on a failure.
    static bool defineJob(Connection &conn, const QString &name, const QStringList &steps,
                          const QString &description = {}, QString *error = nullptr);

    // ---- Requests ---------------------------------------------------------
    enum class Outcome {
        Accepted, // a pending request was made: Request::id
        Busy,     // one of that job is pending or running: nothing made
        Unknown,  // no job of that name: nothing made
        Failed,   // the database failed: Request::error
    };
    struct Request
    {
        Outcome outcome = Outcome::Failed;
        qint64 id = 0; // TarefasPedidos.NumRegisto of an accepted request
        QString error;
    };
    // Requests the job `name` for `requestedBy` (a user code). The check and
    // the insert run under the company's numbering lock (Orbo::SobNumerador,
    // in conn's transaction or one of its own), so of two racing requests of
    // one job only one is accepted.
    static Request request(Connection &conn, const QString &name, const QString &requestedBy);
    // The state of request `id` (Nenhum when there is none, or with the
    // cause in erro when it cannot be read).
    static JobRequestState state(Connection &conn, qint64 id);

    // ---- Running ----------------------------------------------------------
    // Runs the pending request `id`: marks it R (committed), then runs the
    // job's steps in order in ONE transaction which also sets F and the end
    // time. A failing step rolls back every step and sets E with the
    // database's error text. True when it finished (F); false when it failed,
    // was not pending (taken by another runner) or could not be marked,
    // with the cause in *error. conn must have no open transaction.
    static bool runRequest(Connection &conn, qint64 id, QString *error = nullptr);
    // What a starting runner does first: marks E, with a text of its own,
    // every request left R by a runner that died. A request a live runner is
    // running is locked by that runner's transaction: it is left as it is
    // after a short wait (on the embedded server, whose writers take turns,
    // every request then waits for a later runner). The number marked, or -1
    // with the cause in *error. conn must have no open transaction.
    static int markInterrupted(Connection &conn, QString *error = nullptr);
    // What a pass of a runner tells as it goes, and asks.
    struct PassHooks
    {
        // A request of this runner that failed: its number, its job and the
        // error it was left with; called as it fails.
        std::function<void(qint64 id, const QString &job, const QString &error)> failed;
        // Asked before each request: true ends the pass there, the requests
        // not begun left pending for the next runner.
        std::function<bool()> stop;
    };
    // One pass of a runner: markInterrupted, then runRequest for every
    // pending request, oldest first (one another runner took meanwhile is
    // left to it). The number that finished (F), each one that failed told
    // to hooks.failed; or -1 when the database failed, with the cause in
    // *error.
    static int runPending(Connection &conn, QString *error = nullptr, const PassHooks &hooks = {});

    // ---- In the program -----------------------------------------------------
    // Whether the program runs its own requests: setting Tarefas/Executor
    // (program area) is not "externo" (any case, blanks trimmed).
    static bool runsInProgram();
    // request() on the session's main connection (Orbo::connPrincipal, the
    // session's user as requester) and, when accepted and runsInProgram(),
    // a worker thread that opens its own connection to the session's company
    // (server, login, password and authentication of the session, read here)
    // and runs markInterrupted and runRequest for it. A worker whose
    // connection does not open leaves the request pending. The main
    // connection must have no open transaction, so that the request is
    // committed before the worker looks for it.
    static Request start(const QString &name);
    // Waits for the worker threads start() made (the program calls it when
    // its event loop ends).
    static void waitForWorkers();

    // ---- Waiting ------------------------------------------------------------
    enum class WaitOutcome { Finished, Failed, TimedOut };
    struct WaitResult
    {
        WaitOutcome outcome = WaitOutcome::TimedOut;
        QString error; // a failed request's error text (or the failed read's)
    };
    // Polls request `id` on conn each second, handling window messages in
    // between (the windows stay live), until it is F (Finished) or E
    // (Failed), or maximumWait() seconds have passed (TimedOut): a request
    // still pending then (no runner took it) is withdrawn, E with
    // withdrawnText(), so it blocks no later request of its job; a running
    // one is left to finish. A request that cannot be read is Failed with
    // the cause.
    static WaitResult wait(Connection &conn, qint64 id);
    // Setting Tarefas/EsperaMaxima (program area), in seconds; 600 when
    // missing, not a whole number or not above 0.
    static int maximumWait();
    // With a hook set, wait() calls it with 1 in place of each second's pause
    // (and counts that second as passed); an empty hook restores the pause.
    using PauseHook = std::function<void(int seconds)>;
    static void setPauseHook(PauseHook hook);

    // Why conn's login may not run steps: empty when it holds no more than a
    // company login's row rights; tooManyRightsText when it holds more; the
    // database's text when that cannot be read.
    static QString rightsProblem(Connection &conn);
    // The error text of a request whose runner's login holds more than a
    // company login's row rights (SqlDialect::holdsOnlyRowRights): it
    // administers the server or owns the company's tables. Such a runner
    // runs no step.
    static QString tooManyRightsText(const QString &login);
    // The error text of a request its runner left running.
    static QString interruptedText();
    // The error text of a pending request withdrawn when its wait ran out.
    static QString withdrawnText();

    // The statements the runner runs on the company (the job's own steps
    // aside), for the check that each prepares on a company the program made.
    static QStringList Instrucoes(const SqlDialect &dialect);
};

} // namespace wk
