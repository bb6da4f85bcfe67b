/*
 * Turns the free text of a server entry into either an embedded server's folder or a PostgreSQL
 * host and port, and folds login and database names to the form kept on a PostgreSQL server.
 * Parsing starts from an invalid address and sets the kind only when a form fits, so text that
 * matches none comes back with isValid() false and just its trimmed text.
 */
#include "platform/db/ServerAddress.h"

#include <QDir>
#include <QRegularExpression>

#include "platform/SettingsStore.h"
#include "platform/db/EmbeddedServer.h"

namespace wk {

namespace {

// Host names (letters, digits, "-", "_", "."), IPv4 addresses, and IPv6
// addresses in brackets; an optional ":port".
const QRegularExpression &hostPattern()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:([A-Za-z0-9](?:[A-Za-z0-9_.\-]{0,252}))|\[([0-9A-Fa-f:.]{2,45})\])(?::([0-9]{1,5}))?$)"));
    return re;
}

} // namespace

ServerAddress ServerAddress::parse(const QString &serverText)
{
    ServerAddress address;
    address.m_text = serverText.trimmed();
    const QString &text = address.m_text;
    if (text.isEmpty())
        return address;

    if (text.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0) {
        address.m_kind = Kind::Embedded;
        address.m_folder = QDir::cleanPath(EmbeddedServer::defaultFolder());
        return address;
    }
    // A folder is an absolute path of the file system (Qt would also take
    // ":..." for a path of its built-in resources).
    if (text.startsWith(u'/')) {
        address.m_kind = Kind::Embedded;
        address.m_folder = QDir::cleanPath(text);
        return address;
    }

    const QRegularExpressionMatch m = hostPattern().match(text);
    if (!m.hasMatch())
        return address;
    int port = kDefaultPostgresPort;
    if (m.hasCaptured(3)) {
        // At most five digits match, so toInt() cannot overflow, but "host:70000" still fits the
        // pattern and needs the range check, which leaves the address invalid.
        port = m.captured(3).toInt();
        if (port < 1 || port > 65535)
            return address;
    }
    address.m_kind = Kind::Postgres;
    // Exactly one of the two host groups takes part in a match. "[::1]:5433" gives host "::1",
    // without brackets, and port 5433.
    address.m_host = m.hasCaptured(1) ? m.captured(1) : m.captured(2);
    address.m_port = port;
    return address;
}

QString ServerAddress::postgresSocketFolder()
{
    const QString fromEnv = qEnvironmentVariable("WK_PG_SOCKET");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString fromSettings =
        SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("Servidor"),
                             QStringLiteral("PgSocket"))
            .trimmed();
    if (!fromSettings.isEmpty())
        return fromSettings;
    return QStringLiteral("/var/run/postgresql");
}

QString ServerAddress::postgresRoleName(const QString &login)
{
    return login.trimmed().toLower();
}

QString ServerAddress::postgresDatabaseName(const QString &database)
{
    const QString name = database.trimmed();
    // This runs before the folding, so "Master" becomes "postgres" while "KelmGest0001" becomes
    // "kelmgest0001".
    if (name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("postgres");
    return name.toLower();
}

} // namespace wk
