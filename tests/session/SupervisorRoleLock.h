#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"

#include <QString>

namespace wk {

// The SUPERVISOR login of the PostgreSQL test cluster is one for every test:
// a test that relies on it, or drops it to watch it being made, holds this
// lock (an advisory lock of the maintenance database) for its length. When
// the lock ends the login exists again with the password all tests agree on.
// On the embedded server each test has a server of its own: nothing to do.
class SupervisorRoleLock
{
public:
    static inline const QString kSharedPassword = QStringLiteral("Senha'Do\"Supervisor");

    SupervisorRoleLock(bool postgres, const QString &server, const QString &adminLogin, const QString &adminPassword)
        : m_server(server), m_adminLogin(adminLogin), m_adminPassword(adminPassword)
    {
        if (!postgres)
            return;
        m_locked = m_maintenance.open(server, QStringLiteral("postgres"), adminLogin, adminPassword)
            && m_maintenance.scalar(QStringLiteral("SELECT pg_advisory_lock(742101)")).isValid();
    }
    ~SupervisorRoleLock()
    {
        if (!m_locked)
            return;
        ServerCatalog catalog;
        if (catalog.open(m_server, m_adminLogin, m_adminPassword) && !catalog.loginExists(QStringLiteral("SUPERVISOR")))
            catalog.createLogin(QStringLiteral("SUPERVISOR"), kSharedPassword, true);
        catalog.close();
        m_maintenance.scalar(QStringLiteral("SELECT pg_advisory_unlock(742101)"));
        m_maintenance.close();
    }
    SupervisorRoleLock(const SupervisorRoleLock &) = delete;
    SupervisorRoleLock &operator=(const SupervisorRoleLock &) = delete;

    bool locked() const { return m_locked; }
    // Drops the cluster's SUPERVISOR login (while the lock is held).
    bool dropSupervisor()
    {
        return m_locked && m_maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS supervisor"));
    }

private:
    Connection m_maintenance;
    QString m_server;
    QString m_adminLogin;
    QString m_adminPassword;
    bool m_locked = false;
};

} // namespace wk
