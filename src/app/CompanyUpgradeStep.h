#pragma once

#include <QString>

#include <functional>

namespace wk {

class Connection;

// A change to existing company databases that is not an addition (a column
// moved or renamed, a value filled in): declared tables, columns and indexes
// are added by the upgrade itself, from the declarations. The step belongs to
// the program version that brings it and runs, inside the company's upgrade
// transaction and after the additions, on every company converted by an
// earlier version.
struct CompanyUpgradeStep
{
    int number = 0;
    // The version text of the program that brings the step ("000100010000",
    // see CompanySchema::versionText).
    QString version;
    QString description;
    // Does the change on the company's connection; false with the cause in
    // connection.lastError().
    std::function<bool(Connection &)> run;
};

} // namespace wk
