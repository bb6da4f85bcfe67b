#include "agency/AgencyForms.h"

#include "agency/frmTabNavios.h"
#include "session/GatedForms.h"

namespace wk {

void AgencyForms::install()
{
    GatedForms::setFactory(frmTabNavios::kNome, [] { return new frmTabNavios; });
}

} // namespace wk
