#pragma once

// The exchange database on a test's server, with the tables the
// data-exchange service keeps (ExchangeDatabaseTables), made and removed as
// BaseProdutoTeste makes the family's other databases, and the company's
// TarvoComNet_Config pointed at it as Orbo::Abre_Conn_TarvoComNet_bln reads
// it (server, login, password enciphered with EDiv).
//
//   BaseTarvoComNetTeste tcn(server(), adminLogin(), adminPassword(), isPostgres());
//   ASSERT_TRUE(tcn.cria());
//   ASSERT_TRUE(tcn.aponta(company()));              // code "EMP1", the fixture's login
//   ... queue a record ...
//   tcn.db().scalar("SELECT COUNT(*) FROM FicheirosEnviar");
#include "common/EDiv.h"
#include "exchange/ExchangeDatabaseTables.h"
#include "platform/db/ServerCatalog.h"
#include "support/BaseProdutoTeste.h"

#include <gtest/gtest.h>

namespace wk {

class BaseTarvoComNetTeste
{
public:
    BaseTarvoComNetTeste(QString server, QString login, QString password, bool postgres)
        : m_base(server, login, password, postgres)
        , m_server(std::move(server))
        , m_login(std::move(login))
        , m_password(std::move(password))
    {
    }

    // Removes, on a PostgreSQL cluster, the exchange database and the login
    // `exchangeLogin` an admin command made there (nothing on the embedded
    // server, whose folder is the test's own).
    static void removeFeitaPorComando(const QString &server, const QString &adminLogin,
                                      const QString &adminPassword, bool postgres, const QString &exchangeLogin)
    {
        if (!postgres)
            return;
        Connection maintenance;
        ASSERT_TRUE(maintenance.open(server, QStringLiteral("postgres"), adminLogin, adminPassword));
        maintenance.execute(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(ServerCatalog::kPostgresGroupRole));
        maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                .arg(ServerCatalog::exchangeDatabaseName().toLower()));
        if (!exchangeLogin.isEmpty())
            maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(exchangeLogin));
    }

    // Makes the database with its tables and opens db() on it.
    bool cria() { return m_base.cria(ServerCatalog::exchangeDatabaseName(), ExchangeDatabaseTables::tables()); }

    // Leaves one row in the company's TarvoComNet_Config: the company's
    // exchange code, taxpayer number and head office, this server, and the
    // login (the fixture's own when empty) with its password enciphered.
    bool aponta(Connection &empresa, const QString &codigo = QStringLiteral("EMP1"),
                const QString &contribuinte = QStringLiteral("500000000"), const QString &codigoSede = {},
                const QString &login = {}, const QString &password = {})
    {
        return aponta(empresa, m_server, codigo, contribuinte, codigoSede, login, password);
    }
    // The same, naming the server the row points at (an unreachable one).
    bool aponta(Connection &empresa, const QString &servidor, const QString &codigo, const QString &contribuinte,
                const QString &codigoSede, const QString &login, const QString &password)
    {
        const QString comLogin = login.isEmpty() ? m_login : login;
        const QString comPassword = login.isEmpty() ? m_password : password;
        if (!empresa.execute(QStringLiteral("DELETE FROM TarvoComNet_Config"))
            || !empresa.execute(QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo, Contribuinte, CodigoSEDE, "
                                               "Servidor, Login, Password) VALUES (?, ?, ?, ?, ?, ?)"),
                                {codigo, contribuinte, codigoSede, servidor, comLogin,
                                 EDiv::instance().Encrypt(comPassword)})) {
            ADD_FAILURE() << "TarvoComNet_Config: " << empresa.lastError().description().toStdString();
            return false;
        }
        return true;
    }

    // The exchange database as the fixture's login.
    Connection &db() { return m_base.db(); }
    BaseProdutoTeste &base() { return m_base; }
    // Closes db(), so that what stays open is what the program left.
    void fecha() { m_base.fecha(); }
    int abertas(int esperaMs = 5000) const { return m_base.abertas(esperaMs); }
    void remove() { m_base.remove(); }

private:
    BaseProdutoTeste m_base;
    QString m_server;
    QString m_login;
    QString m_password;
};

} // namespace wk
