#include "agency/AgencyForms.h"

#include "agency/frmConfigNavlor.h"
#include "agency/frmImpTabNavios.h"
#include "session/GatedForms.h"

namespace wk {

void AgencyForms::install()
{
    GatedForms::setFactory(QStringLiteral("frmImpTabNavios"), [] { return new frmImpTabNavios; });
    GatedForms::setFactory(QStringLiteral("frmConfigNavlor"), [] { return new frmConfigNavlor; });
}

} // namespace wk
