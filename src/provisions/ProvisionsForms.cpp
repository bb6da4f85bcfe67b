#include "provisions/ProvisionsForms.h"

#include "provisions/frmTabClientes.h"
#include "session/GatedForms.h"

namespace wk {

void ProvisionsForms::install()
{
    // One factory per form of the area, under the name GatedForms knows it
    // by ("frmTabClientes", "frmConfigGeneros", "frmMovGeneros").
    GatedForms::setFactory(frmTabClientes::kNome, [] { return new frmTabClientes; });
}

} // namespace wk
