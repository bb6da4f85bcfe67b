#pragma once

// A database of another product of the family (the accounting product's, the
// vehicle-maintenance product's) on a test's server, made through
// ServerCatalog::createDatabase with the administering login and removed
// again. The program fixes some of their names ("KelmPocConfig",
// "DorvoConfig"), one per PostgreSQL cluster: test processes running at the
// same time take turns on a name through an advisory lock held from the
// database's creation to its removal.
//
//   BaseProdutoTeste contab(server(), adminLogin(), adminPassword(), isPostgres());
//   ASSERT_TRUE(contab.cria(QStringLiteral("KelmPocConfig"), LookupTables::contabilidadeConfig()));
//   contab.db().execute(...);   // rows, as the administering login
//   contab.fecha();             // then count what the program left open
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <memory>

namespace wk {

class BaseProdutoTeste
{
public:
    BaseProdutoTeste(QString server, QString login, QString password, bool postgres)
        : m_server(std::move(server))
        , m_login(std::move(login))
        , m_password(std::move(password))
        , m_postgres(postgres)
    {
    }
    ~BaseProdutoTeste()
    {
        remove();
        // The turn on the name, held until now.
        if (m_maintenance) {
            m_maintenance->close();
            m_maintenance.reset();
        }
    }
    BaseProdutoTeste(const BaseProdutoTeste &) = delete;
    BaseProdutoTeste &operator=(const BaseProdutoTeste &) = delete;

    // Makes the database `nome` with the declared tables and opens db() on it.
    bool cria(const QString &nome, const QList<TableSpec> &tabelas)
    {
        m_name = nome;
        if (m_postgres) {
            if (!m_maintenance)
                m_maintenance = vez(m_server, m_login, m_password, true, nome);
            if (!m_maintenance->isOpen())
                return false;
            // A database a test process left behind when it was killed.
            dropPostgres();
        }
        ServerCatalog catalog;
        if (!catalog.open(m_server, m_login, m_password) || !catalog.createDatabase(nome))
            return fail(catalog.lastError());
        m_made = true;
        m_db = std::make_unique<Connection>();
        if (!m_db->open(m_server, nome, m_login, m_password))
            return fail(m_db->lastError());
        for (const TableSpec &table : tabelas) {
            for (const QString &statement : m_db->dialect().createTable(table)) {
                if (!m_db->execute(statement))
                    return fail(m_db->lastError());
            }
        }
        return true;
    }

    // Holds the turn on the name `nome` of a PostgreSQL cluster while the
    // returned connection lives (nothing on the embedded server, whose
    // folder is the test's own): for a test that counts on the database
    // being absent.
    static std::unique_ptr<Connection> vez(const QString &server, const QString &login, const QString &password,
                                           bool postgres, const QString &nome)
    {
        if (!postgres)
            return {};
        auto held = std::make_unique<Connection>();
        if (!held->open(server, QStringLiteral("postgres"), login, password)
            || !held->execute(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {nome.toLower()}))
            ADD_FAILURE() << "turn on " << nome.toStdString() << ": " << held->lastError().description().toStdString();
        return held;
    }

    Connection &db() { return *m_db; }
    QString nome() const { return m_name; }
    // Closes db(), so that what stays open is what the program left.
    void fecha()
    {
        if (m_db)
            m_db->close();
    }

    // The connections open to the database: PostgreSQL's sessions on it, or
    // the file handles of this process on the embedded server's file. A
    // PostgreSQL session leaves the list a moment after its client closed
    // it: the count is read again for up to `esperaMs` until it is 0.
    int abertas(int esperaMs = 5000) const
    {
        QElapsedTimer clock;
        clock.start();
        int count = abertasAgora();
        while (count > 0 && clock.elapsed() < esperaMs) {
            QThread::msleep(20);
            count = abertasAgora();
        }
        return count;
    }

private:
    int abertasAgora() const
    {
        if (m_postgres) {
            return m_maintenance
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?"),
                         {m_name.toLower()})
                .toInt();
        }
        const QString path = QFileInfo(EmbeddedServer(m_server).databasePath(m_name)).canonicalFilePath();
        int count = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
            if (!path.isEmpty() && QFileInfo(fds.filePath(fd)).symLinkTarget() == path)
                ++count;
        }
        return count;
    }

public:
    // Removes the database (also done on destruction, which also gives up
    // the turn on its name).
    void remove()
    {
        if (m_db)
            m_db->close();
        m_db.reset();
        if (m_made && !m_postgres)
            EmbeddedServer(m_server).dropDatabase(m_name);
        // The turn stays held: a test that removes the database to see the
        // program without it keeps other processes from making it meanwhile.
        if (m_maintenance)
            dropPostgres();
        m_made = false;
    }

private:
    bool fail(const ErrorInfo &error)
    {
        ADD_FAILURE() << "database " << m_name.toStdString() << ": " << error.description().toStdString();
        return false;
    }

    void dropPostgres()
    {
        // The program's databases belong to the group of its logins.
        m_maintenance->execute(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(ServerCatalog::kPostgresGroupRole));
        // A session that connects while the drop runs (another process's
        // connection, closing a moment late) makes it fail: tried again
        // for a while.
        for (int vez = 0; vez < 50; ++vez) {
            m_maintenance->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name.toLower()));
            if (m_maintenance->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"),
                                      {m_name.toLower()})
                    .toInt()
                == 0)
                return;
            QThread::msleep(100);
        }
    }

    QString m_server;
    QString m_login;
    QString m_password;
    bool m_postgres = false;
    QString m_name;
    bool m_made = false;
    std::unique_ptr<Connection> m_db;
    std::unique_ptr<Connection> m_maintenance; // PostgreSQL: holds the name's lock
};

} // namespace wk
