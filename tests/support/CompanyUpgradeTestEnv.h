#pragma once

#include "app/CompanyUpgrade.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariantList>

namespace wk {

// A company the test takes back to a previous version by hand (tables
// dropped, columns removed, rows of its own) and then upgrades as the
// administering login does. Tests that link the program's application layer
// (wk_app) take it.
class CompanyUpgradeTestEnv : public CompanyTestEnv
{
protected:
    // Runs a statement on the company, the values bound; a failing one fails
    // the test with the statement and the server's reason.
    void run(const QString &sql, const QVariantList &values = {})
    {
        ASSERT_TRUE(company().execute(sql, values))
            << sql.toStdString() << company().lastError().description().toStdString();
    }
    // Upgrades the company to the program's version, as --admin upgrade-companies does.
    CompanyUpgrade::Report upgrade()
    {
        return CompanyUpgrade::upgrade({server(), adminLogin(), adminPassword(), QStringLiteral("SQL")},
                                       ServerCatalog::companyDatabaseName(code()));
    }
};

} // namespace wk
