#pragma once

#include <QString>

namespace wk {

// What the server text of a server entry names:
//  - "(local)" (any case, blanks trimmed): the embedded server in
//    EmbeddedServer::defaultFolder();
//  - an absolute folder path: the embedded server kept in that folder;
//  - "host" or "host:port": a PostgreSQL server (port 5432 by default).
// The embedded server keeps one SQLite file per database and a `master` file
// with its logins (see EmbeddedServer).
class ServerAddress
{
public:
    static constexpr int kDefaultPostgresPort = 5432;

    ServerAddress() = default;

    static ServerAddress parse(const QString &serverText);

    bool isValid() const { return m_kind != Kind::Invalid; }
    bool isEmbedded() const { return m_kind == Kind::Embedded; }
    bool isPostgres() const { return m_kind == Kind::Postgres; }
    // Embedded server: its folder (absolute, cleaned, no trailing "/").
    QString folder() const { return m_folder; }
    // PostgreSQL server: host name or address, and port.
    QString host() const { return m_host; }
    int port() const { return m_port; }
    // The server text as given, trimmed.
    QString text() const { return m_text; }

    // Folder of PostgreSQL's local socket, used by "WIN" authentication (peer
    // authentication): env WK_PG_SOCKET, else the setting
    // WKelmNavlor/Servidor/PgSocket, else "/var/run/postgresql".
    static QString postgresSocketFolder();

    // Names as a PostgreSQL server keeps them. Logins and database names are
    // compared without regard to case, so both are folded to lower case
    // before they reach the server (roles and databases are created folded
    // by ServerCatalog, and a connection folds the names it opens with).
    // The maintenance database "master" (any case) is "postgres" there.
    static QString postgresRoleName(const QString &login);
    static QString postgresDatabaseName(const QString &database);

private:
    enum class Kind { Invalid, Embedded, Postgres };
    Kind m_kind = Kind::Invalid;
    QString m_text;
    QString m_folder;
    QString m_host;
    int m_port = 0;
};

} // namespace wk
