#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "platform/ErrorInfo.h"

class QTemporaryFile;

namespace wk {

// PostgreSQL's own client programs (pg_dump, pg_restore, from the Debian
// package postgresql-client), run for one server and login. Each is run by
// QProcess with an argument list (never through a shell) and the connection
// in its environment; the password goes only into a private passfile (0600,
// in the program's private temporary folder, removed with this object),
// never onto a command line or into the environment.
class PostgresTools
{
public:
    struct Login
    {
        QString host; // name, address or socket folder
        int port = 0;
        QString user;
        QString password; // empty: none (peer authentication)
        int connectTimeoutSeconds = 0;
    };

    explicit PostgresTools(Login login);
    ~PostgresTools();
    PostgresTools(const PostgresTools &) = delete;
    PostgresTools &operator=(const PostgresTools &) = delete;

    // Runs `tool` with `arguments` and waits for it. A tool that cannot be
    // found or started, or ends with another status than 0, is an error
    // with the tool's last message.
    ErrorInfo run(const QString &tool, const QStringList &arguments);

private:
    ErrorInfo preparePassfile();

    Login m_login;
    std::unique_ptr<QTemporaryFile> m_passfile;
};

} // namespace wk
