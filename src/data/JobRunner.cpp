/*
 * Keeps jobs as ordered SQL steps in tables, queues requests to run them and carries those out,
 * with progress held in the Estado letter of each request's row. A request is inserted as 'P',
 * taken as 'R' by a conditional update, and ends as 'F' or 'E'. The 'R' mark is made before the
 * steps' transaction and 'F' inside it, so a request found at 'R' with its row unlocked is taken
 * to have lost its runner. runPending and the thread begun by start therefore call markInterrupted
 * before runRequest. Meanwhile wait polls the row until it ends or time runs out.
 */
#include "data/JobRunner.h"

#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/ErrorInfo.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace wk {

namespace {

const QString kSeccao = QStringLiteral("Tarefas");
constexpr int kEsperaMaximaPadrao = 600;

const QString kSqlTarefa = QStringLiteral("SELECT Nome FROM Tarefas WHERE Nome = ?");
const QString kSqlDescricao = QStringLiteral("UPDATE Tarefas SET Descricao = ? WHERE Nome = ?");
const QString kSqlApagaPassos = QStringLiteral("DELETE FROM TarefasPassos WHERE Tarefa = ?");
const QString kSqlNovoPasso = QStringLiteral("INSERT INTO TarefasPassos (Tarefa, Ordem, Instrucao) VALUES (?, ?, ?)");
// 'P' and 'R' both count as active, so a job gets no second request until the first reaches 'F' or
// 'E'.
const QString kSqlPedidoActivo =
    QStringLiteral("SELECT NumRegisto FROM TarefasPedidos WHERE Tarefa = ? AND Estado IN ('P', 'R')");
const QString kSqlPedidoNovo =
    QStringLiteral("SELECT MAX(NumRegisto) FROM TarefasPedidos WHERE Tarefa = ? AND Estado = 'P'");
const QString kSqlEstado = QStringLiteral("SELECT Estado, Erro FROM TarefasPedidos WHERE NumRegisto = ?");
// Writes the 'R' already there: the value stays the same, but inside a transaction the update
// locks the row until commit or rollback, and its row count tells whether the request is still
// 'R'.
const QString kSqlPrendePedido =
    QStringLiteral("UPDATE TarefasPedidos SET Estado = 'R' WHERE NumRegisto = ? AND Estado = 'R'");
const QString kSqlPassosDoPedido =
    QStringLiteral("SELECT P.Instrucao FROM TarefasPassos P INNER JOIN TarefasPedidos T ON T.Tarefa = P.Tarefa "
                   "WHERE T.NumRegisto = ? ORDER BY P.Ordem");
const QString kSqlPendentes =
    QStringLiteral("SELECT NumRegisto, Tarefa FROM TarefasPedidos WHERE Estado = 'P' ORDER BY NumRegisto");

QString sqlNovaTarefa(const SqlDialect &d)
{
    return QStringLiteral("INSERT INTO Tarefas (Nome, DataCriacao) VALUES (?, %1)").arg(d.currentDateTime());
}
QString sqlNovoPedido(const SqlDialect &d)
{
    return QStringLiteral("INSERT INTO TarefasPedidos (Tarefa, Estado, DataPedido, Utilizador) VALUES (?, 'P', %1, ?)")
        .arg(d.currentDateTime());
}
// The condition on 'P' settles a race: of two runners after the same request, one changes a row
// and the other changes none.
QString sqlMarcaEmExecucao(const SqlDialect &d)
{
    return QStringLiteral("UPDATE TarefasPedidos SET Estado = 'R', DataInicio = %1 WHERE NumRegisto = ? AND Estado = 'P'")
        .arg(d.currentDateTime());
}
QString sqlMarcaTerminado(const SqlDialect &d)
{
    return QStringLiteral("UPDATE TarefasPedidos SET Estado = 'F', DataFim = %1 WHERE NumRegisto = ?")
        .arg(d.currentDateTime());
}
QString sqlMarcaErro(const SqlDialect &d)
{
    return QStringLiteral("UPDATE TarefasPedidos SET Estado = 'E', Erro = ?, DataFim = %1 WHERE NumRegisto = ?")
        .arg(d.currentDateTime());
}
const QString kSqlEmExecucao = QStringLiteral("SELECT NumRegisto FROM TarefasPedidos WHERE Estado = 'R' ORDER BY NumRegisto");
// The test for 'R' matters because the ids were listed earlier: a request that finished since then
// keeps its 'F'.
QString sqlMarcaInterrompido(const SqlDialect &d)
{
    return QStringLiteral("UPDATE TarefasPedidos SET Estado = 'E', Erro = ?, DataFim = %1 "
                          "WHERE NumRegisto = ? AND Estado = 'R'")
        .arg(d.currentDateTime());
}
QString sqlRetiraPendente(const SqlDialect &d)
{
    return QStringLiteral("UPDATE TarefasPedidos SET Estado = 'E', Erro = ?, DataFim = %1 "
                          "WHERE NumRegisto = ? AND Estado = 'P'")
        .arg(d.currentDateTime());
}
// How long a starting runner waits for a request's row: a live runner keeps
// it locked while it runs.
constexpr int kEsperaLinhaMs = 1000;

JobRunner::PauseHook &pauseHook()
{
    static JobRunner::PauseHook hook;
    return hook;
}

std::mutex &workersMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Owns the threads begun by start, which outlive that call; read and changed only under
// workersMutex.
std::vector<std::unique_ptr<QThread>> &workers()
{
    static std::vector<std::unique_ptr<QThread>> list;
    return list;
}

// Call it before anything else runs on conn, since it reads that connection's last error. The
// fallback text also keeps the result from being empty, which runRequest would take for "no
// problem" when it comes through rightsProblem.
QString causa(const Connection &conn)
{
    const QString texto = conn.lastError().description().trimmed();
    return texto.isEmpty() ? QStringLiteral("erro desconhecido") : texto;
}

// A null destino is allowed, for callers that do not want the text, such as the worker thread in
// start.
void poe(QString *destino, const QString &texto)
{
    if (destino)
        *destino = texto;
}

// What runRequest says of a request it did not take: not pending (another
// runner's, or run already).
QString naoPendente(qint64 id)
{
    return QStringLiteral("O pedido %1 não está pendente.").arg(id);
}

// Marks request `id` failed with `texto`, in a transaction of its own.
bool marcaErro(Connection &conn, qint64 id, const QString &texto)
{
    return conn.execute(sqlMarcaErro(conn.dialect()), {texto, id});
}

} // namespace

// Gives the fixed statements as the dialect words them, without running any. The steps of jobs and
// the dialect's lock time-out statement are not among them.
QStringList JobRunner::Instrucoes(const SqlDialect &dialect)
{
    return {kSqlTarefa,
            kSqlDescricao,
            kSqlApagaPassos,
            kSqlNovoPasso,
            kSqlPedidoActivo,
            kSqlPedidoNovo,
            kSqlEstado,
            kSqlPrendePedido,
            kSqlPassosDoPedido,
            kSqlPendentes,
            sqlNovaTarefa(dialect),
            sqlNovoPedido(dialect),
            sqlMarcaEmExecucao(dialect),
            sqlMarcaTerminado(dialect),
            sqlMarcaErro(dialect),
            kSqlEmExecucao,
            sqlMarcaInterrompido(dialect),
            sqlRetiraPendente(dialect)};
}

// Cuts a script at lines holding GO alone, in upper or lower case and with blanks around it. The
// lines A, go, GO, B give two steps, A and B, because the empty stretch between the separators is
// skipped; a line "GO 5" does not match and stays in its step.
QStringList JobRunner::splitSteps(const QString &script)
{
    static const QRegularExpression separador(QStringLiteral("^\\s*GO\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList passos;
    QStringList linhas;
    auto fecha = [&] {
        const QString passo = linhas.join(u'\n').trimmed();
        if (!passo.isEmpty())
            passos << passo;
        linhas.clear();
    };
    for (QString linha : script.split(u'\n')) {
        // Without this, a script with CRLF line ends would keep carriage returns inside its
        // multi-line steps.
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        if (separador.match(linha).hasMatch())
            fecha();
        else
            linhas << linha;
    }
    // The last step needs no GO after it.
    fecha();
    return passos;
}

// Creates the job or replaces its steps, all in one transaction, so a failure half-way leaves the
// former steps in place. Steps are numbered from 1 in list order: three of them get Ordem 1, 2 and
// 3.
bool JobRunner::defineJob(Connection &conn, const QString &name, const QStringList &steps, const QString &description,
                          QString *error)
{
    const QString nome = name.trimmed();
    if (nome.isEmpty()) {
        poe(error, QStringLiteral("A tarefa não tem nome."));
        return false;
    }
    if (steps.isEmpty()) {
        poe(error, QStringLiteral("A tarefa %1 não tem passos.").arg(nome));
        return false;
    }
    if (!conn.beginTrans()) {
        poe(error, causa(conn));
        return false;
    }
    // The cause is read before the rollback, which is another call on the same connection and
    // could replace its last error.
    auto falha = [&] {
        poe(error, causa(conn));
        conn.rollbackTrans();
        return false;
    };
    // An invalid value from scalar can mean no row or a failed read; clearing any old error first
    // lets the next test tell them apart.
    conn.clearError();
    const QVariant existe = conn.scalar(kSqlTarefa, {nome});
    if (conn.lastError())
        return falha();
    if (!existe.isValid()
        && !conn.execute(sqlNovaTarefa(conn.dialect()), {nome}))
        return falha();
    // A null description keeps the stored one; an empty but non-null one overwrites it.
    if (!description.isNull() && !conn.execute(kSqlDescricao, {description, nome}))
        return falha();
    if (!conn.execute(kSqlApagaPassos, {nome}))
        return falha();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (!conn.execute(kSqlNovoPasso, {nome, static_cast<int>(i + 1), steps.at(i)}))
            return falha();
    }
    if (!conn.commitTrans())
        return falha();
    return true;
}

// The check for an active request and the insert run together under SobNumerador's lock; done
// apart, two callers could both find the job free. An unknown or busy job is an ordinary outcome,
// while a database error ends as Failed and does not leave as an exception.
JobRunner::Request JobRunner::request(Connection &conn, const QString &name, const QString &requestedBy)
{
    Request pedido;
    try {
        Orbo::SobNumerador(conn, [&] {
            conn.clearError();
            const QVariant existe = conn.scalar(kSqlTarefa, {name});
            if (conn.lastError())
                DatabaseError::raise(nullptr, &conn);
            if (!existe.isValid()) {
                pedido.outcome = Outcome::Unknown;
                return;
            }
            const QVariant activo = conn.scalar(kSqlPedidoActivo, {name});
            if (conn.lastError())
                DatabaseError::raise(nullptr, &conn);
            if (activo.isValid()) {
                pedido.outcome = Outcome::Busy;
                return;
            }
            if (!conn.execute(sqlNovoPedido(conn.dialect()), {name, requestedBy}))
                DatabaseError::raise(nullptr, &conn);
            // Under the lock no other request of the job can come in: the
            // newest pending one is this one.
            const QVariant id = conn.scalar(kSqlPedidoNovo, {name});
            // If no error is recorded but no id is found, raise falls back to "object closed", so
            // the result is Failed and not an Accepted without an id.
            if (conn.lastError() || !id.isValid())
                DatabaseError::raise(nullptr, &conn);
            pedido.outcome = Outcome::Accepted;
            pedido.id = id.toLongLong();
        });
    } catch (const DatabaseError &erro) {
        // The lambda may have filled in an outcome and id before the failure, and neither may
        // reach the caller.
        pedido = {};
        pedido.outcome = Outcome::Failed;
        pedido.error = erro.error().description();
    }
    return pedido;
}

// A failed read and a missing row both give Nenhum: erro has text in the first case and is empty
// in the second, a difference wait relies on.
JobRequestState JobRunner::state(Connection &conn, qint64 id)
{
    JobRequestState estado;
    Recordset rs;
    if (!rs.open(conn, kSqlEstado, {id})) {
        estado.erro = causa(conn);
        return estado;
    }
    if (rs.isEOF())
        return estado;
    estado.estado = JobRequestState::deLetra(rs.value(0).toString());
    estado.erro = rs.value(1).toString();
    return estado;
}

// Takes one pending request, runs its steps in a single transaction and records how it ended.
// False covers a request that was not taken as well as one that failed; the error text tells them
// apart.
bool JobRunner::runRequest(Connection &conn, qint64 id, QString *error)
{
    qint64 marcados = 0;
    // Done before beginTrans so that the mark does not depend on the steps: rolled back with them,
    // it would put the request back to 'P'.
    if (!conn.execute(sqlMarcaEmExecucao(conn.dialect()), {id}, &marcados)) {
        poe(error, causa(conn));
        return false;
    }
    if (marcados != 1) {
        poe(error, naoPendente(id));
        return false;
    }

    // The request's row stays locked by this transaction while the steps
    // run, so a runner starting meanwhile does not take it for a dead one's.
    QString falha = rightsProblem(conn);
    bool correu = false;
    // The request is already 'R' here, so a refusal goes on to marcaErro and ends as 'E' instead
    // of staying pending.
    if (!falha.isEmpty()) {
        // No step runs with more than a company login's row rights.
    } else if (!conn.beginTrans()) {
        falha = causa(conn);
    } else {
        qint64 meu = 0;
        if (!conn.execute(kSqlPrendePedido, {id}, &meu)) {
            falha = causa(conn);
        } else if (meu != 1) {
            // Marked failed by a runner that started in between.
            conn.rollbackTrans();
            poe(error, interruptedText());
            return false;
        } else {
            QStringList passos;
            Recordset rs;
            if (!rs.open(conn, kSqlPassosDoPedido, {id})) {
                falha = causa(conn);
            } else {
                // The steps are read in full and the recordset closed before the first one runs,
                // as they use the same connection. A step that changes TarefasPassos therefore
                // does not alter this run.
                for (; !rs.isEOF(); rs.moveNext())
                    passos << rs.value(0).toString();
                rs.close();
                correu = true;
                for (const QString &passo : passos) {
                    if (!conn.execute(passo)) {
                        falha = causa(conn);
                        correu = false;
                        break;
                    }
                }
                // Marked inside the steps' transaction, so 'F' and the work of the steps are
                // committed or undone together.
                if (correu
                    && !conn.execute(sqlMarcaTerminado(conn.dialect()), {id})) {
                    falha = causa(conn);
                    correu = false;
                }
                if (correu && !conn.commitTrans()) {
                    falha = causa(conn);
                    correu = false;
                }
            }
        }
        // Checked because a failed step or commit may already have ended the transaction.
        if (!correu && conn.inTransaction())
            conn.rollbackTrans();
    }
    if (correu)
        return true;
    poe(error, falha);
    // Comes after the rollback, which would otherwise undo the 'E' mark too. If marking fails as
    // well, the caller gets both causes, the job's own first.
    if (!marcaErro(conn, id, falha))
        poe(error, falha + u'\n' + causa(conn));
    return false;
}

// Returns how many requests were marked failed, or -1 on an error. A request whose row is locked
// is skipped after about a second and is no error.
int JobRunner::markInterrupted(Connection &conn, QString *error)
{
    QList<qint64> emExecucao;
    Recordset rs;
    if (!rs.open(conn, kSqlEmExecucao)) {
        poe(error, causa(conn));
        return -1;
    }
    for (; !rs.isEOF(); rs.moveNext())
        emExecucao << rs.value(0).toLongLong();
    rs.close();
    if (emExecucao.isEmpty())
        return 0;

    // A request whose row stays locked is a live runner's: not waited on.
    if (!conn.execute(conn.dialect().lockTimeoutSql(kEsperaLinhaMs))) {
        poe(error, causa(conn));
        return -1;
    }
    int marcados = 0;
    QString falha;
    for (qint64 id : emExecucao) {
        qint64 linhas = 0;
        // With requests 7 and 9 at 'R' and 7 still running, the update of 7 times out and is
        // passed over, 9 changes one row, and the result is 1.
        if (conn.execute(sqlMarcaInterrompido(conn.dialect()), {interruptedText(), id}, &linhas)) {
            marcados += static_cast<int>(linhas);
        } else if (conn.lastError().number() != ErrorInfo::kProviderTimeout) {
            falha = causa(conn);
            // Leaves the loop and not the method, so that the connection's waits are still put
            // back below.
            break;
        }
    }
    // Back to the connection's own waits: no lock time-out of its own (only
    // the command time-out), which setCommandTimeout puts back.
    conn.execute(conn.dialect().lockTimeoutSql(0));
    if (!conn.setCommandTimeout(conn.commandTimeout()) && falha.isEmpty())
        falha = causa(conn);
    if (!falha.isEmpty()) {
        poe(error, falha);
        return -1;
    }
    return marcados;
}

// Works through the requests pending at the time of the read, oldest number first; later ones are
// left for another pass. Returns how many finished, or -1 if the pass could not begin.
int JobRunner::runPending(Connection &conn, QString *error, const PassHooks &hooks)
{
    if (markInterrupted(conn, error) < 0)
        return -1;
    QList<std::pair<qint64, QString>> pendentes;
    Recordset rs;
    if (!rs.open(conn, kSqlPendentes)) {
        poe(error, causa(conn));
        return -1;
    }
    for (; !rs.isEOF(); rs.moveNext())
        pendentes.append({rs.value(0).toLongLong(), rs.value(1).toString()});
    rs.close();
    int terminados = 0;
    for (const auto &[id, tarefa] : pendentes) {
        // Asked between requests only, so a stop does not cut a running job short.
        if (hooks.stop && hooks.stop())
            break;
        QString falha;
        // A request another runner took since the list was read is not reported as failed. It is
        // known by its text alone, so runRequest must go on building that text with naoPendente.
        if (runRequest(conn, id, &falha))
            ++terminados;
        else if (falha != naoPendente(id) && hooks.failed)
            hooks.failed(id, tarefa, falha);
    }
    return terminados;
}

// Anything but "externo", including a missing setting, means the program runs its own jobs.
bool JobRunner::runsInProgram()
{
    return SettingsStore::value(SettingsStore::kProgramArea, kSeccao, QStringLiteral("Executor"))
               .trimmed()
               .compare(QLatin1String("externo"), Qt::CaseInsensitive)
        != 0;
}

JobRunner::Request JobRunner::start(const QString &name)
{
    Request pedido;
    try {
        Connection &conn = Orbo::connPrincipalAberta();
        pedido = request(conn, name, Session::instance().strCodigoUtilizador);
    } catch (const DatabaseError &erro) {
        pedido.outcome = Outcome::Failed;
        pedido.error = erro.error().description();
    }
    // With an external runner the request just stays 'P' until that runner's next pass.
    if (pedido.outcome != Outcome::Accepted || !runsInProgram())
        return pedido;

    // The worker's connection is its own, opened (and used) on its thread.
    const Session &s = Session::instance();
    // Session is read here, on the caller's thread; the lambda captures copies and does not touch
    // it.
    const QString servidor = s.strServidorSQL;
    const QString base = ServerCatalog::companyDatabaseName(s.strCodigoEmpresa);
    const QString login = s.strLoginSQL;
    const QString senha = s.strPasswordSQL;
    const QString autenticacao = s.strTipoAutenticacao;
    const qint64 id = pedido.id;
    std::unique_ptr<QThread> worker(QThread::create([=] {
        Connection conn;
        // If the connection cannot be opened the request stays 'P', and wait withdraws it once its
        // limit is reached.
        if (!conn.open(servidor, base, login, senha, autenticacao))
            return;
        markInterrupted(conn);
        runRequest(conn, id);
        conn.close();
    }));
    worker->start();
    std::lock_guard<std::mutex> guarda(workersMutex());
    auto &lista = workers();
    // Only finished threads are dropped, because a QThread must not be destroyed while it runs.
    std::erase_if(lista, [](const std::unique_ptr<QThread> &t) { return t->isFinished(); });
    lista.push_back(std::move(worker));
    return pedido;
}

// Takes the list over under the lock but waits outside it, so start is not held up meanwhile.
// Workers started after the swap are not waited for.
void JobRunner::waitForWorkers()
{
    std::vector<std::unique_ptr<QThread>> lista;
    {
        std::lock_guard<std::mutex> guarda(workersMutex());
        lista.swap(workers());
    }
    for (const std::unique_ptr<QThread> &t : lista)
        t->wait();
}

// Reads the state, then pauses about a second, up to the limit: with 600 it reads at passes 0 to
// 600, and a job that ends during the last pause is still reported as finished. Time spent in the
// reads is not counted.
JobRunner::WaitResult JobRunner::wait(Connection &conn, qint64 id)
{
    const int limite = maximumWait();
    for (int passados = 0;; ++passados) {
        const JobRequestState estado = state(conn, id);
        if (estado.estado == JobRequestState::Estado::Terminado)
            return {WaitOutcome::Finished, {}};
        if (estado.estado == JobRequestState::Estado::Erro)
            return {WaitOutcome::Failed, estado.erro};
        if (estado.estado == JobRequestState::Estado::Nenhum)
            return {WaitOutcome::Failed,
                    estado.erro.isEmpty() ? QStringLiteral("O pedido %1 não existe.").arg(id) : estado.erro};
        if (passados >= limite) {
            // A request no runner has taken is withdrawn, so that it blocks
            // no later request of its job; one being run is left to finish.
            conn.execute(sqlRetiraPendente(conn.dialect()), {withdrawnText(), id});
            return {WaitOutcome::TimedOut, {}};
        }
        if (const PauseHook &hook = pauseHook()) {
            hook(1);
        } else {
            // A local event loop keeps the window painting and timers firing, which a sleep would
            // not. User events are handled too, so the caller's code can be entered again during
            // the wait.
            QEventLoop ciclo;
            QTimer::singleShot(1000, &ciclo, &QEventLoop::quit);
            ciclo.exec();
        }
    }
}

// In seconds. "90" gives 90, while a missing value, "90s", zero or a negative number gives the
// default of 600.
int JobRunner::maximumWait()
{
    bool ok = false;
    const int segundos =
        SettingsStore::value(SettingsStore::kProgramArea, kSeccao, QStringLiteral("EsperaMaxima")).trimmed().toInt(&ok);
    return ok && segundos > 0 ? segundos : kEsperaMaximaPadrao;
}

void JobRunner::setPauseHook(PauseHook hook)
{
    pauseHook() = std::move(hook);
}

QString JobRunner::withdrawnText()
{
    return QStringLiteral("Pedido retirado: nenhum executor começou a tarefa no tempo de espera.");
}

// An empty result means the steps may run. A failed check returns its cause, so the job is refused
// when the rights cannot be read.
QString JobRunner::rightsProblem(Connection &conn)
{
    // With a login that holds more, a step that sets its role back would act
    // with all of it.
    bool soLinhas = false;
    QString login;
    if (!conn.dialect().holdsOnlyRowRights(conn, &soLinhas, &login))
        return causa(conn);
    return soLinhas ? QString() : tooManyRightsText(login);
}

QString JobRunner::tooManyRightsText(const QString &login)
{
    return QStringLiteral("O login %1 tem mais direitos do que os de um utilizador da empresa (administra o servidor "
                          "ou é dono das tabelas): as tarefas só correm com um login da empresa.")
        .arg(login);
}

// Stored in Erro by markInterrupted and returned by runRequest when it finds its own request
// already marked, so both give the same cause.
QString JobRunner::interruptedText()
{
    return QStringLiteral("Tarefa interrompida: o executor terminou antes de a concluir.");
}

} // namespace wk
