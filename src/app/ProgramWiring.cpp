#include "app/ProgramWiring.h"

#include "agency/WMenu.h"
#include "app/CompanyUpgradeRun.h"
#include "lookup/PesquisaTabelas.h"
#include "session/frmSelEmpresa.h"
#include "startup/MainMod.h"
#include "startup/Updates.h"

#include <QCoreApplication>

namespace wk {

void ProgramWiring::install()
{
    // Failures of the data routines are reported in the error box.
    PesquisaTabelas::InstalaRelatorioErros();
    // The login and the access rights reach the main window through its link.
    WMenu::InstalaLigacao();
    // The start routine opens the company selection, which opens the login
    // window when a company is chosen.
    MainMod::setCompanySelection([] { frmSelEmpresa::Mostrar(); });
    // Its menu "Utilitários" upgrades every company to the program's version.
    frmSelEmpresa::setActualizarEmpresas([] { CompanyUpgradeRun::ActualizarTodasAsEmpresas(); });
    // An update taken by the update manager ends the program at once: the
    // event loop ends (no window's closing runs) and main returns 0.
    Updates::setProgramEnd([] { QCoreApplication::exit(0); });
}

} // namespace wk
