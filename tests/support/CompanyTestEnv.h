#pragma once

#include "platform/db/Connection.h"
#include "support/DbTestEnv.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace wk {

// A company database named as the program names them (KelmGest + code), with
// every table and its starting rows, and the session pointed at it with the
// administering login: on SQLite the test's own database (code "T001"), on
// PostgreSQL a further database with a random code, dropped afterwards.
class CompanyTestEnv : public DbTestEnv
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString code() const { return m_code; }
    // A connection to the company database.
    Connection &company() { return m_postgresCompany ? *m_postgresCompany : db(); }
    // Opens the session's main connection (connPrincipal) on the company,
    // as the administering login; fails the test when it does not open.
    void openMainConnection();
    // A plain company login (made by the catalogue as create-login makes one,
    // without --administers) and its password: on PostgreSQL a login of the
    // test's own, dropped afterwards, holding only the company logins' row
    // rights; on the embedded server, which keeps no rights, the
    // administering login.
    QString companyLogin();
    QString companyLoginPassword();
    // A connection of that login to the company, opened once, closed after
    // the test.
    Connection &asCompanyLogin();
    // Opens the session's main connection as that login (the session's
    // credentials too, which the job runner's worker reads).
    void openMainConnectionAsCompanyLogin();
    // Replaces Actualiza's rows by one with this version (none when null).
    void setDatabaseVersion(const QString &version);
    // The rows of a select on the company, each as its fields joined by "|":
    // Null as "<null>", amounts as Money writes them, the rest as text.
    QStringList rows(const QString &select);

private:
    QString m_code;
    QString m_companyLogin;
    QString m_companyLoginPassword;
    std::unique_ptr<Connection> m_asCompanyLogin;
    std::unique_ptr<Connection> m_postgresCompany;
};

} // namespace wk
