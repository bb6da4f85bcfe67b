/*
 * Runs login checks on one background thread shared by the process: start() hands it the logins of
 * embedded servers, and finish() or the static worker's destruction joins it.
 */
#include "platform/db/LoginCheckAhead.h"

#include "platform/db/EmbeddedServer.h"
#include "platform/db/ServerAddress.h"

#include <mutex>
#include <thread>

namespace wk {

namespace {

struct Worker
{
    std::mutex mutex;
    std::thread thread;

    // Destroying a thread that is still joinable would end the program through std::terminate.
    ~Worker()
    {
        if (thread.joinable())
            thread.join();
    }
};

Worker &worker()
{
    static Worker w;
    return w;
}

} // namespace

void LoginCheckAhead::start(const QList<Login> &logins)
{
    struct Check
    {
        QString folder;
        Login login;
    };
    QList<Check> checks;
    for (const Login &login : logins) {
        const ServerAddress address = ServerAddress::parse(login.server);
        if (address.isEmbedded())
            checks.append({address.folder(), login});
    }
    if (checks.isEmpty())
        return;
    Worker &w = worker();
    const std::lock_guard<std::mutex> lock(w.mutex);
    // Assigning to a joinable std::thread terminates the program too, hence the join first.
    if (w.thread.joinable())
        w.thread.join();
    // The list is captured by copy, since start() returns while the thread still reads it.
    w.thread = std::thread([checks] {
        for (const Check &check : checks)
            EmbeddedServer(check.folder).authenticate(check.login.login, check.login.password, check.login.authType);
    });
}

void LoginCheckAhead::finish()
{
    Worker &w = worker();
    const std::lock_guard<std::mutex> lock(w.mutex);
    if (w.thread.joinable())
        w.thread.join();
}

} // namespace wk
