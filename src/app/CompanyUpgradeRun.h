#pragma once

#include "app/CompanyUpgrade.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace wk {

// "Utilitários -> Actualizar Todas as Empresas" of the company selection:
// every company of every server in the family's server list, each server
// with its entry's credentials, brought to the program's version
// (CompanyUpgrade). Only entries whose login administers its server
// (MainMod::ValidarLoginSysAdmin) are used; the others are named in the
// summary.
class CompanyUpgradeRun
{
public:
    static const QString kTitle; // "Actualizar Todas as Empresas"

    // done of total companies are through; `name` is the one in hand.
    using Progress = std::function<void(int done, int total, const QString &name)>;

    // The run without a window. `only`, when not empty, limits it to those
    // databases (names compared without regard to case).
    static QList<CompanyUpgrade::Report> upgradeServerList(const Progress &progress = {},
                                                           const QStringList &only = {});

    // The menu's action: the run with its progress in frmProcessando, then
    // the summary in a message box.
    static void ActualizarTodasAsEmpresas(const QStringList &only = {});
};

} // namespace wk
