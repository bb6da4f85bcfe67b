#pragma once

#include "app/CompanyUpgradeStep.h"

#include <QList>

#include <optional>

namespace wk {

// The numbered upgrade steps of company databases, kept in one place
// (CompanyUpgradeSteps.cpp). A change of the schema that only adds tables,
// columns or indexes needs no step: declaring them is enough.
class CompanyUpgradeSteps
{
public:
    // The steps in number order: the program's own, or those installed.
    static QList<CompanyUpgradeStep> steps();
    // Installs other steps in place of the program's (std::nullopt gives
    // them back): for tests.
    static void setSteps(std::optional<QList<CompanyUpgradeStep>> steps);

private:
    static QList<CompanyUpgradeStep> programSteps();
};

} // namespace wk
