#pragma once

#include "data/Orbo.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace wk {

// The connection of a worker process of the concurrency tests, opened as a
// workstation opens its own: server, database and login are the worker's
// first three arguments, the password the first line of its standard input
// (never an argument). Once open it is the program's main connection
// (Orbo::connPrincipal) until the object goes. A worker links its area, not
// the test support library: this class is its header alone.
//
//     WorkerConnection ligacao(app.arguments());
//     if (!ligacao.isOpen())
//         return 1;               // "open: <cause>" is on standard error
class WorkerConnection
{
public:
    explicit WorkerConnection(const QStringList &arguments)
    {
        const QString password = QTextStream(stdin).readLine();
        if (!m_conn->open(arguments.at(1), arguments.at(2), arguments.at(3), password)) {
            std::fprintf(stderr, "open: %s\n", qPrintable(m_conn->lastError().description()));
            return;
        }
        Orbo::connPrincipal() = m_conn;
    }
    ~WorkerConnection()
    {
        if (Orbo::connPrincipal() == m_conn)
            Orbo::connPrincipal().reset();
    }
    WorkerConnection(const WorkerConnection &) = delete;
    WorkerConnection &operator=(const WorkerConnection &) = delete;

    bool isOpen() const { return m_conn->isOpen(); }
    Connection &conn() const { return *m_conn; }

private:
    std::shared_ptr<Connection> m_conn = std::make_shared<Connection>();
};

} // namespace wk
