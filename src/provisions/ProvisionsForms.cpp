#include "provisions/ProvisionsForms.h"

#include "provisions/frmConfigGeneros.h"
#include "provisions/frmTabClientes.h"
#include "provisions/frmMovGeneros.h"
#include "session/GatedForms.h"

namespace wk {

void ProvisionsForms::install()
{
    // One factory per form of the area, under the name GatedForms knows it
    // by ("frmTabClientes", "frmConfigGeneros", "frmMovGeneros").
    GatedForms::setFactory(frmConfigGeneros::kNome, [] { return new frmConfigGeneros; });
    GatedForms::setFactory(frmTabClientes::kNome, [] { return new frmTabClientes; });
    GatedForms::setFactory(frmMovGeneros::kNome, [] { return new frmMovGeneros; });
}

} // namespace wk
