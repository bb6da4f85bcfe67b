#pragma once

#include "support/CompanyTestEnv.h"

#include <QString>
#include <QStringList>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace wk {

// The test company (CompanyTestEnv) and, on demand, a second company on the
// same server, with the server written as entry 1 of the server list.
class CompanySelectionEnv : public CompanyTestEnv
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the test server as entry `number` of the server list.
    void addServerEntry(int number, const QString &password, const QString &type = QStringLiteral("SQL"));
    // A second company database on the server, dropped at the end.
    QString createSecondCompany(const QString &name, const QString &year, int converted);
    // Runs a statement on the second company.
    bool executeOnSecond(const QString &sql, const QVariantList &params = {});
    // The list's row of a company code (the shared cluster holds others).
    static QTreeWidgetItem *rowOf(QTreeWidget *list, const QString &code);
    // The codes listed that belong to this test.
    QStringList ownCodes(QTreeWidget *list) const;

    QString m_secondCode;
};

} // namespace wk
