#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"

#include <QString>

namespace wk {

// The SUPERVISOR login of the PostgreSQL test cluster is one for every test:
// a test that relies on it holds this lock (an advisory lock of the
// maintenance database) shared for its length, so that such tests run side by
// side; a test that drops it to watch it being made holds it alone
// (Exclusive), while no other test relies on it. While any lock is held the
// login exists with the password all tests agree on, but for what the one
// exclusive holder does; when that lock ends the login is made again.
// On the embedded server each test has a server of its own: nothing to do.
class SupervisorRoleLock
{
public:
    static inline const QString kSharedPassword = QStringLiteral("Senha'Do\"Supervisor");

    enum class Mode { Shared, Exclusive };

    SupervisorRoleLock(bool postgres, const QString &server, const QString &adminLogin, const QString &adminPassword,
                       Mode mode = Mode::Shared)
        : m_server(server), m_adminLogin(adminLogin), m_adminPassword(adminPassword), m_mode(mode)
    {
        if (!postgres)
            return;
        m_locked = m_maintenance.open(server, QStringLiteral("postgres"), adminLogin, adminPassword)
            && m_maintenance
                   .scalar(m_mode == Mode::Exclusive ? QStringLiteral("SELECT pg_advisory_lock(742101)")
                                                     : QStringLiteral("SELECT pg_advisory_lock_shared(742101)"))
                   .isValid();
    }
    ~SupervisorRoleLock()
    {
        if (!m_locked)
            return;
        if (m_mode == Mode::Exclusive) {
            ServerCatalog catalog;
            if (catalog.open(m_server, m_adminLogin, m_adminPassword)
                && !catalog.loginExists(QStringLiteral("SUPERVISOR")))
                catalog.createLogin(QStringLiteral("SUPERVISOR"), kSharedPassword, true);
            catalog.close();
            m_maintenance.scalar(QStringLiteral("SELECT pg_advisory_unlock(742101)"));
        } else {
            m_maintenance.scalar(QStringLiteral("SELECT pg_advisory_unlock_shared(742101)"));
        }
        m_maintenance.close();
    }
    SupervisorRoleLock(const SupervisorRoleLock &) = delete;
    SupervisorRoleLock &operator=(const SupervisorRoleLock &) = delete;

    bool locked() const { return m_locked; }
    // Drops the cluster's SUPERVISOR login (while the lock is held alone).
    bool dropSupervisor()
    {
        return m_locked && m_mode == Mode::Exclusive
            && m_maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS supervisor"));
    }

private:
    Connection m_maintenance;
    QString m_server;
    QString m_adminLogin;
    QString m_adminPassword;
    Mode m_mode;
    bool m_locked = false;
};

} // namespace wk
