#include "agency/AgencyForms.h"

#include "agency/frmConfigNavlor.h"
#include "session/GatedForms.h"

namespace wk {

void AgencyForms::install()
{
    GatedForms::setFactory(QStringLiteral("frmConfigNavlor"), [] { return new frmConfigNavlor; });
}

} // namespace wk
