#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"

#include <gtest/gtest.h>

#include <QString>

namespace wk {

// The program database of the PostgreSQL test cluster (its VendedoresTCN) is
// one for every test: a test that writes to it, or relies on what it keeps,
// holds this lock (an advisory lock of the maintenance database, on the
// program database's name) for its length. A test that needs a VendedoresTCN
// of its own sets the cluster's aside; when the lock ends the test's table is
// dropped and the cluster's is back under its name as it was (columns, rows,
// indexes and numbering), or the cluster has none again if it had none.
// On the embedded server each test has a server of its own: nothing to do.
class ProgramDatabaseLock
{
public:
    ProgramDatabaseLock(bool postgres, const QString &server, const QString &adminLogin, const QString &adminPassword)
        : m_postgres(postgres), m_server(server), m_adminLogin(adminLogin), m_adminPassword(adminPassword)
    {
        if (!postgres)
            return;
        m_locked = m_maintenance.open(server, QStringLiteral("postgres"), adminLogin, adminPassword)
            && m_maintenance.scalar(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {lockName()}).isValid();
    }
    ~ProgramDatabaseLock()
    {
        if (!m_locked)
            return;
        if (m_setAside) {
            Connection master;
            if (!openMaster(master) || !putBack(master, m_hadTable))
                ADD_FAILURE() << "the cluster's VendedoresTCN was not put back: "
                              << master.lastError().description().toStdString();
            master.close();
        }
        m_maintenance.scalar(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))"), {lockName()});
        m_maintenance.close();
    }
    ProgramDatabaseLock(const ProgramDatabaseLock &) = delete;
    ProgramDatabaseLock &operator=(const ProgramDatabaseLock &) = delete;

    bool locked() const { return m_locked; }

    // Renames the cluster's VendedoresTCN, when there is one, out of the way
    // (while the lock is held), so that the test makes a table of that name
    // of its own. True on the embedded server: nothing to set aside there.
    bool setAsideVendedoresTCN()
    {
        if (!m_postgres)
            return true;
        if (!m_locked || m_setAside)
            return false;
        Connection master;
        if (!openMaster(master))
            return false;
        // A test process killed while it held the lock left the cluster's
        // table aside: that one is the cluster's.
        if (exists(master, kAside) && !putBack(master, true))
            return false;
        const bool had = exists(master, kTable);
        if (master.lastError())
            return false;
        // Its key's index goes aside with it: the test's table makes one of
        // that name.
        if (had
            && (!master.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(kTable, kAside))
                || !master.execute(QStringLiteral("ALTER INDEX IF EXISTS %1 RENAME TO %2").arg(kIndex, kIndexAside))))
            return false;
        m_hadTable = had;
        m_setAside = true;
        return true;
    }

private:
    static inline const QString kTable = QStringLiteral("VendedoresTCN");
    static inline const QString kAside = QStringLiteral("VendedoresTCN_PostaDeParte");
    static inline const QString kIndex = QStringLiteral("UX_VendedoresTCN_CodigoEmpresa");
    static inline const QString kIndexAside = QStringLiteral("UX_VendedoresTCN_PostaDeParte");

    QString lockName() const { return ServerCatalog::programDatabaseName(m_server).toLower(); }

    bool openMaster(Connection &master) const
    {
        return master.open(m_server, ServerCatalog::programDatabaseName(m_server), m_adminLogin, m_adminPassword);
    }

    static bool exists(Connection &master, const QString &table)
    {
        master.clearError();
        return ServerCatalog::tableExists(master, table);
    }

    // Drops the test's table and gives the cluster's its name back, at once.
    static bool putBack(Connection &master, bool hadTable)
    {
        if (!master.beginTrans())
            return false;
        if (master.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kTable))
            && (!hadTable
                || (master.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(kAside, kTable))
                    && master.execute(QStringLiteral("ALTER INDEX IF EXISTS %1 RENAME TO %2").arg(kIndexAside, kIndex)))))
            return master.commitTrans();
        const ErrorInfo failed = master.lastError();
        master.rollbackTrans();
        master.setError(failed);
        return false;
    }

    Connection m_maintenance;
    bool m_postgres;
    QString m_server;
    QString m_adminLogin;
    QString m_adminPassword;
    bool m_locked = false;
    bool m_setAside = false;
    bool m_hadTable = false;
};

} // namespace wk
